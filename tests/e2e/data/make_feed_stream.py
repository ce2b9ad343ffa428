#!/usr/bin/env python3
"""Writes feed_stream.txt: a stretch of the internet feed as its servers deliver it, lines of the
TNC-2 form with the servers' path additions (qAR/qAS/qAC and the gating station, TCPIP*), from 30
invented stations around the world: plain and time-stamped positions, weather positions, statuses,
objects (90 names, more than the position list holds) and messages between other stations, with
the servers' keepalive comments among them. Every packet line is one the station counts in its
heard log. Deterministic: run it again to get the same file."""

import os
import random

rng = random.Random(23)


def plain_lat(lat):
    t = int(round(abs(lat) * 6000))
    return "%02d%02d.%02d%s" % (t // 6000, (t % 6000) // 100, t % 100, "N" if lat >= 0 else "S")


def plain_lon(lon):
    t = int(round(abs(lon) * 6000))
    return "%03d%02d.%02d%s" % (t // 6000, (t % 6000) // 100, t % 100, "E" if lon >= 0 else "W")


def call(i):
    prefix = rng.choice(["K", "N", "W", "KB", "VK", "DL", "G", "JA", "PY", "ZS", "VE", "F"])
    return "%s%d%s" % (prefix, i % 10, "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(3)))


DESTINATIONS = ["APDW16", "APN391", "APVX10", "APZVX1", "APOT30", "APMI06", "APK102"]
SYMBOLS = ["/-", "/>", "/k", "/_", "\\#", "/r", "/y", "/u", "/["]
IGATES = ["K1IG", "DL0IG-10", "VK2IG", "JA1IG-1", "W5IG", "G0IG"]
SERVERS = ["T2TEST", "T2NORTH", "T2SOUTH"]


class Station:
    def __init__(self, i):
        self.call = call(i) + rng.choice(["", "-9", "-7", "-15", "-10", "-1"])
        self.lat = rng.uniform(-60, 65)
        self.lon = rng.uniform(-179, 179)
        self.dest = rng.choice(DESTINATIONS)
        self.symbol = rng.choice(SYMBOLS)
        self.gated = rng.random() < 0.7  # heard on a radio and gated; else on the internet itself

    def path(self):
        if not self.gated:
            return "TCPIP*,qAC," + rng.choice(SERVERS)
        radio = rng.choice(["WIDE1-1,WIDE2-1", "WIDE2-1", "RELAY*,WIDE2-1", "WIDE1*,WIDE2-1", ""])
        tail = "qAR," + rng.choice(IGATES)
        return (radio + "," if radio else "") + tail

    def position(self):
        return plain_lat(self.lat) + self.symbol[0] + plain_lon(self.lon) + self.symbol[1]


stations = [Station(i) for i in range(30)]
objects = ["OBJ%02d" % n for n in range(90)]
lines = []
minute = 0
for n in range(600):
    if n % 150 == 0:
        lines.append("# vexatest 1.0 15 Jan 2026 12:%02d:00 GMT T2TEST 127.0.0.1:14580" % (n // 150))
    s = rng.choice(stations)
    s.lat += rng.uniform(-0.01, 0.01)
    s.lon += rng.uniform(-0.01, 0.01)
    stamp = "15%02d%02dz" % (12 + minute // 60, minute % 60)
    minute = (minute + 1) % 600
    kind = rng.random()
    if kind < 0.30:
        info = rng.choice("!=") + s.position() + rng.choice(["", "PHG5130/", "/A=001234 "]) + "on the air"
    elif kind < 0.50:
        info = "@" + stamp + s.position() + "%03d/%03d" % (rng.randrange(1, 360), rng.randrange(0, 90)) + "moving"
    elif kind < 0.60:
        info = ("!" + plain_lat(s.lat) + "/" + plain_lon(s.lon) + "_" +
                "%03d/%03dg%03dt%03dr000p000P000h%02db%05d" % (rng.randrange(0, 360), rng.randrange(0, 30),
                                                            rng.randrange(0, 40), rng.randrange(0, 100),
                                                            rng.randrange(10, 99), rng.randrange(9800, 10300)))
    elif kind < 0.75:
        info = ">" + rng.choice(["QRV 146.520", "Net tonight 2000", "Testing", "On the road", "Home"])
    elif kind < 0.92:
        name = rng.choice(objects)
        lat, lon = s.lat + rng.uniform(-0.5, 0.5), s.lon + rng.uniform(-0.5, 0.5)
        info = ";" + name.ljust(9) + "*" + stamp + plain_lat(lat) + "/" + plain_lon(lon) + "EEvent"
    else:
        other = rng.choice([t for t in stations if t is not s])
        info = ":" + other.call.ljust(9) + ":See you at the meeting{" + str(rng.randrange(1, 99))
    lines.append("%s>%s,%s:%s" % (s.call, s.dest, s.path(), info))

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "feed_stream.txt"), "w", newline="") as out:
    for line in lines:
        out.write(line + "\r\n")
