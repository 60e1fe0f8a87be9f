#!/usr/bin/env bash
# Installs what building and testing Zone Painter needs on Debian 12.
# Does nothing when everything is already there.
#
#   setup.sh          building, starting and the quick test run
#   setup.sh --bench  and the benchmarks
#   setup.sh --full   and the benchmarks, the fuzz targets (clang) and the
#                     Debian package's checks (lintian, man)
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libwxgtk3.2-dev libpng-dev libjpeg-dev zlib1g-dev libdeflate-dev libisal-dev nlohmann-json3-dev
  libgtest-dev
  xvfb xauth libxtst-dev desktop-file-utils
  ccache
)
case "${1:-}" in
  "") ;;
  --bench) packages+=(libbenchmark-dev) ;;
  --full) packages+=(libbenchmark-dev clang libclang-rt-14-dev lintian man-db) ;;
  *) echo "usage: $0 [--bench|--full]" >&2; exit 2 ;;
esac
[ "${ZP_WITH_TOOLS:-0}" = 1 ] && packages+=(imagemagick libvips-tools pngcheck time)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
