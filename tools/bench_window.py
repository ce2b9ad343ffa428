#!/usr/bin/env python3
"""Measurements of the real window for tools/bench.sh; run it under an X server (xvfb-run).

    bench_window.py startup VEXA RUNS
        start-up to the first frame: the program is started RUNS times in a station directory
        with the idle test configuration (no TNC, the default maps copied by a run before the
        measured ones) and names its first frame (VEXA_REPORT_FIRST_FRAME); prints the fastest
        and the median in milliseconds.
    bench_window.py tcp VEXA TRAFFIC RATE SECONDS
        CPU of the demo station whose TNC is a TCP server here sending the lines of TRAFFIC at
        RATE lines per second; after 5 s of settling, the program's CPU time over SECONDS as a
        percentage of one core, and its peak memory (VmHWM).
"""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def peak_memory(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return line.split(":", 1)[1].strip()
    return "?"


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def first_frame(vexa, station):
    """Seconds from starting the program to its first frame."""
    env = dict(os.environ, VEXA_REPORT_FIRST_FRAME="1")
    start = time.monotonic()
    process = subprocess.Popen([vexa, "--dir", station], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    shown = None
    for line in process.stderr:
        if "first frame at" in line:
            shown = float(line.split("first frame at", 1)[1].split()[0])
            break
    stop(process)
    if shown is None:
        sys.exit("bench_window: the program showed no frame")
    return shown - start


def startup(vexa, runs):
    station = tempfile.mkdtemp(prefix="vexa-bench-")
    try:
        shutil.copy(os.path.join(ROOT, "tools", "idle-station.cfg"), os.path.join(station, "CFIG62.VEX"))
        first_frame(vexa, station)  # the first run copies the default maps
        times = sorted(first_frame(vexa, station) for _ in range(runs))
        print("startup_ms %.1f %.1f" % (times[0] * 1000, times[len(times) // 2] * 1000))
    finally:
        shutil.rmtree(station, ignore_errors=True)


def tcp(vexa, traffic, rate, seconds):
    with open(traffic, encoding="latin-1") as f:
        lines = [line.rstrip("\r\n") for line in f if line.strip()]
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(1)
    port = server.getsockname()[1]
    done = threading.Event()

    def drain(connection):
        # What the program sends (its TNC commands) is read and let go.
        try:
            while connection.recv(4096):
                pass
        except OSError:
            pass

    def feed():
        connection, _ = server.accept()
        threading.Thread(target=drain, args=(connection,), daemon=True).start()
        start = time.monotonic()
        sent = 0
        try:
            while not done.is_set():
                delay = start + sent / rate - time.monotonic()
                if delay > 0:
                    time.sleep(delay)
                connection.sendall((lines[sent % len(lines)] + "\r\n").encode("latin-1"))
                sent += 1
        except OSError:
            pass
        connection.close()

    threading.Thread(target=feed, daemon=True).start()
    station = tempfile.mkdtemp(prefix="vexa-bench-")
    try:
        # The demo station as it stands after its first start: with the default maps in place.
        shutil.copytree(os.path.join(ROOT, "data", "demo"), station, dirs_exist_ok=True)
        shutil.copytree(os.path.join(ROOT, "data", "maps"), station, dirs_exist_ok=True)
        process = subprocess.Popen([vexa, "--dir", station, "--tnc", "tcp:127.0.0.1:%d" % port],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(5)
        before = cpu_seconds(process.pid)
        time.sleep(seconds)
        used = cpu_seconds(process.pid) - before
        memory = peak_memory(process.pid)
        stop(process)
        done.set()
        print("tcp_cpu_percent %.2f" % (100 * used / seconds))
        print("tcp_peak_memory %s" % memory)
    finally:
        shutil.rmtree(station, ignore_errors=True)


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "startup":
        startup(sys.argv[2], int(sys.argv[3]))
    elif len(sys.argv) >= 6 and sys.argv[1] == "tcp":
        tcp(sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
