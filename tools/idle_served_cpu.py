#!/usr/bin/python3
"""Measures how much CPU a served station burns while it idles with browser pages open: starts
`vexa --headless --serve 127.0.0.1:0` on a fresh station directory (tools/idle-station.cfg, no
TNC), opens the page in headless Chromium (driven as tests/e2e/served_screen_test.py drives it),
lets it settle, and reads the program's CPU time from /proc over a quiet spell.

  tools/idle_served_cpu.py [--binary PATH] [--pages N] [--spell S]

Prints "idle CPU with N page(s) open: P % of one core"; exits 1 at 0.5 % or more.
"""

import argparse
import os
import shutil
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import served_screen_test as served  # noqa: E402

LIMIT = 0.5  # % of one core


def cpu_ticks(pid):
    """utime + stime of the process, in clock ticks (fields 14 and 15; the name may hold spaces)."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.environ.get("VEXA", os.path.join(ROOT, "build", "vexa")))
    parser.add_argument("--pages", type=int, default=1)
    parser.add_argument("--spell", type=float, default=20, help="seconds measured")
    args = parser.parse_args()
    chromium = served.find_chromium()
    if args.pages and not chromium:
        print("idle_served_cpu: no chromium on PATH", file=sys.stderr)
        return 2
    served.VEXA = os.path.abspath(args.binary)
    directory = served.station_directory()
    station = served.Station(directory)
    browser = served.Browser(chromium) if args.pages else None
    try:
        if not station.url:
            print("idle_served_cpu: the station did not serve:", *station.lines, sep="\n", file=sys.stderr)
            return 2
        for _ in range(args.pages):
            browser.open_page(station.url)
        time.sleep(3)  # start-up and the first frames
        before = cpu_ticks(station.process.pid)
        time.sleep(args.spell)
        after = cpu_ticks(station.process.pid)
    finally:
        if browser:
            browser.close()
        station.stop()
        shutil.rmtree(directory, ignore_errors=True)
    percent = 100 * (after - before) / os.sysconf("SC_CLK_TCK") / args.spell
    print(f"idle CPU with {args.pages} page(s) open: {percent:.2f} % of one core")
    return 0 if percent < LIMIT else 1


if __name__ == "__main__":
    sys.exit(main())
