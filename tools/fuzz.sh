#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UBSan over the whole program, in
# build-fuzz/) and runs one of them on its seeds:
#
#   tools/fuzz.sh TARGET SECONDS [RUNS]   run fuzz_TARGET for SECONDS (or RUNS executions, if first)
#   tools/fuzz.sh all SECONDS             each target in turn (what ./test.sh does, briefly)
#   tools/fuzz.sh list                    the targets
#
# New inputs go to build-fuzz/corpus/TARGET (the seeds in tests/fuzz/corpus/TARGET stay as they
# are), findings to build-fuzz/findings/TARGET/. A finding, once fixed, is copied into the seed
# folder so that the test suite replays it. Extra libFuzzer options can be given in FUZZ_OPTIONS;
# FUZZ_NO_BUILD=1 runs what is built without building (several runs at once share build-fuzz/).
# "all" works in build-fuzz/brief/ from the seeds alone.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${FUZZ_BUILD:-$root/build-fuzz}

targets() { ls tests/fuzz/*_fuzz.cpp | sed 's|.*/||; s|_fuzz\.cpp$||'; }

if [[ $# -lt 1 ]]; then
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
if [[ $1 == list ]]; then
  targets
  exit 0
fi
target=$1
seconds=${2:?the seconds to run}
runs=${3:-0}

[[ -n ${FUZZ_NO_BUILD:-} ]] ||
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXA_FUZZ=ON -DVEXA_TESTS=OFF \
    -DVEXA_BENCHMARKS=OFF -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
if [[ $target == all ]]; then
  [[ -n ${FUZZ_NO_BUILD:-} ]] || cmake --build "$build" -j"$(nproc)" --target vexa_fuzz_targets
  # A brief run starts from the seeds alone (a corpus grown by long runs would take longer to load
  # than the run has).
  rm -rf "$build/brief"
  for t in $(targets); do
    FUZZ_NO_BUILD=1 FUZZ_WORK="$build/brief" "$0" "$t" "$seconds" "$runs"
  done
  exit 0
fi
[[ -f tests/fuzz/${target}_fuzz.cpp ]] || { echo "fuzz.sh: no target $target (tools/fuzz.sh list)" >&2; exit 2; }
[[ -n ${FUZZ_NO_BUILD:-} ]] || cmake --build "$build" -j"$(nproc)" --target "fuzz_$target"

work=${FUZZ_WORK:-$build}
corpus=$work/corpus/$target
findings=$work/findings/$target
mkdir -p "$corpus" "$findings"
options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
         -artifact_prefix="$findings/")
((runs > 0)) && options+=(-runs="$runs")
[[ -f tests/fuzz/$target.dict ]] && options+=(-dict="$root/tests/fuzz/$target.dict")
# A target's own libFuzzer options, one a line (a chatty reader's standard error closed).
[[ -f tests/fuzz/$target.options ]] && mapfile -t -O "${#options[@]}" options < "tests/fuzz/$target.options"
# The fuzzer's own work files stay out of the checkout; the station's temporary directory goes to
# memory where it can (the program syncs every file it writes).
cd "$build"
[[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]] && export TMPDIR=/dev/shm
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  "$build/tests/fuzz/fuzz_$target" "${options[@]}" ${FUZZ_OPTIONS:-} "$corpus" "$root/tests/fuzz/corpus/$target" \
  2>"$findings/last-run.log" || { tail -60 "$findings/last-run.log" >&2; echo "fuzz.sh: $target: a finding, see $findings" >&2; exit 1; }
grep -E '^stat::number_of_executed_units|^Done' "$findings/last-run.log" | sed "s/^/$target: /"
