"""Place labels of a map: names cut to the 12 columns a label holds, and the choice of
each label's maximum range so that labels shown together do not overlap on screen.

Used by build.py. The program prints a label's text ending just left of its point, one
text row (14 pixels) high and 8 pixels a character, and shows it while the range is at
most the label's maximum range.
"""

import math

from mapformat import LABEL_WIDTH, clean_label

WORDS = [("North ", "N. "), ("South ", "S. "), ("East ", "E. "), ("West ", "W. "),
         ("Saint ", "St. "), ("Sainte ", "Ste. "), ("Fort ", "Ft. "), ("Mount ", "Mt. "),
         ("Port ", "Pt. "), ("Ciudad ", "Cd. "), ("Point ", "Pt. "), (" and ", " & "),
         (" Beach", " Bch"),
         (" Springs", " Spgs"), (" Heights", " Hts"), (" Islands", " Is."),
         (" Island", " Is."), (" City", " Cy"), (" Falls", " Fls"), (" Park", " Pk"),
         (" Village", " Vlg"), (" Junction", " Jct"), (" Center", " Ctr"),
         ("Republic", "Rep."), ("Democratic", "Dem."), (" Territories", " Terr.")]


def short_name(name, overrides=None):
    """The label text for a name: an override when given, else the name in ASCII with
    common words abbreviated until it fits 12 columns, else cut to 12."""
    if overrides and name in overrides:
        return clean_label(overrides[name])
    text = _fold(name)
    for a, b in WORDS:
        if len(text) <= LABEL_WIDTH:
            break
        text = text.replace(a, b)
    if len(text) > LABEL_WIDTH:
        text = text.replace(". ", ".")
    return clean_label(text)


def _fold(name):
    import unicodedata
    t = unicodedata.normalize("NFKD", name)
    t = "".join(c for c in t if ord(c) < 128 and not unicodedata.combining(c))
    return " ".join(t.replace(",", " ").replace('"', "").split())


X_FACTOR = 1.3714286   # pixel aspect of the 640 x 350 screen
ROW = 14               # pixels per text row
COL = 8                # pixels per text column


def place_labels(cands, centre_lat, top_range, levels=7, max_labels=99, min_range=0.125):
    """Gives labels maximum ranges, widest first.

    cands: dicts with name (already short), lat, lon (east positive), kind and an optional
    widest range "upto"; in order of priority. "area" names are centred on their point
    and wait for a range at which the area is wide enough for the text; others end just
    left of their point. At each range from top_range down (halving, `levels` steps),
    every candidate not yet placed is placed when its text box keeps clear of the labels
    already shown at that range; its maximum range is then that range.
    Returns (name, lat, lon, max_range).
    """
    cos_c = math.cos(math.radians(centre_lat))
    placed = []     # (cand, lat, lon, max_range)
    left = list(cands)
    r = top_range
    for _ in range(levels):
        if r < min_range or len(placed) >= max_labels:
            break
        ppd = 10000.0 / r
        sx = ppd * X_FACTOR * cos_c

        def box(lat, lon, n):
            x = lon * sx
            y = -lat * ppd
            return (x - COL * (n + 1), x, y)

        boxes = [box(p[1], p[2], len(p[0]["name"])) for p in placed]
        rest = []
        for c in left:
            n = len(c["name"])
            if len(placed) >= max_labels or r > c.get("upto", 1e9):
                rest.append(c)
                continue
            lat, lon = c["lat"], c["lon"]
            if c.get("kind") == "area":
                width = COL * (n + 1)
                if c["area"] * ppd * ppd * X_FACTOR < (width * 0.35) ** 2:
                    rest.append(c)
                    continue
                # centre the text on the point at the range where it first shows
                lon = lon + (width / 2) / sx
            b = box(lat, lon, n)
            clear = True
            for o in boxes:
                if abs(o[2] - b[2]) < ROW + 1 and b[0] < o[1] + COL and o[0] < b[1] + COL:
                    clear = False
                    break
            if clear:
                placed.append((c, lat, lon, r))
                boxes.append(b)
            else:
                rest.append(c)
        left = rest
        r /= 2
    return [(c["name"], lat, lon, rng) for c, lat, lon, rng in placed]


def screen_share_area(share, rng):
    """The area (square degrees of latitude) that fills this share of the 640 x 350
    screen at a range."""
    ppd = 10000.0 / rng
    return share * 640 * 350 / (ppd * ppd * X_FACTOR)


def merge_priority(areas, towns, big_area=0.0):
    """Order of label candidates: areas of at least big_area (largest first), the towns
    marked "top", the other areas, then the other towns (lowest rank first). The size
    test and the towns' widest ranges then decide what shows at wide ranges."""
    a = sorted(areas, key=lambda c: -c["area"])
    t = sorted(towns, key=lambda c: c["rank"])
    return ([dict(c, kind="area") for c in a if c["area"] >= big_area]
            + [dict(c, kind="town") for c in t if c.get("top")]
            + [dict(c, kind="area") for c in a if c["area"] < big_area]
            + [dict(c, kind="town") for c in t if not c.get("top")])
