#!/bin/bash
# Measures the CPU the station uses on a busy internet feed: runs the end-to-end feed test (a
# loopback feed server serving the recorded stream tests/e2e/data/feed_stream.txt, the station
# headless on the real clock) for the full 60 s at 200 lines per second, about the whole network's
# feed today, and prints the CPU used. Fails (exit 1) at 2 % of one core or more, or when the test
# finds a line lost or the station not logged in again after the drop.
#
#   tools/feed_load.sh [--build DIR] [--seconds S] [--rate LINES_PER_SECOND] [--limit PERCENT]
#                      [--log off]
#
# DIR is the build folder (default build/ beside this folder); --rate 2000 checks the station keeps
# up with ten times today's feed (the limit then still applies; raise it with --limit). --log off
# switches the loG control off, so that no beacon log or track history is written meanwhile.
set -u

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
seconds=60
rate=200
limit=2.00
log=on
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --rate) rate=$2; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    --log) log=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--seconds S] [--rate LINES_PER_SECOND] [--limit PERCENT] [--log off]" >&2; exit 2 ;;
  esac
done
tests="$build/tests/e2e_tests"
[ -x "$tests" ] || { echo "feed_load: no test program at $tests (build first)" >&2; exit 2; }

output=$(mktemp /tmp/vexa_feed_load.XXXXXX)
trap 'rm -f "$output"' EXIT
VEXA_FEED_SECONDS=$seconds VEXA_FEED_RATE=$rate VEXA_FEED_LOG=$log \
  "$tests" --gtest_filter='FeedE2eTest.TheStationKeepsUp*' >"$output" 2>&1
status=$?
line=$(grep '^feed load:' "$output")
if [ $status -ne 0 ] || [ -z "$line" ]; then
  echo "feed_load: the feed test failed:" >&2
  cat "$output" >&2
  exit 1
fi
echo "$line (loG $log)"
percent=$(echo "$line" | sed -n 's/.*, \([0-9.]*\) % of one core.*/\1/p')
awk -v p="$percent" -v l="$limit" 'BEGIN { exit !(p < l) }' || {
  echo "feed_load: $percent % of one core is not below $limit %" >&2
  exit 1
}
