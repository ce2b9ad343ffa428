#!/usr/bin/env bash
# Installs what is missing, builds vexa and starts it. With no options it starts the demo station
# (a simulated TNC with recorded traffic, no radio needed); any options are passed to vexa instead.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVEXA_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target vexa
if (($#)); then exec build/vexa "$@"; else exec build/vexa --demo; fi
