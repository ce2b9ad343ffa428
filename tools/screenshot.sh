#!/bin/bash
# Takes a picture of the program's real window: starts it under a virtual X server (xvfb-run),
# waits for it to draw, captures the window titled VEXA with ImageMagick's `import`, then ends it.
# Needs xvfb, xauth and imagemagick.
#
#   tools/screenshot.sh OUT.png [--binary PATH] [--config FILE] [--wait S] [-- more program arguments]
#
# The program runs as `PATH --dir DIR ...`, DIR a fresh station directory holding FILE (copied as
# CFIG62.VEX) when one is given. PATH defaults to $VEXA, else build/vexa beside this folder.
set -u

usage() {
  echo "usage: $0 OUT.png [--binary PATH] [--config FILE] [--wait S] [-- program arguments]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
out=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
binary=${VEXA:-$root/build/vexa}
config=""
wait_s=3
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --binary) binary=$2; shift 2 ;;
    --config) config=$2; shift 2 ;;
    --wait) wait_s=$2; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) usage ;;
  esac
done
[ -x "$binary" ] || { echo "screenshot: no program at $binary" >&2; exit 2; }
case "$out" in /*) ;; *) out=$PWD/$out ;; esac

if [ -z "${SCREENSHOT_INSIDE:-}" ]; then
  args=(--binary "$binary" --wait "$wait_s")
  [ -n "$config" ] && args+=(--config "$config")
  exec env SCREENSHOT_INSIDE=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$out" "${args[@]}" -- "${extra[@]}"
fi

dir=$(mktemp -d /tmp/vexa_shot.XXXXXX)
trap 'rm -rf "$dir"' EXIT
[ -n "$config" ] && cp "$config" "$dir/CFIG62.VEX"

"$binary" --dir "$dir" "${extra[@]}" </dev/null >"$dir/log" 2>&1 &
pid=$!
sleep "$wait_s"
if ! kill -0 "$pid" 2>/dev/null; then
  echo "screenshot: the program ended before the picture; its output:" >&2
  cat "$dir/log" >&2
  exit 2
fi
import -window VEXA "$out"
status=$?

kill "$pid" 2>/dev/null
for _ in 1 2 3 4 5 6 7 8 9 10; do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -KILL "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ $status -eq 0 ] && echo "screenshot: $out"
exit $status
