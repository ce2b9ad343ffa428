"""Preview of a map file as the map screen draws it (640 x 350, 16 colours): projection,
line codes (code 8 dashed), the too-coarse rule and the label placement, written as PNG.

Used by mapconv.py preview and by the converter's tests; it needs only the standard library.
"""

import gzip
import math
import os
import re
import struct
import zlib

W, H = 640, 350
PALETTE = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
           (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
           (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]
REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# Second choice, when the program's own table is not beside this tool: the console fonts.
FONT_PATHS = ["/usr/share/consolefonts/Lat15-VGA14.psf.gz",
              "/usr/share/consolefonts/Uni2-VGA14.psf.gz"]


def _program_font_source():
    """The program's own character set, font_data.cpp (written by tools/make_font.py)."""
    for folder, dirs, files in os.walk(REPO):
        dirs[:] = sorted(d for d in dirs if not d.startswith((".", "build"))
                         and d not in ("data", "docs", "tests", "tools"))
        if "font_data.cpp" in files:
            return os.path.join(folder, "font_data.cpp")
    return None


def program_font():
    """8 x 14 glyphs {char: 14 row bytes} of the program's own screen font (code page 437), or
    None when its source is not found."""
    path = _program_font_source()
    if not path:
        return None
    text = open(path, encoding="ascii", errors="replace").read()
    start = text.find("kFont8x14[256][14] = {")
    end = text.find("};", start)
    if start < 0 or end < 0:
        return None
    rows = re.findall(r"\{((?:\s*0x[0-9A-Fa-f]{2}\s*,?){14})\}", text[start:end])
    if len(rows) != 256:
        return None
    table = {}
    for code in range(32, 256):
        glyph = bytes(int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]{2})", rows[code]))
        table.setdefault(bytes([code]).decode("cp437"), glyph)
    return table


def console_font():
    """8 x 14 glyphs {char: 14 row bytes} from a console font, or None when there is none."""
    for path in FONT_PATHS:
        if not os.path.exists(path):
            continue
        data = gzip.open(path).read()
        if data[:2] != b"\x36\x04":
            continue
        mode, size = data[2], data[3]
        count = 512 if mode & 1 else 256
        glyphs = [data[4 + i * size:4 + (i + 1) * size] for i in range(count)]
        table = {}
        if mode & 2:
            pos = 4 + count * size
            for i in range(count):
                while pos + 1 < len(data):
                    u = struct.unpack_from("<H", data, pos)[0]
                    pos += 2
                    if u == 0xFFFF:
                        break
                    if u == 0xFFFE:
                        continue
                    table.setdefault(chr(u), glyphs[i])
        else:
            table = {chr(i): glyphs[i] for i in range(min(count, 128))}
        if size == 14:
            return table
    return None


def load_font():
    """The font labels are printed in: the program's own, else a console font, else None (labels
    are then drawn as boxes)."""
    return program_font() or console_font()


class Screen:
    def __init__(self):
        self.px = bytearray(W * H)
        self.font = load_font()

    def point(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y * W + x] = c

    def line(self, x0, y0, x1, y1, c, dashed=False):
        # clip to a generous box first so far-off points cost nothing
        if max(x0, x1) < -1 or min(x0, x1) > W or max(y0, y1) < -1 or min(y0, y1) > H:
            return
        x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        n = 0
        for _ in range(dx - dy + 1):
            if not dashed or (n // 8) % 2 == 0:
                self.point(x0, y0, c)
            n += 1
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def text(self, col, row, s, c=15):
        """Text at a 1-based text column and row, as the console prints it."""
        x0, y0 = (col - 1) * 8, (row - 1) * 14
        for i, ch in enumerate(s):
            g = self.font.get(ch) if self.font else None
            for r in range(14):
                bits = g[r] if g else (0xFF if r in (3, 10) else 0x81 if 3 < r < 10 else 0)
                for b in range(8):
                    if bits & (0x80 >> b):
                        self.point(x0 + i * 8 + b, y0 + r, c)

    def box(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y0, c)
        self.line(x1, y0, x1, y1, c)
        self.line(x1, y1, x0, y1, c)
        self.line(x0, y1, x0, y0, c)

    def png(self, path):
        raw = b"".join(b"\x00" + bytes(self.px[y * W:(y + 1) * W]) for y in range(H))
        def chunk(t, d):
            return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
        ihdr = struct.pack(">IIBBBBB", W, H, 8, 3, 0, 0, 0)
        plte = b"".join(bytes(c) for c in PALETTE)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"PLTE", plte)
                    + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def draw_map(scr, m, lat, lon_w, rng, label_colour=15):
    """Draws MapData m for the view (lat N+, lon W+, range in miles) as the program does.
    Returns (segments drawn, labels printed)."""
    cos_lat = math.cos(lat / 57.296)
    ppd = 10000.0 / rng
    xf = 1.3714286 * cos_lat
    ky = ppd / m.units
    kx = ky * xf
    x0 = (lon_w - m.origin_lon_w) * ppd * xf + 320
    y0 = (lat - m.origin_lat) * ppd + 175
    segments = 0
    if 320.0 / m.units <= rng:
        for code, pts in m.polylines:
            for (ax, ay), (bx, by) in zip(pts, pts[1:]):
                scr.line(ax * kx + x0, ay * ky + y0, bx * kx + x0, by * ky + y0, code,
                         dashed=(code == 8))
                segments += 1
    printed = 0
    for name, llat, llon, maxr in m.labels:
        if maxr < rng:
            continue
        x = (lon_w - llon) * ppd * xf + 320
        y = (lat - llat) * ppd + 175
        text = name.rstrip()
        if text.startswith("$"):
            text = text[3:]
        if 28 < y < 349 and 8 * len(text) + 8 < x < 632:
            scr.text(round(x / 8 - len(text)), round(y / 14), text, label_colour)
            printed += 1
    return segments, printed


def render(m, lat, lon_w, rng, path, caption=None):
    scr = Screen()
    seg, lab = draw_map(scr, m, lat, lon_w, rng)
    if caption:
        scr.text(1, 25, caption[:80], 14)
    scr.png(path)
    return seg, lab
