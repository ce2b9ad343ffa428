#!/usr/bin/env python3
"""Writes todays_traffic.txt: an afternoon of monitor lines as a TNC prints them on a busy channel
today (central New Mexico): Mic-E radios, compressed trackers, fixed stations and digipeaters with
overlays, time-stamped reports (zulu, local, hours-minutes-seconds), weather stations, objects,
items, statuses, messages, telemetry, digipeated repeats and a few lines cut short. The encoders here are written
independently of the program's decoders. Deterministic: run it again to get the same file."""

import math
import os
import random

rng = random.Random(21)

# ---- encoders ----


def base91(value, digits):
    out = ""
    for _ in range(digits):
        out = chr(33 + value % 91) + out
        value //= 91
    return out


def hundredths(degrees):
    """Degrees as whole degrees and hundredths of minutes."""
    t = int(round(abs(degrees) * 6000))
    return t // 6000, t % 6000


def plain_lat(lat):
    deg, rem = hundredths(lat)
    return "%02d%02d.%02d%s" % (deg, rem // 100, rem % 100, "N" if lat >= 0 else "S")


def plain_lon(lon):
    deg, rem = hundredths(lon)
    return "%03d%02d.%02d%s" % (deg, rem // 100, rem % 100, "E" if lon >= 0 else "W")


def plain_pos(lat, lon, table, symbol):
    return plain_lat(lat) + table + plain_lon(lon) + symbol


def compressed(lat, lon, table, symbol, course=None, speed=None, altitude=None, gps_type=0x3A):
    """lon east positive; course/speed knots, or altitude feet (GGA), or nothing."""
    y = int(round(380926 * (90 - lat)))
    x = int(round(190463 * (180 + lon)))
    text = table + base91(y, 4) + base91(x, 4) + symbol
    if altitude is not None:
        cs = int(round(math.log(altitude) / math.log(1.002)))
        text += chr(33 + cs // 91) + chr(33 + cs % 91) + chr(33 + 0x32)
    elif course is not None:
        s = int(round(math.log(speed + 1) / math.log(1.08)))
        text += chr(33 + course // 4) + chr(33 + s) + chr(33 + gps_type)
    else:
        text += " sT"
    return text


MESSAGES = {"Off Duty": "111", "En Route": "110", "In Service": "101", "Returning": "100",
            "Committed": "011", "Special": "010", "Priority": "001", "Emergency": "000"}


def mic_e(lat, lon, speed, course, symbol, table, message="Off Duty", kind="]", altitude_m=None,
          comment="", suffix=""):
    """Returns (destination, information field); lon east positive."""
    north, west = lat >= 0, lon < 0
    deg, rem = hundredths(lat)
    digits = "%02d%04d" % (deg, rem)
    bits = MESSAGES[message]
    londeg, rem = hundredths(lon)
    mm, hh = rem // 100, rem % 100
    offset = londeg < 10 or londeg >= 100
    dest = ""
    for i, d in enumerate(digits):
        d = int(d)
        one = (i < 3 and bits[i] == "1") or (i == 3 and north) or (i == 4 and offset) or (i == 5 and west)
        dest += chr((ord("P") if one else ord("0")) + d)
    if londeg < 10:
        b1 = londeg + 118
    elif londeg < 100:
        b1 = londeg + 28
    elif londeg < 110:
        b1 = londeg + 8
    else:
        b1 = londeg - 72
    b2 = mm + 88 if mm < 10 else mm + 28
    b3 = hh + 28
    sp = speed // 10
    b4 = sp + 108 if sp < 20 else sp + 28
    b5 = (speed % 10) * 10 + course // 100 + 4 + 28
    b6 = course % 100 + 28
    info = "`" + "".join(chr(b) for b in (b1, b2, b3, b4, b5, b6)) + symbol + table
    if kind:
        info += kind
    if altitude_m is not None:
        info += base91(int(altitude_m) + 10000, 3) + "}"
    info += comment + suffix
    return dest, info


# ---- the stations ----

CENTRE = (35.08, -106.65)


def near(spread=0.6):
    return (CENTRE[0] + rng.uniform(-spread, spread), CENTRE[1] + rng.uniform(-spread * 1.2, spread * 1.2))


def call():
    prefix = rng.choice(["K", "N", "W", "KB", "KC", "KD", "KE", "KF", "AB", "AD", "AE", "WA", "WB", "N"])
    return prefix + str(rng.choice([5, 5, 5, 0, 7, 6])) + "".join(
        rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(rng.choice([2, 3, 3])))


DIGIS = ["SANDIA", "CAPILA", "KD5DIG-1", "LADERA", "MANZNO", "W5ABQ-3", "ACOMA", "TAOS"]


def path(digipeated=True):
    choice = rng.random()
    if not digipeated:
        return rng.choice(["WIDE1-1,WIDE2-1", "WIDE2-2", "WIDE1-1,WIDE2-2", "WIDE2-1"])
    d1 = rng.choice(DIGIS)
    if choice < 0.4:
        return d1 + "*,WIDE2-1"
    if choice < 0.7:
        return d1 + ",WIDE1*,WIDE2-1"
    d2 = rng.choice([d for d in DIGIS if d != d1])
    return d1 + "," + d2 + "*,WIDE2"


lines = []
stations = []


class Mobile:
    def __init__(self, radio):
        self.call = call() + "-" + str(rng.choice([7, 9, 9, 9, 5, 8, 14, 15]))
        self.lat, self.lon = near()
        self.radio = radio
        self.course = rng.randrange(0, 360)
        self.speed = rng.choice([0, 0, 3, 17, 34, 41, 52, 63, 66, 71])
        self.symbol = rng.choice([">", ">", ">", "j", "k", "v", "[", "u", "b", "<"])
        self.message = rng.choice(["En Route", "In Service", "Off Duty", "Off Duty", "Returning",
                                   "Committed", "Special", "Priority"])
        self.comment = rng.choice(["", "", "146.520MHz", "Monitoring 146.52", "QRV 147.18",
                                   "On I-25", "Heading home", "Ken in the truck", "SKYWARN spotter"])

    def move(self):
        self.course = (self.course + rng.randrange(-20, 21)) % 360
        if self.speed:
            self.lat += math.cos(math.radians(self.course)) * self.speed / 3600
            self.lon += math.sin(math.radians(self.course)) * self.speed / 3600

    def packet(self):
        self.move()
        alt = rng.choice([None, 1520, 1610, 1750, 2100])
        if self.radio == "kenwood-d710":
            dest, info = mic_e(self.lat, self.lon, self.speed, self.course, self.symbol, "/",
                               self.message, "]", alt, self.comment, "=")
        elif self.radio == "kenwood-d72":
            dest, info = mic_e(self.lat, self.lon, self.speed, self.course, self.symbol, "/",
                               self.message, ">", alt, self.comment, "=")
        elif self.radio == "yaesu":
            dest, info = mic_e(self.lat, self.lon, self.speed, self.course, self.symbol, "/",
                               self.message, "`", alt, self.comment, rng.choice(["_%", "_(", "_)", "_\""]))
        elif self.radio == "byonics":
            dest, info = mic_e(self.lat, self.lon, self.speed, self.course, self.symbol, "/",
                               "En Route", "'", None, "", "|3")
        elif self.radio == "tracker":
            dest = rng.choice(["APOT21", "APTT4", "APLRT1", "APDW16"])
            block = compressed(self.lat, self.lon, "/", self.symbol, self.course, max(self.speed, 0))
            info = rng.choice(["!", "=", "!"]) + block + self.comment
        elif self.radio == "tracker-alt":
            dest = rng.choice(["APOT21", "APLRT1"])
            block = compressed(self.lat, self.lon, "/", "O" if rng.random() < 0.3 else self.symbol,
                               altitude=rng.choice([5100, 5600, 6200, 8900]))
            info = "!" + block + self.comment
        elif self.radio == "stamped":
            dest = rng.choice(["APDW16", "APX219", "APK102", "APY400"])
            stamp = "%02d%02d%02dz" % (15, rng.randrange(18, 21), rng.randrange(60))
            if rng.random() < 0.4:
                stamp = "%02d%02d%02dh" % (rng.randrange(18, 21), rng.randrange(60), rng.randrange(60))
            kind = rng.choice(["@", "/"])
            if rng.random() < 0.5:
                pos = compressed(self.lat, self.lon, "/", self.symbol, self.course, self.speed)
                info = kind + stamp + pos + self.comment
            else:
                pos = plain_pos(self.lat, self.lon, "/", self.symbol)
                info = kind + stamp + pos + "%03d/%03d" % (self.course or 360, self.speed) + self.comment
        else:
            raise ValueError(self.radio)
        return self.call, dest, info


class Fixed:
    def __init__(self, kind):
        self.call = call() + rng.choice(["", "", "-1", "-2", "-10", "-13"])
        self.lat, self.lon = near(0.9)
        self.kind = kind

    def packet(self):
        pos_plain = lambda table, symbol: plain_pos(self.lat, self.lon, table, symbol)
        if self.kind == "digi":
            dest = rng.choice(["APN391", "APNU3B", "APDW17", "APBPQ1"])
            overlay = rng.choice(["1", "S", "W", "/", "\\"])
            symbol = "#" if overlay != "/" else "#"
            info = "!" + pos_plain(overlay, symbol) + "PHG%d%d%d%d" % (
                rng.randrange(2, 8), rng.randrange(2, 9), rng.randrange(2, 8), rng.randrange(0, 9)) + \
                rng.choice(["/W1 digi", "/Fill-in digi", "/SANDIA CREST", " Digi & iGate"])
        elif self.kind == "home":
            dest = rng.choice(["APX219", "APWW11", "APU25N", "APDW16", "APRS", "APAGW", "APZMDR"])
            kind = rng.choice(["=", "=", "!"])
            info = kind + pos_plain("/", rng.choice(["-", "-", "y", "&"])) + rng.choice(
                ["Home QTH", "PHG2360/Ken", "ABQ ", "/A=005312 shack", "Monitoring 146.52 & 144.39", ""])
        elif self.kind == "home-compressed":
            dest = rng.choice(["APWW11", "APDW16"])
            info = rng.choice(["=", "!"]) + compressed(self.lat, self.lon, "/", "-") + rng.choice(
                ["Home QTH", "Windows station", ""])
        elif self.kind == "vague":
            dest = "APRS"
            lat, lon = plain_lat(self.lat), plain_lon(self.lon)
            lat = lat[:5] + "  " + lat[7]
            lon = lon[:6] + "  " + lon[8]
            info = "=" + lat + "/" + lon + "-" + "Approx location"
        elif self.kind == "weather":
            dest = rng.choice(["APRS", "APN391", "APX219", "APDW16"])
            stamp = "15%02d%02dz" % (rng.randrange(18, 21), rng.randrange(60))
            wx = "%03d/%03dg%03dt%03dr000p000P000h%02db%05d" % (
                rng.randrange(0, 360), rng.randrange(0, 20), rng.randrange(0, 30), rng.randrange(60, 95),
                rng.randrange(10, 60), rng.randrange(10050, 10200))
            if rng.random() < 0.3:
                info = "@" + stamp + compressed(self.lat, self.lon, "/", "_", rng.randrange(0, 90) * 4,
                                                rng.randrange(0, 20)) + wx[7:]
            else:
                info = "@" + stamp + pos_plain("/", "_") + wx
        else:
            raise ValueError(self.kind)
        return self.call, dest, info


class ObjectSender:
    def __init__(self):
        self.call = call()
        self.objects = []
        for name, symbol, table, text in [
            ("146.94-NM", "r", "/", "T100 R50m Sandia"), ("SKYWARN", "W", "\\", "Net 2000 146.94"),
            ("FIELD-DAY", "o", "\\", "Club field day"), ("BALLOON", "O", "/", "Launch 1700z"),
            ("147.18+", "r", "/", "T67 ABQ"), ("EOC", "E", "\\", "County EOC open"),
            ("HAIL", "9", "\\", "Hail 1in"), ("AID-1", "+", "/", "First aid"),
            ("WATER", "w", "\\", "Water stop")]:
            lat, lon = near(0.5)
            self.objects.append([name, symbol, table, text, lat, lon])

    def packet(self):
        name, symbol, table, text, lat, lon = rng.choice(self.objects)
        dest = rng.choice(["APX219", "APWW11", "APDW16", "APU25N"])
        r = rng.random()
        if r < 0.15 and len(name) <= 9:
            # an item: no time stamp
            body = (compressed(lat, lon, table, symbol) if rng.random() < 0.4
                    else plain_pos(lat, lon, table, symbol))
            return self.call, dest, ")" + name + ("_" if rng.random() < 0.1 else "!") + body + text
        stamp = "15%02d%02dz" % (rng.randrange(18, 21), rng.randrange(60))
        if rng.random() < 0.2:
            stamp = "%02d%02d%02dh" % (rng.randrange(18, 21), rng.randrange(60), rng.randrange(60))
        body = (compressed(lat, lon, table, symbol) if rng.random() < 0.35
                else plain_pos(lat, lon, table, symbol))
        mark = "_" if rng.random() < 0.05 else "*"
        return self.call, dest, ";" + name.ljust(9) + mark + stamp + body + text


for radio, n in [("kenwood-d710", 6), ("kenwood-d72", 4), ("yaesu", 6), ("byonics", 2), ("tracker", 6),
                 ("tracker-alt", 2), ("stamped", 5)]:
    stations += [Mobile(radio) for _ in range(n)]
for kind, n in [("digi", 6), ("home", 8), ("home-compressed", 3), ("vague", 1), ("weather", 4)]:
    stations += [Fixed(kind) for _ in range(n)]
stations += [ObjectSender() for _ in range(2)]

STATUS = [">Net tonight 2000 local on 146.94", ">Monitoring 146.52", ">At the club meeting",
          ">direwolf 1.6, 9600 baud", ">Driving to Santa Fe"]
CHATTER = ["T#%03d,%03d,%03d,%03d,%03d,%03d,00000000", "_1520%02d%02dc220s004g005t077r000p000P000h50b10132",
           "<IGATE,MSG_CNT=12,LOC_CNT=40", ":%-9s:Good evening, see you on the net{%d",
           ":%-9s:ack%d", ":BLNA     :Net tonight 2000 local 146.94"]


def chatter(sender):
    form = rng.choice(CHATTER)
    if form.startswith("T#"):
        return form % tuple(rng.randrange(256) for _ in range(6))
    if form.startswith("_"):
        return form % (rng.randrange(18, 21), rng.randrange(60))
    if form.startswith(":%"):
        other = rng.choice(stations).call
        return form % (other, rng.randrange(1, 99))
    return form


# About 420 lines; now and then a packet is heard a second time through another digipeater.
while len(lines) < 420:
    if rng.random() < 0.2:
        station = rng.choice(stations)
        dest = rng.choice(["APDW16", "APX219", "APRS", "APWW11"])
        info = rng.choice(STATUS) if rng.random() < 0.5 else chatter(station)
        lines.append("%s>%s,%s:%s" % (station.call, dest, path(rng.random() < 0.7), info))
        continue
    station = rng.choice(stations)
    src, dest, info = station.packet()
    line = "%s>%s,%s:%s" % (src, dest, path(rng.random() < 0.7), info)
    lines.append(line)
    if rng.random() < 0.12:
        lines.append("%s>%s,%s:%s" % (src, dest, path(True), info))

# A few lines cut short by the line reader's time-out, as any recording has them.
for _ in range(3):
    at = rng.randrange(len(lines))
    line = lines[at]
    colon = line.index(":")
    lines.insert(at + 1, line[:colon + rng.randrange(3, 9)])

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "todays_traffic.txt"), "wb") as out:
    for line in lines:
        out.write(line.encode("latin-1") + b"\r\n")
