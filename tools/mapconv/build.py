"""Builds one map file from lines and label candidates: the window a map list entry can
show, the tolerance search that fits 3,000 records, the origin and units per degree,
and the labels with their maximum ranges.

Used by mapconv.py (convert, defaults).
"""

import math

import numpy as np

import geometry
import labels as labelmod
from mapformat import (MAX_LABELS, MAX_RECORDS, MapData, clean_label)


def entry_range(lon0, lat0, lon1, lat1, margin=1.06):
    """Centre (lat, lon) and map list range (minutes) of an area that shows the box."""
    lat = (lat0 + lat1) / 2
    lon = (lon0 + lon1) / 2
    half = max((lat1 - lat0) / 2 * 60, (lon1 - lon0) / 2 * 60 * math.cos(math.radians(lat)))
    return lat, lon, round(half * margin + 1, 1)


def window_for(lat, lon, rng):
    """Everything a view chosen for this entry can show: the program takes the entry while
    the view's centre offset plus its range stays under the entry's range, and a view of
    range r shows 1.4 r minutes to each side and 1.05 r up and down."""
    half_lat = 1.1 * rng / 60
    pole = min(abs(lat) + rng / 60, 80.0)
    half_lon = min(1.45 * rng / 60 / math.cos(math.radians(pole)), 180.0)
    return (lon - half_lon, max(lat - half_lat, -90.0), lon + half_lon, min(lat + half_lat, 90.0))


def top_range(rng):
    """The widest view range (a power of two) at which the entry can be chosen."""
    r = 2.0 ** math.floor(math.log2(max(rng, 0.126)))
    if r >= rng:
        r /= 2
    return max(min(r, 8192.0), 0.125)


def _nice_floor(v):
    """Largest of 1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8 times a power of ten not above v."""
    e = 10 ** math.floor(math.log10(v))
    for m in (8, 6, 5, 4, 3, 2.5, 2, 1.5, 1.2, 1):
        if m * e <= v:
            return m * e
    return e


def build_map(centre_lat, centre_lon, rng, lines, label_cands, window=None,
              budget=MAX_RECORDS, max_labels=MAX_LABELS, top=None, accept_px=0.5,
              title="", max_cands=2500):
    """Returns (MapData, info) for an entry centred at centre_lat, centre_lon (east
    positive) with map list range rng. lines: (code, level, points); label_cands: dicts
    in priority order (see labels.place_labels)."""
    window = window or window_for(centre_lat, centre_lon, rng)
    pieces = geometry.pieces_in_window(lines, window)
    cos_ref = math.cos(math.radians(centre_lat))
    geometry.prepare(pieces, cos_ref)
    accept_tol = accept_px * rng / 10000.0
    level, tol = geometry.fit_pieces(pieces, budget, accept_tol)

    while True:
        kept = []
        for pc in pieces:
            if pc.level > level:
                continue
            pts = geometry.kept_points(pc, tol)
            if pts is not None and len(pts) > 1:
                kept.append((pc.code, pts))
        if kept:
            allpts = np.concatenate([p for _, p in kept])
            lon_min, lat_min = allpts.min(axis=0)
            lon_max, lat_max = allpts.max(axis=0)
        else:
            lon_min, lat_min, lon_max, lat_max = window
        origin_lat = math.ceil(lat_max * 10 + 1e-9) / 10 + 0.1
        origin_lon_e = math.floor(lon_min * 10 - 1e-9) / 10 - 0.1
        span = max(lon_max - origin_lon_e, origin_lat - lat_min, 1e-3)
        units = _nice_floor(32000.0 / span)
        m = MapData(origin_lat, -origin_lon_e, units)
        for code, pts in sorted(kept, key=lambda k: (k[0] == 3, k[0])):
            xs = np.rint((pts[:, 0] - origin_lon_e) * units).astype(int)
            ys = np.rint((origin_lat - pts[:, 1]) * units).astype(int)
            xs[xs == 0] = 1
            out = []
            for x, y in zip(xs.tolist(), ys.tolist()):
                if not out or out[-1] != (x, y):
                    out.append((x, y))
            if len(out) > 1:
                m.polylines.append((code, out))
        if m.record_count() <= budget:
            break
        tol = tol * 1.03 if tol > 0 else accept_tol / 100 + 1e-7

    # labels: area names anywhere in the window, towns only where the view's centre can
    # be while the map is chosen (plus a margin), so that the 99 go to the map's own area
    lon0, lat0, lon1, lat1 = window
    top = top or top_range(rng)
    core_lat = 1.15 * rng / 60
    core_lon = min(1.3 * rng / 60 / max(cos_ref, 0.1), 180.0)
    inside = []
    for c in label_cands:
        for shift in (0.0, 360.0, -360.0):
            lon = c["lon"] + shift
            if not (lon0 <= lon <= lon1 and lat0 <= c["lat"] <= lat1):
                continue
            if c.get("kind") != "area" and not (abs(c["lat"] - centre_lat) <= core_lat
                                                and abs(lon - centre_lon) <= core_lon):
                continue
            inside.append(dict(c, lon=lon))
            break
        if len(inside) >= max_cands:
            break
    placed = labelmod.place_labels(inside, centre_lat, top, max_labels=max_labels)
    for name, lat, lon, r in placed:
        m.labels.append((clean_label(name), lat, -lon, r))

    m.header_notes = {"range": rng, "tolerance": tol * units}
    info = {"records": m.record_count(), "labels": len(m.labels), "tolerance_deg": tol,
            "level": level, "units": units, "pieces": len(m.polylines),
            "window": window, "top": top}
    m.comment = (f"{title}: {m.record_count()} records, {len(m.labels)} labels, "
                 f"Douglas-Peucker tolerance {tol:.5f} degrees").strip(": ")
    return m, info
