#!/usr/bin/env bash
# The long power-cut test: the program killed with SIGKILL at random moments while it saves, in
# the same station directory round after round, every file checked after each kill (the test
# suite runs a dozen rounds). Builds the release program in build/ first.
#
#   tools/kill_test.sh [ROUNDS]     default 300
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-300}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target vexa e2e_tests
VEXA_KILL_ROUNDS=$rounds build/tests/e2e_tests --gtest_filter='KillE2eTest.*'
