#!/usr/bin/env bash
# Makes the default map set (MAPLIST.VEX and MAPS/) from Debian's packages, which it
# downloads and unpacks without installing them. Usage: make_default_maps.sh [OUT] [WORK]
# OUT defaults to data/maps of the repository, WORK (the unpacked packages) to /tmp/mapconv-src.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../data/maps}
work=${2:-/tmp/mapconv-src}
mkdir -p "$work"
cd "$work"
for pkg in qgis-common weather-util-data gmt-gshhg-low; do
  ls "$pkg"_*.deb >/dev/null 2>&1 || apt-get download "$pkg"
done
for deb in *.deb; do dpkg -x "$deb" root; done
wu=root/usr/share/weather-util
/usr/bin/python3 "$here/mapconv.py" defaults \
  --gpkg root/usr/share/qgis/resources/data/world_map.gpkg \
  --places "$wu/places.gz" --zctas "$wu/zctas.gz" \
  --lakes root/usr/share/gmt-gshhg/binned_GSHHS_i.nc \
  --zone-tab /usr/share/zoneinfo/zone.tab \
  --out "$out"
/usr/bin/python3 "$here/mapconv.py" check "$out/MAPLIST.VEX"
