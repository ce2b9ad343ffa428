"""Reading the converter's inputs: any OGR vector file (areas, lines, points, OpenStreetMap
extracts), the US Census gazetteer of places (weather-util-data's places.gz and zctas.gz)
and the time-zone table (tzdata's zone.tab) for towns outside the United States.

Used by mapconv.py (convert, defaults).
"""

import gzip
import math
import os
import re

from osgeo import ogr

ogr.UseExceptions()


def open_layer(spec):
    """Opens "FILE" or "FILE:LAYER" (the file's first layer when none is named)."""
    path, layer = spec, None
    if not os.path.exists(path) and ":" in spec:
        path, layer = spec.rsplit(":", 1)
    ds = ogr.Open(path)
    if ds is None:
        raise ValueError(f"cannot open {path}")
    lyr = ds.GetLayerByName(layer) if layer else ds.GetLayer(0)
    if lyr is None:
        names = [ds.GetLayer(i).GetName() for i in range(ds.GetLayerCount())]
        raise ValueError(f"{path} has no layer {layer!r}; layers: {', '.join(names)}")
    return ds, lyr


def _to_wgs84(lyr):
    """A transformation to longitude/latitude degrees when the layer is in another system."""
    from osgeo import osr
    srs = lyr.GetSpatialRef()
    if srs is None:
        return None
    wgs = osr.SpatialReference()
    wgs.ImportFromEPSG(4326)
    wgs.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    srs.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    if srs.IsSame(wgs):
        return None
    return osr.CoordinateTransformation(srs, wgs)


def _parts(g, want):
    """Flattened parts of geometry g: rings of polygons (want='area') or lines ('line')."""
    out = []
    name = ogr.GeometryTypeToName(g.GetGeometryType()).lower()
    n = g.GetGeometryCount()
    if "polygon" in name and want == "area":
        if "multi" in name:
            for i in range(n):
                out += _parts(g.GetGeometryRef(i), want)
        else:
            for i in range(n):
                out.append(g.GetGeometryRef(i).GetPoints())
    elif ("line" in name or "polygon" in name) and want == "line":
        if n and ("multi" in name or "polygon" in name or "collection" in name):
            for i in range(n):
                out += _parts(g.GetGeometryRef(i), want)
        else:
            out.append(g.GetPoints())
    elif "collection" in name:
        for i in range(n):
            out += _parts(g.GetGeometryRef(i), want)
    return [[(p[0], p[1]) for p in r] for r in out if r and len(r) > 1]


def read_features(spec, where=None, fields=()):
    """Yields (attributes, geometry) of every feature, geometry in degrees (lon, lat)."""
    ds, lyr = open_layer(spec)
    if where:
        lyr.SetAttributeFilter(where)
    tr = _to_wgs84(lyr)
    defn = lyr.GetLayerDefn()
    names = [defn.GetFieldDefn(i).GetName() for i in range(defn.GetFieldCount())]
    for f in lyr:
        g = f.GetGeometryRef()
        if g is None:
            continue
        g = g.Clone()
        if tr is not None:
            g.Transform(tr)
        attrs = {k: f.GetField(k) for k in names}
        yield attrs, g
    del ds


def area_features(spec, where=None, owner_field=None, group_field=None):
    """Polygons of a layer as (owner, rings) for polygon_network, with owner =
    (group, id): two polygons of different groups meet at a group border; without a
    group field every polygon is its own group."""
    out = []
    for i, (attrs, g) in enumerate(read_features(spec, where)):
        rings = _parts(g, "area")
        if not rings:
            continue
        own = attrs.get(owner_field) if owner_field else i
        own = own if own is not None else i
        grp = attrs.get(group_field) if group_field else own
        out.append(((grp, own), rings))
    return out


def line_features(spec, where=None):
    """Lines of a layer (polygon outlines count as lines) as lists of points."""
    out = []
    for attrs, g in read_features(spec, where):
        for part in _parts(g, "line"):
            out.append((attrs, part))
    return out


def point_features(spec, where=None):
    """Points of a layer (other geometries give their point on surface) with attributes."""
    out = []
    for attrs, g in read_features(spec, where):
        name = ogr.GeometryTypeToName(g.GetGeometryType()).lower()
        if "point" in name and g.GetGeometryCount() == 0:
            out.append((attrs, g.GetX(), g.GetY()))
        else:
            try:
                p = g.PointOnSurface()
            except RuntimeError:
                p = g.Centroid()
            out.append((attrs, p.GetX(), p.GetY()))
    return out


def interior_point(poly, steps=10):
    """A point well inside a polygon, for its name: of a grid of points over its extent,
    the inside one farthest from the outline (holes count as outline), else a point on
    the surface."""
    try:
        best = poly.PointOnSurface()
    except RuntimeError:
        best = poly.Centroid()
    edge = poly.Boundary()
    best_d = edge.Distance(best) if best is not None else -1.0
    x0, x1, y0, y1 = poly.GetEnvelope()
    for i in range(steps):
        for j in range(steps):
            p = ogr.Geometry(ogr.wkbPoint)
            p.AddPoint_2D(x0 + (x1 - x0) * (i + 0.5) / steps, y0 + (y1 - y0) * (j + 0.5) / steps)
            if poly.Contains(p):
                d = edge.Distance(p)
                if d > best_d:
                    best, best_d = p, d
    return best


def region_labels(spec, name_field, where=None, extra=()):
    """Names of polygons with a point inside the largest part and the area (square
    degrees scaled by the cosine of latitude), for area labels."""
    out = []
    for attrs, g in read_features(spec, where):
        name = attrs.get(name_field)
        if not name:
            continue
        best, best_area = None, -1.0
        gt = ogr.GeometryTypeToName(g.GetGeometryType()).lower()
        parts = [g.GetGeometryRef(i) for i in range(g.GetGeometryCount())] if "multi" in gt else [g]
        total = 0.0
        for p in parts:
            a = p.GetArea()
            total += a
            if a > best_area:
                best, best_area = p, a
        if best is None:
            continue
        pt = interior_point(best)
        lat = pt.GetY()
        rec = {"name": name, "lon": pt.GetX(), "lat": lat,
               "area": total * math.cos(math.radians(lat))}
        for k in extra:
            rec[k] = attrs.get(k)
        out.append(rec)
    return out


# --- OpenStreetMap extracts (GDAL's OSM driver: points, lines, multipolygons layers) ---

OSM_ROADS = {  # highway class -> (line code, drop level); level 0 is always kept
    "motorway": (12, 1), "trunk": (12, 1), "primary": (4, 2), "secondary": (7, 3),
    "tertiary": (7, 4), "motorway_link": (12, 5), "trunk_link": (12, 5),
}
OSM_PLACES = {"city": 6, "town": 5, "village": 3, "hamlet": 2, "suburb": 1}


def _osm_tag(attrs, key):
    if attrs.get(key):
        return attrs[key]
    other = attrs.get("other_tags") or ""
    m = re.search(r'"%s"=>"([^"]*)"' % re.escape(key), other)
    return m.group(1) if m else None


def osm_lines(path):
    """Roads, railways, rivers, coastlines and boundaries of an OSM extract as
    (code, level, points)."""
    out = []
    for attrs, pts in line_features(f"{path}:lines"):
        hw = attrs.get("highway")
        if hw in OSM_ROADS:
            code, level = OSM_ROADS[hw]
        elif _osm_tag(attrs, "railway") == "rail":
            code, level = 8, 4
        elif _osm_tag(attrs, "waterway") in ("river", "canal"):
            code, level = 3, 2
        elif _osm_tag(attrs, "natural") == "coastline":
            code, level = 3, 0
        elif _osm_tag(attrs, "boundary") == "administrative":
            code, level = 6, 0
        else:
            continue
        out.append((code, level, pts))
    return out


def osm_places(path):
    """Place points of an OSM extract as label candidates, towns by size."""
    out = []
    for attrs, lon, lat in point_features(f"{path}:points"):
        kind = _osm_tag(attrs, "place")
        name = attrs.get("name")
        if not name or kind not in OSM_PLACES:
            continue
        pop = _osm_tag(attrs, "population") or "0"
        try:
            pop = float(pop.replace(",", "").split()[0])
        except (ValueError, IndexError):
            pop = 0.0
        out.append({"name": name, "lat": lat, "lon": lon,
                    "rank": -(OSM_PLACES[kind] * 1e9 + pop)})
    return out


# --- US Census gazetteer (weather-util-data) ---

def _sections(path):
    cur = None
    with gzip.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                if cur:
                    yield cur
                cur = {"id": line[1:-1]}
            elif cur is not None and " = " in line:
                k, v = line.split(" = ", 1)
                cur[k] = v
    if cur:
        yield cur


_TYPE = re.compile(r"\s+(city and borough|city|town|village|borough|CDP|municipality|"
                   r"urban county|(?:metropolitan|metro|unified|consolidated) government|"
                   r"zona urbana|comunidad)(\s+\(balance\))?$")
_INCORPORATED = {"city": 3, "city and borough": 3, "municipality": 3, "urban county": 3,
                 "town": 2, "village": 2, "borough": 2, "CDP": 1}


def place_base_name(description):
    """("Houston", "TX", "city") from "Houston city, TX"; None for counties, townships,
    county subdivisions and other non-town entries."""
    name, _, state = description.rpartition(", ")
    m = _TYPE.search(name)
    if not m:
        return None
    kind = m.group(1)
    base = name[:m.start()]
    if "government" in kind or kind == "urban county":
        base = re.split(r"[-/]", base)[0]
        kind = "city"
    if base.startswith("Urban "):
        base = base[6:]
    if kind in ("zona urbana", "comunidad"):
        kind = "CDP"
    return base, state, kind


def load_gazetteer(places_gz, zctas_gz=None):
    """Towns and cities of the gazetteer: dicts with name, state, kind, lat, lon and a size
    score (kind weight times the ZIP areas within 8 km, a stand-in for population, which
    this copy of the gazetteer lacks)."""
    places = []
    for s in _sections(places_gz):
        sid = s["id"]
        if not (sid.startswith("fips") and len(sid) == 11) or "centroid" not in s:
            continue
        parsed = place_base_name(s.get("description", ""))
        if not parsed:
            continue
        lat, lon = (float(v) for v in s["centroid"].strip("()").split(","))
        places.append({"name": parsed[0], "state": parsed[1], "kind": parsed[2],
                       "lat": math.degrees(lat), "lon": math.degrees(lon)})
    zips = []
    if zctas_gz and os.path.exists(zctas_gz):
        for s in _sections(zctas_gz):
            if "centroid" in s:
                lat, lon = (float(v) for v in s["centroid"].strip("()").split(","))
                zips.append((math.degrees(lat), math.degrees(lon)))
    cell = 0.25
    grid = {}
    for la, lo in zips:
        grid.setdefault((int(la // cell), int(lo // cell)), []).append((la, lo))
    d = 8 / 111.0
    for p in places:
        la, lo = p["lat"], p["lon"]
        c = max(math.cos(math.radians(la)), 0.05)
        n = 0
        for i in range(int((la - d) // cell), int((la + d) // cell) + 1):
            for j in range(int((lo - d / c) // cell), int((lo + d / c) // cell) + 1):
                for a, b in grid.get((i, j), ()):
                    if (a - la) ** 2 + ((b - lo) * c) ** 2 < d * d:
                        n += 1
        p["score"] = _INCORPORATED.get(p["kind"], 1) * (1 + n)
    return places


def load_city_ranking(path):
    """The ranking of major US cities: lines "Name|ST" (or "Name|ST|Gazetteer name") in
    order of size; '#' starts a comment."""
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = [x.strip() for x in line.split("|")]
            out.append((fields[0], fields[1], fields[2] if len(fields) > 2 else fields[0]))
    return out


def ranked_us_places(places, ranking):
    """Gazetteer places with a rank: the ranking's cities first in its order, then the
    rest by size score. Returns dicts with name, lat, lon, state and rank (lower first)."""
    index = {}
    for p in places:
        index.setdefault((p["name"], p["state"]), []).append(p)
    out = []
    taken = set()
    for r, (show, state, gname) in enumerate(ranking):
        cands = index.get((gname, state)) or index.get((gname + " City", state)) or []
        if not cands:
            continue
        best = max(cands, key=lambda p: (_INCORPORATED.get(p["kind"], 1), p["score"]))
        if id(best) in taken:
            continue
        taken.add(id(best))
        out.append({"name": show, "lat": best["lat"], "lon": best["lon"],
                    "state": state, "rank": r})
    base = len(ranking) + 1000
    for p in places:
        if id(p) in taken:
            continue
        out.append({"name": p["name"], "lat": p["lat"], "lon": p["lon"],
                    "state": p["state"], "rank": base + 1e6 / (1 + p["score"])})
    out.sort(key=lambda p: p["rank"])
    return out


# --- tzdata zone.tab: one or more towns per country, public domain ---

def _dms(text, deg_digits):
    sign = -1 if text[0] == "-" else 1
    t = text[1:]
    d = int(t[:deg_digits])
    m = int(t[deg_digits:deg_digits + 2])
    s = int(t[deg_digits + 2:deg_digits + 4]) if len(t) > deg_digits + 2 else 0
    return sign * (d + m / 60 + s / 3600)


def load_zone_towns(path):
    """Towns of the time-zone table: dicts with name, country, lat, lon, rank (0 for the
    first zone of a country, which the table lists as its most populous)."""
    out = []
    seen = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cc, coord, tz = line.rstrip("\n").split("\t")[:3]
            m = re.match(r"([+-]\d+)([+-]\d+)$", coord)
            if not m:
                continue
            lat_t, lon_t = m.groups()
            lat = _dms(lat_t, 2)
            lon = _dms(lon_t, 3)
            name = tz.split("/")[-1].replace("_", " ")
            out.append({"name": name, "country": cc, "lat": lat, "lon": lon,
                        "rank": 1 if cc in seen else 0})
            seen.add(cc)
    return out


# --- GSHHG lakes (gmt-gshhg packages, binned netCDF files of GMT) ---

def gshhg_lakes(path, min_area_km2=100.0):
    """Lake shores (level 2 of the shoreline hierarchy) of a binned GSHHG file, e.g.
    /usr/share/gmt-gshhg/binned_GSHHS_i.nc, as (lake area in km2, points); lakes under
    min_area_km2 are left out. The file cuts shores at its 10-degree bins; the pieces are returned
    as they are and join again where they meet."""
    import numpy as np
    from osgeo import gdal
    ds = gdal.OpenEx(path, gdal.OF_MULTIDIM_RASTER)
    if ds is None:
        raise ValueError(f"cannot open {path}")
    rg = ds.GetRootGroup()

    def arr(name):
        return np.array(rg.OpenMDArray(name).ReadAsArray())
    size = float(arr("Bin_size_in_minutes")[0]) / 60.0
    nx = int(arr("N_bins_in_360_longitude_range")[0])
    first = arr("Id_of_first_segment_in_a_bin").astype(np.int64)
    nseg = arr("N_segments_in_a_bin").astype(np.int64) & 0xFFFF
    info = arr("Embedded_npts_levels_exit_entry_for_a_segment").astype(np.int64)
    first_pt = arr("Id_of_first_point_in_a_segment").astype(np.int64)
    poly = arr("Id_of_GSHHS_ID").astype(np.int64)
    area = arr("The_km_squared_area_of_polygons")
    dx = arr("Relative_longitude_from_SW_corner_of_bin").astype(np.int64) & 0xFFFF
    dy = arr("Relative_latitude_from_SW_corner_of_bin").astype(np.int64) & 0xFFFF
    out = []
    for b in range(len(first)):
        lat_sw = 90.0 - (b // nx + 1) * size
        lon_sw = (b % nx) * size
        for s in range(first[b], first[b] + nseg[b]):
            v = int(info[s])
            n, level = v >> 9, (v >> 6) & 7
            if level != 2 or area[poly[s]] < min_area_km2 or n < 2:
                continue
            p = first_pt[s]
            lon = lon_sw + dx[p:p + n] * size / 65535.0
            lat = lat_sw + dy[p:p + n] * size / 65535.0
            if lon.min() >= 180.0:
                lon = lon - 360.0
            out.append((float(area[poly[s]]), list(zip(lon.tolist(), lat.tolist()))))
    return out
