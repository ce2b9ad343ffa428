#!/bin/bash
# Measures how much CPU the program burns while it idles in its real window: starts it under a
# virtual X server (xvfb-run), lets it settle, then reads its CPU time from /proc over a quiet spell.
# Fails (exit 1) at the limit (% of one core) or more. Needs xvfb and xauth.
#
#   tools/idle_cpu.sh [--binary PATH] [--config FILE | --demo] [--spell S] [--limit PERCENT]
#                     [--rss] [-- more program arguments]
#
# The program runs as `PATH --dir DIR ...`, DIR a fresh station directory holding FILE (copied as
# CFIG62.VEX) when one is given, or the demo station's files and the default maps (its simulated
# TNC playing the demo traffic) with --demo. PATH defaults to $VEXA, else build/vexa beside this folder. The spell is
# 10 s and the limit 1 % unless given; --rss also prints the program's peak memory (VmHWM).
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
binary=${VEXA:-$root/build/vexa}
config="$root/tools/idle-station.cfg"  # a station with no TNC, on the default maps
settle=3    # s before the measurement
spell=10    # s measured
limit=1.00  # % of one core
demo=""     # the demo station instead of a configuration
rss=""      # also print the peak memory
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) binary=$2; shift 2 ;;
    --config) config=$2; shift 2 ;;
    --demo) demo=1; config=""; shift ;;
    --spell) spell=$2; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    --rss) rss=1; shift ;;
    --) shift; extra=("$@"); break ;;
    *) echo "usage: $0 [--binary PATH] [--config FILE | --demo] [--spell S] [--limit PERCENT] [--rss] [-- program arguments]" >&2; exit 2 ;;
  esac
done
[ -x "$binary" ] || { echo "idle_cpu: no program at $binary" >&2; exit 2; }

# Re-run inside a virtual X server when there is none of our own yet.
if [ -z "${IDLE_CPU_INSIDE:-}" ]; then
  args=(--binary "$binary" --spell "$spell" --limit "$limit")
  [ -n "$config" ] && args+=(--config "$config")
  [ -n "$demo" ] && args+=(--demo)
  [ -n "$rss" ] && args+=(--rss)
  exec env IDLE_CPU_INSIDE=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "${args[@]}" -- "${extra[@]}"
fi

dir=$(mktemp -d /tmp/vexa_idle.XXXXXX)
trap 'rm -rf "$dir"' EXIT
[ -n "$config" ] && cp "$config" "$dir/CFIG62.VEX"
# The demo station as it stands after its first start: with the default maps in place.
[ -n "$demo" ] && cp -r "$root/data/demo/." "$root/data/maps/." "$dir/"

"$binary" --dir "$dir" "${extra[@]}" </dev/null >"$dir/log" 2>&1 &
pid=$!

# utime + stime of every thread of the process, in clock ticks (fields 14 and 15 after the name).
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
  stat=${stat##*) }  # the name may hold spaces: cut after its closing parenthesis
  set -- $stat
  echo $(( ${12} + ${13} ))
}

stop_program() {
  kill "$pid" 2>/dev/null
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

sleep "$settle"
if ! before=$(cpu_ticks); then
  echo "idle_cpu: the program ended before the measurement; its output:" >&2
  cat "$dir/log" >&2
  wait "$pid" 2>/dev/null
  exit 2
fi
sleep "$spell"
after=$(cpu_ticks) || { echo "idle_cpu: the program ended during the measurement" >&2; cat "$dir/log" >&2; exit 2; }
[ -n "$rss" ] && echo "peak memory: $(awk '/^VmHWM/ {print $2, $3}' "/proc/$pid/status")"
stop_program

hz=$(getconf CLK_TCK)
percent=$(awk -v d=$((after - before)) -v hz="$hz" -v s="$spell" 'BEGIN { printf "%.2f", 100 * d / hz / s }')
echo "idle CPU: $percent % of one core"
awk -v p="$percent" -v l="$limit" 'BEGIN { exit !(p < l) }'
