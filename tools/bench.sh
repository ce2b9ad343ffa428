#!/usr/bin/env bash
# Prints vexa's performance on this machine as one Markdown table (for the README): the
# dispatcher in lines per second (vexa --bench-dispatch on a made-up traffic file of today's
# forms, every destination accepted, on the map screen and on a screen without a list), a full
# map redraw (the Google Benchmark program tests/bench), start-up to the first frame, peak
# memory, the idle CPU of the real window with the demo running, and the CPU at 200 lines per
# second from a TNC over TCP. The window runs under a virtual X server. Needs a built tree, python3
# and xvfb; direwolf's decode_aprs, when installed, is timed on the same file for comparison.
#
#   tools/bench.sh [--build DIR] [--lines N] [--runs N] [--spell S]
#
# The dispatcher and the redraw count the best of RUNS runs (5), start-up the fastest and the
# median of RUNS; the CPU figures are measured over S seconds (60).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
lines=200000
runs=5
spell=60
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --lines) lines=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --spell) spell=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--lines N] [--runs N] [--spell S]" >&2; exit 2 ;;
  esac
done
vexa=$build/vexa
benchmarks=$build/tests/vexa_bench
for need in "$vexa" "$benchmarks"; do
  [ -x "$need" ] || { echo "bench: $need is not built" >&2; exit 2; }
done
load=$(cut -d' ' -f1 /proc/loadavg)  # the machine's load when the run began
work=$(mktemp -d /tmp/vexa_bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
say() { echo "bench: $*" >&2; }

# ---- the dispatcher ----
python3 "$root/tools/make_traffic.py" --lines "$lines" "$work/today.txt"
python3 "$root/tools/make_traffic.py" --lines "$lines" --stations 60 "$work/today60.txt"
stations=$(cut -d'>' -f1 "$work/today.txt" | sort -u | wc -l)

# The best lines per second of the runs, and the peak memory of the last.
dispatch() {
  local best=0 rate rss
  for _ in $(seq "$runs"); do
    out=$("$vexa" --bench-dispatch "$1" --screen "$2" --all-destinations) || { say "dispatch failed"; exit 1; }
    rate=$(awk '/^lines\/s/ {print $2}' <<<"$out")
    rss=$(awk '/^peak RSS kB/ {print $4}' <<<"$out")
    [ "$rate" -gt "$best" ] && best=$rate
  done
  echo "$best $rss"
}
say "dispatcher (${runs} runs each)"
read -r map_rate dispatch_rss < <(dispatch "$work/today.txt" MAP)
read -r other_rate _ < <(dispatch "$work/today.txt" OTHER)
read -r map60_rate _ < <(dispatch "$work/today60.txt" MAP)

peer=""
if command -v decode_aprs >/dev/null; then
  best=999
  for _ in $(seq "$runs"); do
    /usr/bin/time -o "$work/time" -f "%U %S" decode_aprs <"$work/today.txt" >/dev/null 2>&1
    t=$(awk '{print $1 + $2}' "$work/time")
    best=$(awk -v a="$t" -v b="$best" 'BEGIN { print (a < b ? a : b) }')
  done
  peer=$(awk -v n="$lines" -v t="$best" 'BEGIN { printf "%.0f", n / t }')
fi

# ---- a full map redraw ----
say "map redraw"
redraw=$("$benchmarks" --benchmark_filter='^BM_FullRedraw$' --benchmark_repetitions="$runs" \
           --benchmark_format=json 2>/dev/null |
         python3 -c 'import json, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
print("%.3f" % (min(b["real_time"] for b in runs) / {"ns": 1e6, "us": 1e3, "ms": 1}[runs[0]["time_unit"]]))')

# ---- the real window ----
say "window: start-up, idle with the demo, 200 lines/s over TCP (about $((spell * 2 + 30)) s)"
read -r _ startup_best startup_median < <(xvfb-run -a -s "-screen 0 1280x1024x24" \
  python3 "$root/tools/bench_window.py" startup "$vexa" "$runs")
idle=$(VEXA="$vexa" "$root/tools/idle_cpu.sh" --demo --spell "$spell" --limit 100 --rss)
idle_cpu=$(awk '/^idle CPU/ {print $3}' <<<"$idle")
idle_rss=$(awk '/^peak memory/ {print $3}' <<<"$idle")
tcp=$(xvfb-run -a -s "-screen 0 1280x1024x24" \
  python3 "$root/tools/bench_window.py" tcp "$vexa" "$root/tests/packets/data/traffic.txt" 200 "$spell")
tcp_cpu=$(awk '/^tcp_cpu_percent/ {print $2}' <<<"$tcp")
tcp_rss=$(awk '/^tcp_peak_memory/ {print $2}' <<<"$tcp")

# ---- the table ----
model=$(lscpu | awk -F: '/^Model name/ {gsub(/^ +/, "", $2); print $2; exit}')
cores=$(nproc)
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
thousands() { sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$1"; }
echo "Measured $(date +%Y-%m-%d) on $model, $cores cores, load average $load at the start (tools/bench.sh):"
echo
echo "| measure | figure | goal |"
echo "|---|---|---|"
echo "| dispatcher, map screen, every destination ($(thousands "$lines") lines of today's forms, $stations stations) | $(thousands "$map_rate") lines/s | 1,500,000 |"
echo "| dispatcher, the same on a screen without a list | $(thousands "$other_rate") lines/s | |"
echo "| dispatcher, map screen, 60 stations (the lists seldom full) | $(thousands "$map60_rate") lines/s | |"
[ -n "$peer" ] && echo "| for comparison: direwolf's decode_aprs on the same file (output to /dev/null) | $(thousands "$peer") lines/s | |"
echo "| full map redraw, 3,000 records and 78 stations | $redraw ms | < 0.3 ms |"
echo "| start-up to the first frame (window, fastest / median of $runs) | $startup_best / $startup_median ms | < 150 ms |"
echo "| peak memory: window with the demo / at 200 lines/s / dispatcher benchmark | $(mb "$idle_rss") / $(mb "$tcp_rss") / $(mb "$dispatch_rss") | < 20 MB |"
echo "| idle CPU, window with the demo, ${spell} s | $idle_cpu % of one core | < 0.2 % |"
echo "| CPU at 200 lines/s over TCP (the demo station, ${spell} s) | $tcp_cpu % of one core | < 1 % |"
