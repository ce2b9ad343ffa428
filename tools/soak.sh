#!/usr/bin/env bash
# The long soak: one million packets of mixed traffic through the headless program over 30 virtual
# days (the test suite runs the same test briefly). Builds the release program in build/ first.
#
#   tools/soak.sh [PACKETS [DAYS]]     default 1000000 packets over 30 days
#
# The program's whole output is kept in build/soak-output.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
packets=${1:-1000000}
days=${2:-30}
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target vexa e2e_tests
start=$(date +%s)
VEXA_SOAK_PACKETS=$packets VEXA_SOAK_DAYS=$days VEXA_SOAK_KEEP=$PWD/build/soak-output.txt \
  build/tests/e2e_tests --gtest_filter='SoakE2eTest.*'
echo "soak: $packets packets over $days days in $(( $(date +%s) - start )) s"
