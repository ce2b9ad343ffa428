#!/usr/bin/python3
"""mapconv: makes map files for the station program from GIS vector data.

Commands: convert (any OGR-readable file to one map file), defaults (the default map set),
check (map files and map lists), preview (a map drawn as the map screen draws it, PNG).
Run with /usr/bin/python3 (Debian's python3-gdal); see README.md beside this file.
"""

import argparse
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import mapformat  # noqa: E402


def _spec(text):
    """FILE[:LAYER][,key=value...]; a where= option takes the rest of the text."""
    opts = {}
    head, _, rest = text.partition(",")
    while rest:
        if rest.startswith("where="):
            opts["where"] = rest[6:]
            break
        item, _, rest = rest.partition(",")
        k, _, v = item.partition("=")
        opts[k.strip()] = v.strip()
    return head, opts


def _floats(text, n):
    vals = [float(v) for v in text.replace(" ", "").split(",")]
    if len(vals) != n:
        raise argparse.ArgumentTypeError(f"need {n} numbers separated by commas")
    return vals


def cmd_convert(a):
    import build
    import geometry
    import labels as labelmod
    import sources

    lines = []
    areas = []
    towns = []
    for text in a.areas or []:
        path, o = _spec(text)
        code = int(o.get("code", mapformat.CODE_COAST))
        border = int(o.get("border", mapformat.CODE_BORDER))
        inner = int(o["inner"]) if "inner" in o else None
        feats = sources.area_features(path, o.get("where"), group_field=o.get("group"))

        def classify(owners, _a, _b, code=code, border=border, inner=inner):
            if len(owners) == 1:
                return (code, 0)
            if len(set(owners)) == 1:
                return None
            if len({g for g, _ in owners}) > 1:
                return (border, 0)
            return (inner, 0) if inner is not None else None
        lines += geometry.polygon_network(feats, classify)
        if "name" in o:
            for r in sources.region_labels(path, o["name"], o.get("where")):
                areas.append({"name": labelmod.short_name(r["name"]), "lat": r["lat"],
                              "lon": r["lon"], "area": r["area"]})
    for text in a.lines or []:
        path, o = _spec(text)
        code = int(o.get("code", 7))
        level = int(o.get("level", 0))
        for _attrs, pts in sources.line_features(path, o.get("where")):
            lines.append((code, level, pts))
    if a.lakes:
        lines += [(mapformat.CODE_COAST, 0, p) for _, p in sources.gshhg_lakes(a.lakes)]
    for path in a.osm or []:
        lines += sources.osm_lines(path)
        for p in sources.osm_places(path):
            towns.append(dict(p, name=labelmod.short_name(p["name"])))
    for text in a.places or []:
        path, o = _spec(text)
        name_f = o.get("name", "name")
        rank_f = o.get("rank")
        for attrs, lon, lat in sources.point_features(path, o.get("where")):
            if not attrs.get(name_f):
                continue
            rank = -float(attrs.get(rank_f) or 0) if rank_f else len(towns)
            towns.append({"name": labelmod.short_name(str(attrs[name_f])), "lat": lat,
                          "lon": lon, "rank": rank})
    if a.gazetteer:
        places = sources.load_gazetteer(a.gazetteer, a.zctas)
        ranking = sources.load_city_ranking(a.ranking) if a.ranking else []
        for p in sources.ranked_us_places(places, ranking):
            towns.append(dict(p, name=labelmod.short_name(p["name"])))
    if a.zone_towns:
        for z in sources.load_zone_towns(a.zone_towns):
            towns.append(dict(z, name=labelmod.short_name(z["name"]),
                              rank=12 if z["rank"] == 0 else 150))
    if not lines and not towns:
        sys.exit("mapconv: nothing to convert (give --areas, --lines, --osm or --places)")

    if a.bbox:
        w, s, e, n = a.bbox
        lat, lon, rng = build.entry_range(w, s, e, n)
    elif a.centre:
        lat, lon = a.centre
        rng = a.range
    else:
        import numpy as np
        allpts = np.concatenate([np.asarray(p, dtype=float) for _, _, p in lines]) if lines \
            else np.asarray([(t["lon"], t["lat"]) for t in towns])
        (w, s), (e, n) = allpts.min(axis=0), allpts.max(axis=0)
        lat, lon, rng = build.entry_range(w, s, e, n)
    if a.range:
        rng = a.range
    if not rng:
        sys.exit("mapconv: --centre needs --range")
    big = labelmod.screen_share_area(0.01, build.top_range(rng))
    cands = labelmod.merge_priority(areas, towns, big)
    m, info = build.build_map(lat, lon, rng, lines, cands, budget=a.records,
                              max_labels=a.labels, title=a.title or "")
    mapformat.write_map(a.output, m, a.title or "")
    problems, summary = mapformat.check_map(a.output)
    name = os.path.basename(a.output).upper()
    entry = f"{name},{lat:.4f},{-lon:.4f},{rng:g} {a.title or ''}".rstrip()
    print(f"{a.output}: {summary['records']} records, {summary['labels']} labels, "
          f"{info['units']:g} units per degree, tolerance {info['tolerance_deg']:.5f} degrees")
    print(f"map list line: {entry}")
    if not mapformat.is_dos_name(name):
        print(f"warning: {name} is not a DOS 8.3 name (8 letters, a dot, 3 letters)")
    if a.maplist:
        _add_to_list(a.maplist, entry, name)
    for p in problems:
        print("problem:", p)
    return 1 if problems else 0


def _add_to_list(path, entry, name):
    """Adds or replaces a map's line in a map list (kept after "* BEGIN *")."""
    with open(path, "rb") as f:
        lines = f.read().decode("ascii").replace("\r\n", "\n").rstrip("\n").split("\n")
    begin = lines.index("* BEGIN *")
    body = [ln for ln in lines[begin + 1:] if ln.partition(",")[0].strip().upper() != name]
    body.append(entry)
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines[:begin + 1] + body) + "\r\n").encode("ascii"))
    print(f"{path}: map line added (the program draws the last map in the list that fits)")


def cmd_check(a):
    bad = 0
    for path in a.paths:
        with open(path, "rb") as f:
            is_list = b"* BEGIN *" in f.read()
        if is_list:
            bad += _check_list(path, a.verbose)
        else:
            problems, s = mapformat.check_map(path)
            _print_map(path, problems, s)
            bad += bool(problems)
    return 1 if bad else 0


def _print_map(path, problems, s):
    rng = ""
    if "lat" in s:
        rng = (f"  lat {s['lat'][0]:.2f}..{s['lat'][1]:.2f}"
               f"  lon(W) {s['lon_w'][0]:.2f}..{s['lon_w'][1]:.2f}")
    print(f"{path}: {s['records']} records, {s['labels']} labels, codes {s['codes']}{rng}"
          f"  {'OK' if not problems else 'PROBLEMS'}")
    for p in problems:
        print("   ", p)


def _check_list(path, verbose):
    view, entries, problems = mapformat.read_map_list(path)
    folder = os.path.dirname(os.path.abspath(path))
    total = 0
    bad = 0
    for e in entries:
        if not mapformat.is_dos_name(e.name.strip()):
            problems.append(f"{e.name!r} is not a DOS 8.3 name")
        mp = mapformat.map_path(folder, e.name)
        if not os.path.exists(mp):
            problems.append(f"{e.name}: no file {mp}")
            continue
        total += os.path.getsize(mp)
        p, s = mapformat.check_map(mp)
        if p:
            bad += 1
            _print_map(mp, p, s)
        elif verbose:
            _print_map(mp, p, s)
    first = mapformat.select_map(entries, *view) if entries else -1
    print(f"{path}: {len(entries)} maps, {total / 1e6:.2f} MB of map files; default view "
          f"{view[0]:g} N {view[1]:g} W range {view[2]:g} draws "
          f"{entries[first].name.strip() if entries else '-'}")
    for p in problems:
        print("problem:", p)
    return bool(problems) or bool(bad)


def cmd_preview(a):
    import preview
    if a.maplist:
        view, entries, _ = mapformat.read_map_list(a.maplist)
        lat, lon_w, rng = a.view or view
        rng = 2.0 ** math.floor(math.log2(rng))
        e = entries[mapformat.select_map(entries, lat, lon_w, rng)]
        path = mapformat.map_path(os.path.dirname(os.path.abspath(a.maplist)), e.name)
    else:
        path = a.map
        m, _ = mapformat.read_map(path)
        if a.view:
            lat, lon_w, rng = a.view
        else:
            lat, lon_w, rng = m.origin_lat, m.origin_lon_w, 256.0
    m, _ = mapformat.read_map(path)
    cap = f"{os.path.basename(path)}  {lat:.2f}N {lon_w:.2f}W  range {rng:g}"
    seg, lab = preview.render(m, lat, lon_w, rng, a.out, caption=cap)
    print(f"{a.out}: {os.path.basename(path)}, {seg} segments, {lab} labels printed")
    return 0


def cmd_defaults(a):
    import defaults
    src = defaults.Sources(a.gpkg, a.places, a.zctas, a.zone_tab, a.ranking, a.lakes)
    print(f"sources read in {src.load_seconds:.1f} s")
    res = defaults.make_all(src, a.out, only=a.only)
    total = sum(i["bytes"] for _, i in res)
    print(f"{len(res)} maps, {total / 1e6:.2f} MB")
    return 0


# Options whose value is a list of coordinates, which may start with a minus (west and south are
# negative): "--bbox -98.5,29.0,-96.5,31.0" is read as "--bbox=-98.5,29.0,-96.5,31.0", since
# argparse would take the value for an option of its own.
COORDINATE_OPTIONS = ("--bbox", "--centre", "--view")


def _join_coordinate_values(argv):
    out = []
    i = 0
    while i < len(argv):
        arg = argv[i]
        value = argv[i + 1] if i + 1 < len(argv) else ""
        if arg in COORDINATE_OPTIONS and len(value) > 1 and value[0] == "-" \
                and (value[1].isdigit() or value[1] == "."):
            out.append(f"{arg}={value}")
            i += 2
        else:
            out.append(arg)
            i += 1
    return out


def parse_args(argv=None):
    p = argparse.ArgumentParser(prog="mapconv", description=__doc__.split("\n")[0])
    sub = p.add_subparsers(dest="cmd", required=True)

    c = sub.add_parser("convert", help="make one map file from vector data")
    c.add_argument("output", help="map file to write, e.g. MAPS/HOME.MAP")
    c.add_argument("--areas", action="append", metavar="FILE[:LAYER][,opt=..]",
                   help="polygons: outer edges are coast (code=3), shared edges borders "
                        "(border=6); group=FIELD drops shared edges inside a group unless "
                        "inner=CODE; name=FIELD labels them; where=SQL filters")
    c.add_argument("--lines", action="append", metavar="FILE[:LAYER][,opt=..]",
                   help="lines drawn in code=N (default 7); level=N>0 may be dropped to fit")
    c.add_argument("--osm", action="append", metavar="FILE",
                   help="OpenStreetMap extract (.osm or .pbf): roads, railways, rivers, "
                        "coastline, boundaries and place labels")
    c.add_argument("--places", action="append", metavar="FILE[:LAYER][,opt=..]",
                   help="points as labels: name=FIELD, rank=FIELD (larger first)")
    c.add_argument("--gazetteer", metavar="places.gz", help="US Census places as labels")
    c.add_argument("--zctas", metavar="zctas.gz", help="ZIP areas to judge town sizes")
    c.add_argument("--ranking", default=os.path.join(HERE, "us_cities.txt"),
                   help="ranking of US cities (default: us_cities.txt)")
    c.add_argument("--zone-towns", metavar="zone.tab", help="tzdata towns as labels")
    c.add_argument("--lakes", metavar="binned_GSHHS_X.nc",
                   help="lake shores from a GSHHG binned file (gmt-gshhg packages), code 3")
    c.add_argument("--centre", type=lambda s: _floats(s, 2), metavar="LAT,LON",
                   help="centre, degrees north and east (west negative)")
    c.add_argument("--range", type=float, metavar="MINUTES",
                   help="map list range: half the map's height in minutes of latitude")
    c.add_argument("--bbox", type=lambda s: _floats(s, 4), metavar="W,S,E,N",
                   help="area to cover, degrees (west and south negative)")
    c.add_argument("--records", type=int, default=mapformat.MAX_RECORDS)
    c.add_argument("--labels", type=int, default=mapformat.MAX_LABELS)
    c.add_argument("--title", help="note for the header and the map list line")
    c.add_argument("--maplist", help="map list to add this map's line to")
    c.set_defaults(func=cmd_convert)

    d = sub.add_parser("defaults", help="make the default map set")
    d.add_argument("--gpkg", required=True, help="Natural Earth world_map.gpkg (qgis-common)")
    d.add_argument("--places", required=True, help="places.gz (weather-util-data)")
    d.add_argument("--zctas", help="zctas.gz (weather-util-data)")
    d.add_argument("--zone-tab", default="/usr/share/zoneinfo/zone.tab")
    d.add_argument("--ranking", default=os.path.join(HERE, "us_cities.txt"))
    d.add_argument("--lakes", help="GSHHG binned shoreline file for lake shores, e.g. "
                                   "/usr/share/gmt-gshhg/binned_GSHHS_i.nc (gmt-gshhg-high)")
    d.add_argument("--out", required=True, help="folder for MAPLIST.VEX and MAPS/")
    d.add_argument("--only", nargs="*", help="make only these map files (no map list)")
    d.set_defaults(func=cmd_defaults)

    k = sub.add_parser("check", help="check map files or map lists")
    k.add_argument("paths", nargs="+")
    k.add_argument("-v", "--verbose", action="store_true", help="a line for every map")
    k.set_defaults(func=cmd_check)

    v = sub.add_parser("preview", help="draw a map as the map screen does, to PNG")
    v.add_argument("map", nargs="?", help="map file (or give --maplist)")
    v.add_argument("--maplist", help="choose the map from a map list as the program does")
    v.add_argument("--view", type=lambda s: _floats(s, 3), metavar="LAT,LONW,RANGE",
                   help="view: latitude N+, longitude W+, range in miles")
    v.add_argument("--out", required=True, help="PNG file to write")
    v.set_defaults(func=cmd_preview)

    a = p.parse_args(_join_coordinate_values(sys.argv[1:] if argv is None else list(argv)))
    if a.cmd == "preview" and not (a.map or a.maplist):
        p.error("preview needs a map file or --maplist")
    return a


def main(argv=None):
    a = parse_args(argv)
    return a.func(a)


if __name__ == "__main__":
    sys.exit(main())
