#!/usr/bin/env bash
# The Debian package, tried as an operator would: built from a copy of the checkout, the copy
# removed, the package unpacked into an empty root, and the unpacked program run from a directory
# outside any checkout: --help, then the demo headless, which must find its maps and show stations.
# Usage: package_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Build the package from a copy, then take the copy away.
mkdir "$work/src"
tar -C "$source_dir" --exclude='./build*' --exclude='./.git' -cf - . | tar -C "$work/src" -xf -
cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DVEXA_TESTS=OFF \
      -DVEXA_BENCHMARKS=OFF >/dev/null
cmake --build "$work/build" -j"$(nproc)" >/dev/null
(cd "$work/build" && cpack -G DEB >/dev/null)
deb=$(ls "$work"/build/vexa_*.deb)
mv "$deb" "$work/"
deb="$work/$(basename "$deb")"
rm -rf "$work/src" "$work/build"

# What the package holds and declares.
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/vexa ./usr/share/man/man1/vexa.1 ./usr/lib/systemd/system/vexa@.service \
            ./usr/share/vexa/maps/MAPLIST.VEX ./usr/share/vexa/demo/CFIG62.VEX \
            ./usr/share/vexa/dx/dxcalls.dat; do
  grep -qF " $path" <<<"$contents" || { echo "the package lacks $path"; exit 1; }
done
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libsdl2 libpng; do
  grep -q "$dep" <<<"$depends" || { echo "the package does not depend on $dep: $depends"; exit 1; }
done

# Unpacked into an empty root and run from elsewhere.
dpkg-deb -x "$deb" "$work/root"
mkdir "$work/elsewhere" "$work/home"
cd "$work/elsewhere"
"$work/root/usr/bin/vexa" --help | grep -q -- "--service" || { echo "--help lacks --service"; exit 1; }
printf 'wait 90\nkey P\nscreen\nquit\n' >"$work/script"
output=$(HOME="$work/home" XDG_DATA_HOME="" "$work/root/usr/bin/vexa" --demo --tnc sim --headless \
         --script "$work/script" 2>&1)
grep -q "W0KCDG" <<<"$output" || { echo "the demo shows no stations:"; echo "$output"; exit 1; }
[[ -f "$work/home/.local/share/vexa-demo/MAPLIST.VEX" ]] || { echo "the demo found no maps"; exit 1; }
grep -q "Can't find MAPS" <<<"$output" && { echo "the demo found no maps"; exit 1; }
echo "package test passed"
