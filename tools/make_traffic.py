#!/usr/bin/env python3
"""Writes a made-up monitor-line traffic file in the packet forms stations send today, as a TNC
prints them in monitor mode (FROM>TO,PATH:information), for the dispatcher's benchmarks and tests.

    tools/make_traffic.py [--lines N] [--stations N] [--seed N] [OUT]

The stations are invented: every callsign has a four-letter suffix, which no licensing authority
issues. They sit within about 90 miles of 35 N 106 W; the mobiles move a little with every report.
The forms, in about the shares a busy channel carries them: compressed and uncompressed positions
with and without time stamps and messaging, Mic-E positions, objects and items, messages, acks and
bulletins, status texts, weather with and without a position, telemetry, capabilities, third-party
packets, raw NMEA, queries, and digipeated copies of recent packets. The same arguments always give
the same file (OUT, else standard output), with LF line ends.
"""
import argparse
import random
import sys

CENTRE_LAT, CENTRE_LON = 35.0, -106.0
TOCALLS = ["APRS", "APRS", "APRS", "BEACON"]
PATHS = ["WIDE1-1,WIDE2-1", "WIDE2-1", "WIDE2-2", "WIDE1-1", ""]
DIGIS = ["W5HILL-3", "N5PEAK-2", "K5MESA-1", "W5RIDG-4", "N5CRST-5"]
SYMBOLS = ["/>", "/-", "/k", "/_", "/#", "/'", "/[", "/v", "/j", "/u", "\\#", "/y", "/O", "/b"]
COMMENTS = ["Monitoring 146.52", "Home QTH", "On the road", "Mobile", "Net control",
            "Digi on the hill", "Going to the hamfest", "QRV 2m/70cm", "Camping", ""]
STATUS = ["Monitoring 146.52", "Net tonight 8 PM", "On the way home", "QRT for dinner",
          "Testing a new tracker", "Available for traffic"]
TEXTS = ["Hello, are you on the net tonight?", "QSL, thanks", "See you at the meeting",
         "73", "Copy your position", "Going QRT now"]
OBJECTS = ["EVENT", "LEADER", "AIDSTN1", "WATER", "FINISH", "CHECKPT2", "REPEATER", "NETCTL"]
B91 = "".join(chr(33 + i) for i in range(91))


def call_sign(rng):
    return rng.choice("KNW") + str(rng.randint(0, 9)) + "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(4))


def lat_text(lat):
    h = "N" if lat >= 0 else "S"
    lat = abs(lat)
    d = int(lat)
    return "%02d%05.2f%s" % (d, (lat - d) * 60, h)


def lon_text(lon):
    h = "W" if lon < 0 else "E"
    lon = abs(lon)
    d = int(lon)
    return "%03d%05.2f%s" % (d, (lon - d) * 60, h)


def base91(value, width):
    out = ""
    for _ in range(width):
        out = B91[value % 91] + out
        value //= 91
    return out


def compressed(lat, lon, symbol, course, speed):
    y = int(round(380926 * (90 - lat)))
    x = int(round(190463 * (180 + lon)))
    cs = "  " if speed == 0 else B91[course // 4] + B91[min(int(round(speed ** 0.5 * 4)), 90)]
    return symbol[0] + base91(y, 4) + base91(x, 4) + symbol[1] + cs + ("G" if speed else "!")


def mic_e(lat, lon, symbol, course, speed):
    """Destination field and information field of a Mic-E report (message 'En route')."""
    lat_digits = "%02d%04d" % (int(abs(lat)), int(round((abs(lat) - int(abs(lat))) * 6000)))
    lon_abs = abs(lon)
    deg = int(lon_abs)
    minutes = (lon_abs - deg) * 60
    offset = not 10 <= deg <= 99
    dest = ""
    for i, digit in enumerate(lat_digits):
        d = int(digit)
        custom = i < 3  # message bits A, B, C set: message "En route"
        north = i == 3 and lat >= 0
        lon_offset = i == 4 and offset
        west = i == 5 and lon < 0
        dest += chr(ord("P") + d) if (custom or north or lon_offset or west) else digit
    # Degrees as the form counts them: 10-99 plain, the others with the offset flag.
    if 10 <= deg <= 99:
        d = deg + 28
    elif 100 <= deg <= 109:
        d = deg + 8
    elif deg >= 110:
        d = deg - 100 + 28
    else:
        d = deg + 118
    m = int(minutes)
    h = int(round((minutes - m) * 100)) % 100
    m_byte = m + 28 if m >= 10 else m + 88
    sp = int(speed)
    info = "`" + chr(d) + chr(m_byte) + chr(h + 28)
    info += chr(sp // 10 + 28) + chr((sp % 10) * 10 + course // 100 + 28) + chr(course % 100 + 28)
    info += symbol[1] + symbol[0]
    return dest, info


def nmea_checksum(body):
    c = 0
    for ch in body:
        c ^= ord(ch)
    return "%02X" % c


class Station:
    def __init__(self, rng):
        self.call = call_sign(rng)
        if rng.random() < 0.4:
            self.call += "-" + str(rng.choice([1, 2, 5, 7, 9, 10, 12, 14, 15]))
        self.lat = CENTRE_LAT + rng.uniform(-1.3, 1.3)
        self.lon = CENTRE_LON + rng.uniform(-1.6, 1.6)
        self.mobile = rng.random() < 0.35
        self.symbol = rng.choice(SYMBOLS)
        if self.mobile:
            self.symbol = rng.choice(["/>", "/k", "/v", "/j", "/u", "/["])
        self.course = rng.randint(1, 360)
        self.speed = rng.randint(5, 70) if self.mobile else 0
        self.comment = rng.choice(COMMENTS)
        self.tocall = rng.choice(TOCALLS)
        self.path = rng.choice(PATHS)
        self.form = rng.choice(["plain", "messaging", "timed", "compressed", "mic-e", "mic-e"])
        self.weather = self.symbol == "/_"
        self.message_number = rng.randint(1, 900)
        self.sequence = rng.randint(0, 900)

    def move(self, rng):
        if self.mobile:
            self.lat += rng.uniform(-0.01, 0.01)
            self.lon += rng.uniform(-0.01, 0.01)
            self.course = (self.course + rng.randint(-20, 20)) % 360 + 1
            self.speed = max(1, min(90, self.speed + rng.randint(-5, 5)))


class Clock:
    """Day 15, starting at 12:00 local, advancing a little with every line."""

    def __init__(self):
        self.seconds = 12 * 3600

    def tick(self, rng):
        self.seconds = (self.seconds + rng.choice([0, 0, 1, 1, 2])) % 86400

    def dhm(self):
        s = self.seconds
        return "15%02d%02d" % (s // 3600, s // 60 % 60)

    def hms(self):
        s = self.seconds
        return "%02d%02d%02d" % (s // 3600, s // 60 % 60, s % 60)


def header(st, dest=None, path=None):
    dest = dest or st.tocall
    path = st.path if path is None else path
    return st.call + ">" + dest + ("," + path if path else "")


def weather_text(rng):
    return "%03d/%03dg%03dt%03dr%03dp%03dP%03dh%02db%05d" % (
        rng.randint(0, 359), rng.randint(0, 20), rng.randint(0, 35), rng.randint(20, 95),
        rng.randint(0, 10), rng.randint(0, 30), rng.randint(0, 40), rng.randint(10, 99),
        rng.randint(9900, 10300))


def position_line(st, clock, rng):
    sym = st.symbol
    pos = lat_text(st.lat) + sym[0] + lon_text(st.lon) + sym[1]
    cse = "%03d/%03d" % (st.course % 360 or 360, st.speed) if st.mobile else ""
    alt = "/A=%06d" % rng.randint(4800, 9000) if st.mobile and rng.random() < 0.5 else ""
    if st.weather:
        return header(st) + ":@" + clock.dhm() + "z" + lat_text(st.lat) + "/" + lon_text(st.lon) + "_" + weather_text(rng)
    if st.form == "plain":
        phg = "PHG%d%d%d%d" % (rng.randint(1, 9), rng.randint(1, 9), rng.randint(1, 9), rng.randint(0, 8))
        return header(st) + ":!" + pos + (cse or phg) + alt + "/" + st.comment
    if st.form == "messaging":
        return header(st) + ":=" + pos + cse + alt + st.comment
    if st.form == "timed":
        if rng.random() < 0.5:
            return header(st) + ":@" + clock.dhm() + "z" + pos + cse + alt + st.comment
        return header(st) + ":/" + clock.hms() + "h" + pos + cse + alt + st.comment
    if st.form == "compressed":
        lead = rng.choice(["!", "=", "@" + clock.dhm() + "z"])
        return header(st) + ":" + lead + compressed(st.lat, st.lon, sym, st.course % 360, st.speed) + st.comment
    dest, info = mic_e(st.lat, st.lon, sym, st.course % 360, st.speed)
    return header(st, dest) + ":" + info + rng.choice(["", ">", "]", "`"]) + st.comment


def other_line(st, stations, clock, rng):
    kind = rng.choices(
        ["status", "message", "ack", "bulletin", "object", "item", "weather", "telemetry",
         "capabilities", "third-party", "nmea", "query"],
        weights=[16, 12, 6, 3, 12, 3, 10, 8, 2, 8, 4, 2])[0]
    if kind == "status":
        text = rng.choice(STATUS)
        return header(st) + ":>" + (clock.dhm() + "z" if rng.random() < 0.3 else "") + text
    if kind in ("message", "ack"):
        to = rng.choice(stations).call.ljust(9)
        st.message_number = st.message_number % 999 + 1
        body = rng.choice(TEXTS) + "{%03d" % st.message_number if kind == "message" else "ack%03d" % rng.randint(1, 999)
        return header(st) + "::" + to + ":" + body
    if kind == "bulletin":
        return header(st) + "::BLN%d     :%s" % (rng.randint(1, 4), rng.choice(STATUS))
    if kind == "object":
        name = rng.choice(OBJECTS).ljust(9)
        live = "*" if rng.random() < 0.9 else "_"
        lat, lon = st.lat + rng.uniform(-0.1, 0.1), st.lon + rng.uniform(-0.1, 0.1)
        return header(st) + ":;" + name + live + clock.dhm() + "z" + lat_text(lat) + "/" + lon_text(lon) + rng.choice("!-'Ahr") + rng.choice(COMMENTS)
    if kind == "item":
        name = rng.choice(OBJECTS)[:6]
        lat, lon = st.lat + rng.uniform(-0.1, 0.1), st.lon + rng.uniform(-0.1, 0.1)
        return header(st) + ":)" + name + "!" + lat_text(lat) + "/" + lon_text(lon) + "\\" + rng.choice(COMMENTS)
    if kind == "weather":
        s = clock.seconds
        return header(st) + ":_01%02d%02d%02dc" % (15, s // 3600, s // 60 % 60) + weather_text(rng)[:7].replace("/", "s") + "g005t077r000p000P000h50b09900"
    if kind == "telemetry":
        st.sequence = (st.sequence + 1) % 1000
        values = ",".join("%03d" % rng.randint(0, 255) for _ in range(5))
        bits = "".join(rng.choice("01") for _ in range(8))
        return header(st) + ":T#%03d,%s,%s" % (st.sequence, values, bits)
    if kind == "capabilities":
        return header(st) + ":<IGATE,MSG_CNT=%d,LOC_CNT=%d" % (rng.randint(0, 50), rng.randint(0, 200))
    if kind == "third-party":
        other = rng.choice(stations)
        inner = other.call + ">" + other.tocall + ",TCPIP," + st.call + "*:=" + lat_text(other.lat) + other.symbol[0] + lon_text(other.lon) + other.symbol[1] + "via the internet"
        return header(st) + ":}" + inner
    if kind == "nmea":
        lat, lon = abs(st.lat), abs(st.lon)
        body = "GPRMC,%s,A,%02d%07.4f,N,%03d%07.4f,W,%05.1f,%05.1f,150126,,,A" % (
            clock.hms(), int(lat), (lat - int(lat)) * 60, int(lon), (lon - int(lon)) * 60,
            st.speed * 0.87, st.course % 360)
        return header(st, "GPS") + ":$" + body + "*" + nmea_checksum(body)
    return header(st) + ":?APRS?"


def digipeated(line, rng):
    """A recent packet as heard again through a digipeater: the path marks who repeated it."""
    head, info = line.split(":", 1)
    parts = head.split(",")
    digi = rng.choice(DIGIS)
    if len(parts) > 1 and parts[1].startswith("WIDE"):
        parts[1] = digi + "*," + parts[1].split("-")[0]
    else:
        parts.insert(1, digi + "*")
    return ",".join(parts) + ":" + info


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--lines", type=int, default=3000)
    ap.add_argument("--stations", type=int, default=0, help="default: lines / 40, 60 to 400")
    ap.add_argument("--seed", type=int, default=2026)
    ap.add_argument("out", nargs="?")
    args = ap.parse_args()
    rng = random.Random(args.seed)
    count = args.stations or max(60, min(400, args.lines // 40))
    stations = [Station(rng) for _ in range(count)]
    clock = Clock()
    recent = []
    out = open(args.out, "w", newline="\n") if args.out else sys.stdout
    for _ in range(args.lines):
        clock.tick(rng)
        if recent and rng.random() < 0.25:
            line = digipeated(rng.choice(recent[-20:]), rng)
        else:
            st = rng.choice(stations)
            if rng.random() < 0.55:
                st.move(rng)
                line = position_line(st, clock, rng)
            else:
                line = other_line(st, stations, clock, rng)
            recent.append(line)
            del recent[:-40]
        out.write(line + "\n")
    if out is not sys.stdout:
        out.close()


if __name__ == "__main__":
    main()
