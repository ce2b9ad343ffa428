#!/usr/bin/env python3
# Builds core/console/font_data.cpp, the PC character set (code page 437) in 8 x 14 and 8 x 8 cells,
# from the Linux console fonts Debian ships in /usr/share/consolefonts. Each code is looked up by
# its Unicode character in the font's Unicode table. Run by hand when the fonts change:
#   tools/make_font.py > core/console/font_data.cpp
import argparse
import gzip
import sys

FONT_DIR = "/usr/share/consolefonts"
# Each size is looked up in its fonts in order. The Uni2 fonts draw some distinct PC characters
# with one glyph (double box lines as single ones, the triangles as arrows), so a glyph a font
# shares between two code page 437 characters is taken only when no later font has its own.
# The FullGreek fonts have the same glyph designs with a character selection that keeps them apart.
# Terminus Font, SIL Open Font License 1.1:
FONTS_14 = ["Uni2-Terminus14.psf.gz", "FullGreek-Terminus14.psf.gz"]
# The console-setup VGA 8-line font, public domain:
FONTS_8 = ["Uni2-VGA8.psf.gz", "FullGreek-VGA8.psf.gz"]

# Codes 0-31 and 127 are pictographs on the PC screen; 128-255 follow Python's cp437 codec.
LOW_CODES = [
    None, "\u263A", "\u263B", "\u2665", "\u2666", "\u2663", "\u2660", "\u2022",
    "\u25D8", "\u25CB", "\u25D9", "\u2642", "\u2640", "\u266A", "\u266B", "\u263C",
    "\u25BA", "\u25C4", "\u2195", "\u203C", "\u00B6", "\u00A7", "\u25AC", "\u21A8",
    "\u2191", "\u2193", "\u2192", "\u2190", "\u221F", "\u2194", "\u25B2", "\u25BC",
]

# Second choices where a font lacks the usual character (same shape, other code point).
ALTERNATES = {
    "\u25BA": ["\u25B6"], "\u25C4": ["\u25C0"], "\u2022": ["\u25CF"],
    "\u00B5": ["\u03BC"], "\u00DF": ["\u03B2"], "\u03A3": ["\u2211"], "\u03A9": ["\u2126"],
    "\u00A0": [" "],
}


def cp437_character(code):
    if code < 32:
        return LOW_CODES[code]
    if code == 127:
        return "\u2302"
    return bytes([code]).decode("cp437")


def read_psf(path):
    """Returns (height, glyphs, unicode map char -> glyph index)."""
    data = gzip.open(path, "rb").read()
    mapping = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        width_bytes = 1
        offset = 4
        glyphs = [data[offset + i * height: offset + (i + 1) * height] for i in range(count)]
        pos = offset + count * height
        if mode & 2:
            index = 0
            in_sequence = False
            while index < count and pos + 1 < len(data):
                value = data[pos] | (data[pos + 1] << 8)
                pos += 2
                if value == 0xFFFF:
                    index += 1
                    in_sequence = False
                elif value == 0xFFFE:
                    in_sequence = True
                elif not in_sequence:
                    mapping.setdefault(chr(value), index)
    elif data[:4] == b"\x72\xb5\x4a\x86":
        header = [int.from_bytes(data[i:i + 4], "little") for i in range(4, 32, 4)]
        _version, header_size, flags, count, size, height, width = header
        width_bytes = (width + 7) // 8
        if width > 8:
            sys.exit(f"{path}: glyphs {width} pixels wide, need 8")
        glyphs = [data[header_size + i * size: header_size + (i + 1) * size] for i in range(count)]
        pos = header_size + count * size
        if flags & 1:
            index = 0
            while index < count and pos < len(data):
                end = pos
                while data[end] not in (0xFE, 0xFF):
                    end += 1
                for ch in data[pos:end].decode("utf-8"):
                    mapping.setdefault(ch, index)
                # Sequences (after 0xFE) are combined characters: skip them.
                while data[end] != 0xFF:
                    end += 1
                pos = end + 1
                index += 1
    else:
        sys.exit(f"{path}: not a PSF font")
    if width_bytes != 1:
        sys.exit(f"{path}: glyphs wider than 8 pixels")
    return height, glyphs, mapping


def build(directory, names, height):
    """Returns the 256 glyphs, the font each came from (None = blank) and the codes left blank."""
    fonts = []
    for name in names:
        font_height, glyphs, mapping = read_psf(f"{directory}/{name}")
        if font_height != height:
            sys.exit(f"{name}: {font_height} rows, need {height}")
        fonts.append((name, glyphs, mapping))
    everything = {cp437_character(code) for code in range(256)} - {None}
    rows, sources, missing = [], [], []
    for code in range(256):
        ch = cp437_character(code)
        glyph, source = bytes(height), None
        if ch is not None:
            candidates = [ch] + ALTERNATES.get(ch, [])
            matches = []  # (shared with another character, font name, glyph)
            for name, glyphs, mapping in fonts:
                for c in candidates:
                    if c in mapping:
                        index = mapping[c]
                        shared = any(other != ch and other not in candidates and mapping.get(other) == index
                                     for other in everything)
                        matches.append((shared, name, glyphs[index]))
                        break
            if matches:
                _, source, glyph = min(matches, key=lambda match: match[0])  # stable: font order
            else:
                missing.append(code)
        rows.append(glyph)
        sources.append(source)
    return rows, sources, missing


def emit(name, height, rows, sources, primary, heading, out):
    out.write(f"// {heading}\n")
    out.write(f"const uint8_t {name}[256][{height}] = {{\n")
    for code, glyph in enumerate(rows):
        cells = ", ".join(f"0x{b:02X}" for b in glyph)
        ch = cp437_character(code)
        note = f"U+{ord(ch):04X}" if ch is not None else "blank"
        if sources[code] is None and ch is not None:
            note += " not in the fonts: blank"
        elif sources[code] not in (None, primary):
            note += f" from {sources[code]}"
        out.write(f"    {{{cells}}},  // {code} {note}\n")
    out.write("};\n")


def main():
    parser = argparse.ArgumentParser(description="Writes font_data.cpp to standard output.")
    parser.add_argument("--dir", default=FONT_DIR, help="folder of the .psf.gz console fonts")
    args = parser.parse_args()
    rows14, sources14, missing14 = build(args.dir, FONTS_14, 14)
    rows8, sources8, missing8 = build(args.dir, FONTS_8, 8)
    out = sys.stdout
    out.write("// The PC character set (code page 437) for the text grid: 8 x 14 cells for the 640 x 350\n")
    out.write("// screen, 8 x 8 for 640 x 200; one byte per pixel row, bit 7 leftmost. renderCell draws from\n")
    out.write("// these. Generated by tools/make_font.py from Debian's console fonts; see FONT_LICENSE.txt.\n")
    out.write("#include \"core/console/console_state.h\"\n\n")
    emit("kFont8x14", 14, rows14, sources14, FONTS_14[0],
         f"Terminus Font 8x14 ({', '.join(FONTS_14)}), SIL Open Font License 1.1.", out)
    out.write("\n")
    emit("kFont8x8", 8, rows8, sources8, FONTS_8[0],
         f"VGA 8x8 ({', '.join(FONTS_8)}) from console-setup, public domain.", out)
    for name, missing in (("8x14", missing14), ("8x8", missing8)):
        if missing:
            print(f"{name}: no glyph for codes {missing} (left blank)", file=sys.stderr)


if __name__ == "__main__":
    main()
