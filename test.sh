#!/usr/bin/env bash
# Installs what is missing, builds vexa and runs every test; then builds and runs the tests once
# more with AddressSanitizer and UndefinedBehaviorSanitizer, and runs each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build -j"$jobs" --output-on-failure

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVEXA_SANITIZE=ON -DVEXA_BENCHMARKS=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j"$jobs" --output-on-failure

# Every fuzz target for a few seconds on its seeds (clang and libFuzzer, in build-fuzz/; tools/fuzz.sh
# TARGET SECONDS runs one for longer).
tools/fuzz.sh all 3
