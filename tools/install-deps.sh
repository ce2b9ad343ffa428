#!/usr/bin/env bash
# Installs what building and testing vexa needs on Debian, when it is missing.
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth python3 python3-gdal python3-numpy direwolf
          chromium  # chromium: the served screen's test opens the page in it, headless
          clang)    # clang and libFuzzer: the fuzz targets (tools/fuzz.sh)
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}
install_missing "${packages[@]}"
# libFuzzer for the fuzz targets (tools/fuzz.sh), of the version of the default clang.
clang_major=$(clang --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)
install_missing "libfuzzer-${clang_major}-dev"
