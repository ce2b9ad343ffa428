"""Line network of a map: polygons to shared borders and coastlines, clipping to a map's
window, Douglas-Peucker significance and the tolerance search that fits a record budget.

Used by mapconv.py (convert, defaults). Coordinates are (lon, lat) in degrees, east
positive, as GIS files hold them; the map file's west-positive longitudes come later.
"""

import math

import numpy as np

QUANT = 1e6     # vertices closer than a micro-degree are the same vertex


class Piece:
    """One polyline to draw: a line code, a drop level (0 = always kept) and its points."""
    __slots__ = ("code", "level", "pts", "closed", "eff", "extent")

    def __init__(self, code, level, pts):
        self.code = code
        self.level = level
        self.pts = np.asarray(pts, dtype=float)
        self.closed = len(self.pts) > 3 and np.array_equal(self.pts[0], self.pts[-1])
        self.eff = None
        self.extent = 0.0


def _key(p):
    return (int(round(p[0] * QUANT)), int(round(p[1] * QUANT)))


def polygon_network(features, classify):
    """Turns polygons into a network of edges drawn once each.

    features: iterable of (owner, rings), rings being lists of (lon, lat) sequences.
    classify(owners, a, b) -> (code, level) or None: the class of the edge a-b given the
    owners of the polygons on its sides (one owner for a coast, two for a border).
    Returns a list of (code, level, points): edges chained into polylines that break
    wherever three or more lines meet or the class changes.
    """
    coords = {}
    owners = {}
    for owner, rings in features:
        for ring in rings:
            prev = None
            for p in ring:
                k = _key(p)
                coords.setdefault(k, (p[0], p[1]))
                if prev is not None and prev != k:
                    e = (prev, k) if prev < k else (k, prev)
                    owners.setdefault(e, []).append(owner)
                prev = k
    adj = {}
    cls = {}
    for e, own in owners.items():
        c = classify(tuple(own), coords[e[0]], coords[e[1]])
        if c is None:
            continue
        cls[e] = c
        adj.setdefault(e[0], []).append(e[1])
        adj.setdefault(e[1], []).append(e[0])

    def ekey(a, b):
        return (a, b) if a < b else (b, a)

    def is_break(n):
        nb = adj[n]
        return len(nb) != 2 or cls[ekey(n, nb[0])] != cls[ekey(n, nb[1])]

    used = set()
    out = []

    def walk(start, nxt):
        c = cls[ekey(start, nxt)]
        path = [start, nxt]
        used.add(ekey(start, nxt))
        prev, cur = start, nxt
        while cur != start and not is_break(cur):
            a, b = adj[cur]
            n = b if a == prev else a
            if a == b:
                n = a
            e = ekey(cur, n)
            if e in used:
                break
            used.add(e)
            path.append(n)
            prev, cur = cur, n
        out.append((c[0], c[1], [coords[k] for k in path]))

    for n in adj:
        if is_break(n):
            for m in adj[n]:
                if ekey(n, m) not in used:
                    walk(n, m)
    for n in adj:
        for m in adj[n]:
            if ekey(n, m) not in used:
                walk(n, m)
    return out


def merge_lines(lines):
    """Joins lines of the same code and level that meet end to end where no other line
    ends, so that leaving out some lines does not leave the rest in needless pieces."""
    ends = {}
    for i, (code, level, pts) in enumerate(lines):
        for e in (0, -1):
            ends.setdefault((_key(pts[e]), code, level), []).append(i)
    alive = [list(p) for _, _, p in lines]
    owner = list(range(len(lines)))   # which chain a line now belongs to

    def find(i):
        while owner[i] != i:
            owner[i] = owner[owner[i]]
            i = owner[i]
        return i

    for (k, code, level), idx in ends.items():
        if len(idx) != 2 or idx[0] == idx[1]:
            continue
        a, b = find(idx[0]), find(idx[1])
        if a == b:
            continue
        pa, pb = alive[a], alive[b]
        if _key(pa[-1]) == k and _key(pb[0]) == k:
            merged = pa + pb[1:]
        elif _key(pa[0]) == k and _key(pb[-1]) == k:
            merged = pb + pa[1:]
        elif _key(pa[-1]) == k and _key(pb[-1]) == k:
            merged = pa + pb[::-1][1:]
        elif _key(pa[0]) == k and _key(pb[0]) == k:
            merged = pa[::-1] + pb[1:]
        else:
            continue
        alive[a] = merged
        alive[b] = None
        owner[b] = a
    return [(lines[i][0], lines[i][1], alive[i]) for i in range(len(lines))
            if alive[i] is not None]


def clip_polyline(pts, x0, y0, x1, y1):
    """Parts of a polyline inside the rectangle [x0, x1] x [y0, y1] (Liang-Barsky)."""
    parts = []
    cur = []
    n = len(pts)
    for i in range(n - 1):
        ax, ay = pts[i]
        bx, by = pts[i + 1]
        dx, dy = bx - ax, by - ay
        t0, t1 = 0.0, 1.0
        ok = True
        for p, q in ((-dx, ax - x0), (dx, x1 - ax), (-dy, ay - y0), (dy, y1 - ay)):
            if p == 0:
                if q < 0:
                    ok = False
                    break
            else:
                t = q / p
                if p < 0:
                    if t > t1:
                        ok = False
                        break
                    t0 = max(t0, t)
                else:
                    if t < t0:
                        ok = False
                        break
                    t1 = min(t1, t)
        if not ok:
            if len(cur) > 1:
                parts.append(cur)
            cur = []
            continue
        a = (ax + t0 * dx, ay + t0 * dy)
        b = (ax + t1 * dx, ay + t1 * dy)
        if not cur:
            cur = [a]
        elif t0 > 0:
            if len(cur) > 1:
                parts.append(cur)
            cur = [a]
        cur.append(b)
        if t1 < 1:
            if len(cur) > 1:
                parts.append(cur)
            cur = []
    if len(cur) > 1:
        parts.append(cur)
    return parts


def pieces_in_window(lines, window):
    """Clips (code, level, points) lines to window (lon0, lat0, lon1, lat1); lines are also
    tried shifted by 360 degrees so that windows across the 180th meridian work."""
    lon0, lat0, lon1, lat1 = window
    out = []
    for code, level, pts in lines:
        a = np.asarray(pts, dtype=float)
        if len(a) < 2:
            continue
        mn, mx = a.min(axis=0), a.max(axis=0)
        if mn[1] > lat1 or mx[1] < lat0:
            continue
        for shift in (-360.0, 0.0, 360.0):
            if mn[0] + shift > lon1 or mx[0] + shift < lon0:
                continue
            b = a + (shift, 0.0)
            if mn[0] + shift >= lon0 and mx[0] + shift <= lon1 and mn[1] >= lat0 and mx[1] <= lat1:
                out.append(Piece(code, level, b))
                continue
            for part in clip_polyline(b.tolist(), lon0, lat0, lon1, lat1):
                out.append(Piece(code, level, part))
    return out


def _dp_eff(xy):
    """Douglas-Peucker significance: a vertex survives tolerance t exactly when its
    value is above t. End points get infinity."""
    n = len(xy)
    eff = np.zeros(n)
    eff[0] = eff[-1] = np.inf
    stack = [(0, n - 1, np.inf)]
    while stack:
        a, b, cap = stack.pop()
        if b - a < 2:
            continue
        seg = xy[a + 1:b]
        p, q = xy[a], xy[b]
        d = q - p
        L = math.hypot(d[0], d[1])
        if L == 0:
            dist = np.hypot(seg[:, 0] - p[0], seg[:, 1] - p[1])
        else:
            dist = np.abs(d[0] * (seg[:, 1] - p[1]) - d[1] * (seg[:, 0] - p[0])) / L
        k = int(np.argmax(dist))
        v = min(float(dist[k]), cap)
        m = a + 1 + k
        eff[m] = v
        stack.append((a, m, v))
        stack.append((m, b, v))
    return eff


def prepare(pieces, cos_ref):
    """Computes the significance of every vertex in a metric where a degree of longitude
    counts cos_ref degrees of latitude (the map's centre latitude)."""
    for pc in pieces:
        xy = pc.pts * (cos_ref, 1.0)
        mn, mx = xy.min(axis=0), xy.max(axis=0)
        pc.extent = float(max(mx - mn))
        if pc.closed:
            # split the ring at its vertex farthest from the start
            d = np.hypot(xy[:, 0] - xy[0, 0], xy[:, 1] - xy[0, 1])
            k = int(np.argmax(d))
            if 0 < k < len(xy) - 1:
                e1 = _dp_eff(xy[:k + 1])
                e2 = _dp_eff(xy[k:])
                eff = np.concatenate([e1[:-1], e2])
                eff[k] = np.inf
                pc.eff = eff
                continue
        pc.eff = _dp_eff(xy)


def _too_small(pc, t):
    """Rings under twice the tolerance and open lines under half of it vanish."""
    return pc.extent < (2 * t if pc.closed else t / 2)


def kept_points(pc, t):
    """The points of a piece that survive tolerance t; None when the piece is dropped."""
    if _too_small(pc, t):
        return None
    mask = pc.eff > t
    if pc.closed and mask.sum() < 4:
        order = np.argsort(-pc.eff)
        mask[order[:4]] = True
    return pc.pts[mask]


def count_records(pieces, t, max_level):
    """Records the pieces take at tolerance t: a control record per piece plus its points,
    plus the end record."""
    total = 1
    for pc in pieces:
        if pc.level > max_level:
            continue
        if _too_small(pc, t):
            continue
        k = int((pc.eff > t).sum())
        if pc.closed:
            k = max(k, 4)
        total += 1 + k
    return total


def search_tolerance(pieces, budget, max_level):
    """Smallest tolerance (to about 0.5 %) at which the pieces fit the record budget."""
    if count_records(pieces, 0.0, max_level) <= budget:
        return 0.0
    hi = max([pc.extent for pc in pieces] + [1e-9])
    while count_records(pieces, hi, max_level) > budget:
        hi *= 2
        if hi > 1e4:
            return None
    lo = 0.0
    for _ in range(40):
        mid = (lo + hi) / 2
        if count_records(pieces, mid, max_level) <= budget:
            hi = mid
        else:
            lo = mid
        if hi - lo < hi * 0.005:
            break
    return hi


def fit_pieces(pieces, budget, accept_tol):
    """Chooses the drop level and tolerance: pieces of level 0 always stay; higher levels
    come in, one at a time, while the tolerance they need stays at or under accept_tol
    (or under the tolerance that level 0 alone needs). Returns (max_level, tolerance)."""
    levels = sorted({pc.level for pc in pieces}) or [0]
    base = search_tolerance(pieces, budget, 0)
    if base is None:
        raise ValueError("the lines do not fit the record budget even at any tolerance")
    chosen = (0, base)
    for lv in levels:
        if lv == 0:
            continue
        t = search_tolerance(pieces, budget, lv)
        if t is None or t > max(accept_tol, base):
            break
        chosen = (lv, t)
    return chosen
