"""Map file and map list formats of the station program: writing, reading, checking.

Used by mapconv.py (convert, check, preview, defaults) and by the converter's tests.
A map file holds a header of eight lines, vector records (points "x,y" and control
records "0,a,code") up to the end record "0,-1,code", then the label section.
"""

import math
import os

MAX_RECORDS = 3000      # records per map, end record included
MAX_LABELS = 99         # labels per map
MAX_MAPS = 170          # entries the program reads from a map list
WARN_MAPS = 168         # from this many entries on the program warns "Too many MAPS"
LABEL_WIDTH = 12        # label names and map list names are 12 columns
INT16_MIN, INT16_MAX = -32768, 32767

# Line codes are the 16 colour numbers; these are the classes the FEATURES menu filters.
CODE_COAST = 3          # water (Water switch)
CODE_BORDER = 6         # borders (Borders switch)
ROAD_CODES = (12, 4, 7)  # roads (Roads switch)
CODE_DASHED = 8         # drawn dashed


class MapData:
    """One map: origin, scale, polylines of integer points with their line codes, labels."""

    def __init__(self, origin_lat, origin_lon_w, units_per_degree):
        self.origin_lat = origin_lat            # degrees north
        self.origin_lon_w = origin_lon_w        # degrees, west positive
        self.units = units_per_degree           # map units per degree
        self.polylines = []                     # list of (code, [(x, y), ...]) in map units
        self.labels = []                        # list of (name, lat, lon_w, max_range)
        self.header_notes = {}
        self.comment = ""

    def record_count(self):
        """Records as the program counts them: one control record per polyline, the points,
        and the end record."""
        return sum(1 + len(p) for _, p in self.polylines) + 1


def to_units(m, lat, lon_e):
    """Map units of a point (east-positive longitude in, as most GIS data has it)."""
    x = (m.origin_lon_w + lon_e) * m.units
    y = (m.origin_lat - lat) * m.units
    return x, y


def from_units(m, x, y):
    """Latitude and west-positive longitude of a point in map units."""
    return m.origin_lat - y / m.units, m.origin_lon_w - x / m.units


def _num(v, digits=6):
    text = f"{v:.{digits}f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def ascii_text(text):
    """Text in plain ASCII: accents dropped, other characters left out."""
    import unicodedata
    text = unicodedata.normalize("NFKD", text)
    return "".join(c for c in text if 32 <= ord(c) < 127 and not unicodedata.combining(c))


def clean_label(text):
    """A label or list name as the file holds it: ASCII, no commas or quotes, 12 columns."""
    text = ascii_text(text)
    text = text.replace(",", " ").replace('"', "").replace("\t", " ").strip()
    while "  " in text:
        text = text.replace("  ", " ")
    return text[:LABEL_WIDTH].rstrip()


def write_map(path, m, title=""):
    """Writes a map file with CR LF line ends. Raises ValueError when the map breaks a limit."""
    count = m.record_count()
    if count > MAX_RECORDS:
        raise ValueError(f"{path}: {count} records, more than {MAX_RECORDS}")
    if len(m.labels) > MAX_LABELS:
        raise ValueError(f"{path}: {len(m.labels)} labels, more than {MAX_LABELS}")
    lines = [
        f"{_num(m.origin_lat)}, origin latitude, degrees north",
        f"{_num(m.origin_lon_w)}, origin longitude, degrees west",
        f"{_num(m.units)}, map units per degree",
        f"{count}, records",
        f"{len(m.labels)}, labels",
        f"{_num(m.header_notes.get('range', 0), 1)}, natural range of the map",
        f"{_num(m.header_notes.get('tolerance', 0), 3)}, simplification tolerance in map units",
        ascii_text(m.comment or f"{title} map made by mapconv")[:200],
    ]
    for code, pts in m.polylines:
        if not pts:
            continue
        lines.append(f"0,{len(pts)},{int(code)} {_code_note(code)}")
        for x, y in pts:
            x, y = int(x), int(y)
            if x == 0:
                x = 1
            if not (INT16_MIN <= x <= INT16_MAX and INT16_MIN <= y <= INT16_MAX):
                raise ValueError(f"{path}: point {x},{y} outside 16-bit range")
            lines.append(f"{x},{y}")
    lines.append("0,-1,0 end of records; labels follow")
    for name, lat, lon_w, max_range in m.labels:
        lines.append(f"{name},{_num(lat, 4)},{_num(lon_w, 4)},{_num(max_range, 3)}")
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


def _code_note(code):
    return {CODE_COAST: "coast", CODE_BORDER: "border", CODE_DASHED: "dashed",
            12: "road", 4: "road", 7: "road"}.get(code, "line")


def _lead_number(text):
    """The number at the start of a header line (before a comma or blank)."""
    token = text.strip().replace(",", " ").split()
    if not token:
        raise ValueError("empty line where a number belongs")
    return float(token[0])


def read_map(path):
    """Reads a map file the way the program does. Returns (MapData, stats) where stats holds
    the raw record count and any format problems found."""
    with open(path, "rb") as f:
        raw = f.read()
    problems = []
    if b"\r\n" not in raw:
        problems.append("lines do not end in CR LF")
    text = raw.decode("ascii", errors="replace")
    lines = text.replace("\r\n", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if len(lines) < 9:
        raise ValueError(f"{path}: only {len(lines)} lines")
    m = MapData(_lead_number(lines[0]), _lead_number(lines[1]), _lead_number(lines[2]))
    if m.units <= 0:
        problems.append("units per degree not positive")
    for i in range(3, 7):
        _lead_number(lines[i])
    records = 0
    current = None
    ended = False
    i = 8
    if i < len(lines) and not lines[i].startswith("0,"):
        problems.append("first record is not a control record")
    while i < len(lines):
        line = lines[i]
        i += 1
        records += 1
        fields = line.split(",")
        try:
            x = int(fields[0])
        except ValueError:
            problems.append(f"line {i}: bad record {line!r}")
            continue
        if x == 0:
            parts = line.split(",", 2)
            a = int(parts[1])
            code = int(parts[2].strip().split()[0])
            if a == -1:
                ended = True
                break
            if not 0 <= code <= 15:
                problems.append(f"line {i}: line code {code} outside 0..15")
            current = (code, [])
            m.polylines.append(current)
        else:
            token = fields[1].strip().split()[0] if len(fields) > 1 and fields[1].strip() else ""
            if len(fields) != 2 or token != fields[1] or not token.lstrip("-").isdigit():
                problems.append(f"line {i}: point record with extra text {line!r}")
            try:
                y = int(token)
            except ValueError:
                continue
            if current is None:
                problems.append(f"line {i}: point before the first control record")
                current = (0, [])
                m.polylines.append(current)
            if not (INT16_MIN <= x <= INT16_MAX and INT16_MIN <= y <= INT16_MAX):
                problems.append(f"line {i}: point outside 16-bit range")
            current[1].append((x, y))
    if not ended:
        problems.append("no end record 0,-1")
    while i < len(lines):
        line = lines[i]
        i += 1
        if not line.strip():
            continue
        fields = line.split(",")
        if len(fields) != 4:
            problems.append(f"line {i}: label without four fields {line!r}")
            continue
        name = fields[0]
        if len(name) > LABEL_WIDTH:
            problems.append(f"line {i}: label name longer than {LABEL_WIDTH}: {name!r}")
        m.labels.append((name, float(fields[1]), float(fields[2]), float(fields[3])))
    return m, {"records": records, "problems": problems}


def check_map(path):
    """Returns a list of problems and a summary dict of one map file."""
    m, stats = read_map(path)
    problems = list(stats["problems"])
    if stats["records"] > MAX_RECORDS:
        problems.append(f"{stats['records']} records, more than {MAX_RECORDS}")
    if len(m.labels) > MAX_LABELS:
        problems.append(f"{len(m.labels)} labels, more than {MAX_LABELS}")
    xs = [x for _, p in m.polylines for x, _ in p]
    ys = [y for _, p in m.polylines for _, y in p]
    summary = {"records": stats["records"], "labels": len(m.labels),
               "polylines": len(m.polylines), "units": m.units}
    if xs:
        lat_n, lon_w0 = from_units(m, min(xs), min(ys))
        lat_s, lon_w1 = from_units(m, max(xs), max(ys))
        summary["lat"] = (lat_s, lat_n)
        summary["lon_w"] = (lon_w1, lon_w0)
        if not (-91 <= lat_s <= lat_n <= 91):
            problems.append(f"latitudes out of range {lat_s:.2f}..{lat_n:.2f}")
        if not (-400 <= lon_w1 <= lon_w0 <= 400):
            problems.append(f"longitudes out of range {lon_w1:.2f}..{lon_w0:.2f}")
        if 0 in xs:
            problems.append("a point record with x = 0")
    for name, lat, lon_w, rng in m.labels:
        if not -90 <= lat <= 90:
            problems.append(f"label {name!r}: latitude {lat}")
        if rng <= 0:
            problems.append(f"label {name!r}: maximum range {rng}")
    summary["codes"] = sorted({c for c, _ in m.polylines})
    return problems, summary


class MapListEntry:
    def __init__(self, name, lat, lon_w, range_min, note=""):
        self.name = name            # file name inside the map directory, at most 12 columns
        self.lat = lat              # centre latitude, north positive
        self.lon_w = lon_w          # centre longitude, west positive
        self.range = range_min      # half height of the area, minutes of latitude
        self.note = note


def write_map_list(path, default_view, entries, notes=()):
    """Writes a map list: three lines of default view (lat N+, lon W+, range in miles), an
    unused number, free text lines, "* BEGIN *", then one map per line."""
    lat, lon_w, rng = default_view
    lines = [
        f"{_num(lat, 4)}, default view latitude (degrees north)",
        f"{_num(lon_w, 4)}, default view longitude (degrees west)",
        f"{_num(rng, 3)}, default view range (miles)",
        "0, not used",
    ]
    lines += [ascii_text(n) for n in notes]
    lines.append("* BEGIN *")
    for e in entries:
        if len(e.name) > LABEL_WIDTH or "," in e.name:
            raise ValueError(f"map list name {e.name!r} too long or has a comma")
        lines.append(f"{e.name},{_num(e.lat, 4)},{_num(e.lon_w, 4)},{_num(e.range, 1)} "
                     f"{ascii_text(e.note)}".rstrip())
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


def read_map_list(path):
    """Reads a map list as the program does: returns (default_view, entries, problems)."""
    with open(path, "rb") as f:
        raw = f.read()
    problems = []
    if b"\r\n" not in raw:
        problems.append("lines do not end in CR LF")
    lines = raw.decode("ascii", errors="replace").replace("\r\n", "\n").split("\n")
    view = tuple(_lead_number(lines[i]) for i in range(3))
    _lead_number(lines[3])
    i = 4
    while i < len(lines) and lines[i] != "* BEGIN *":
        i += 1
    if i >= len(lines):
        problems.append('no "* BEGIN *" line')
    i += 1
    entries = []
    while i < len(lines) and len(entries) < MAX_MAPS:
        line = lines[i]
        i += 1
        if not line.strip():
            continue
        name, _, rest = line.partition(",")
        nums = rest.replace(",", " ").split()
        try:
            lat, lon_w, rng = float(nums[0]), float(nums[1]), float(nums[2])
        except (IndexError, ValueError):
            problems.append(f"bad map line {line!r}")
            continue
        if name.startswith("*"):
            continue
        entries.append(MapListEntry(name[:LABEL_WIDTH], lat, lon_w, rng, " ".join(nums[3:])))
    if len(entries) >= WARN_MAPS:
        problems.append(f"{len(entries)} maps: the program warns from {WARN_MAPS} on")
    return view, entries, problems


def select_map(entries, lat, lon_w, rng):
    """Index (0-based) of the entry the program draws for a view: the last that fits, else 0."""
    cos_lat = math.cos(lat / 57.296)
    chosen = 0
    for i, e in enumerate(entries):
        if (abs(lon_w - e.lon_w) * 60 * cos_lat + rng < e.range
                and abs(lat - e.lat) * 60 + rng < e.range):
            chosen = i
    return chosen


def is_dos_name(name):
    """True for a DOS 8.3 file name of upper-case letters, digits and underscores."""
    base, dot, ext = name.partition(".")
    ok = lambda s: all(c.isdigit() or ("A" <= c <= "Z") or c in "_-" for c in s)
    return bool(1 <= len(base) <= 8 and len(ext) <= 3 and ok(base) and ok(ext)
                and (dot or not ext))


def map_path(map_dir, name):
    """Path of a map list name inside a station directory's MAPS folder."""
    return os.path.join(map_dir, "MAPS", name.strip())
