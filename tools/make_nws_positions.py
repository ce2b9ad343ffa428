#!/usr/bin/python3
"""Writes data/nws/NWSposns.dat, the NWS observation sites of the United States, from the station
list of Debian's weather-util-data package (NOAA and NWS public-domain data).

    sudo apt-get install weather-util-data      # only needed while generating
    tools/make_nws_positions.py [STATIONS.gz] [OUT]

One site a line, CR LF: columns 1-5 the site identifier, 8-11 the latitude DDMM (north), 13-17 the
longitude DDDMM (west), 20 on the site's name. Only sites north of the equator and west of
Greenwich are kept, since the file carries no hemisphere letters.
"""
import configparser
import gzip
import math
import os
import sys
import unicodedata

DEFAULT_STATIONS = "/usr/share/weather-util/stations.gz"
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.join(HERE, "..", "data", "nws", "NWSposns.dat")
US_SUFFIXES = (", United States of America", ", United States", ", US")
# Short forms, so that "_NWS in " and the name fit the 80 columns of a station record.
SHORT_FORMS = [("International", "Intl"), ("Municipal", "Muni"), ("Regional", "Rgnl"),
               ("Airport", "Arpt"), ("Air Force Base", "AFB"), ("Naval Air Station", "NAS"),
               ("Memorial", "Mem"), ("County", "Co"), ("Field", "Fld"), ("Executive", "Exec"),
               ("Airfield", "Afld"), ("Army Air Field", "AAF"), ("National", "Natl")]


def ascii_text(text):
    return unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode("ascii")


def degrees_minutes(radians, width):
    value = abs(math.degrees(radians))
    degrees = int(value)
    minutes = int(round((value - degrees) * 60))
    if minutes == 60:
        degrees, minutes = degrees + 1, 0
    return "%0*d%02d" % (width - 2, degrees, minutes)


def sites(stations_path):
    parser = configparser.ConfigParser(interpolation=None)
    with gzip.open(stations_path, "rt", encoding="utf-8") as f:
        parser.read_file(f)
    for ident in parser.sections():
        entry = parser[ident]
        description = entry.get("description", "")
        location = entry.get("location", "None")
        suffix = next((s for s in US_SUFFIXES if description.endswith(s)), None)
        if suffix is None or location == "None" or description.startswith("unknown station"):
            continue
        lat, lon = (float(v) for v in location.strip("()").split(","))
        if lat <= 0 or lon >= 0:
            continue  # no hemisphere letters in the file: north and west only
        name = ascii_text(description[: -len(suffix)])
        for long_form, short_form in SHORT_FORMS:
            name = name.replace(long_form, short_form)
        yield ident.upper(), degrees_minutes(lat, 4), degrees_minutes(lon, 5), name


def main():
    stations = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_STATIONS
    out = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUT
    lines = ["%-5s  %s %s  %s" % site for site in sorted(sites(stations))]
    with open(out, "w", newline="\r\n", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
    print("%d sites written to %s" % (len(lines), os.path.normpath(out)))


if __name__ == "__main__":
    main()
