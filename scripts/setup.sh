#!/usr/bin/env bash
# Installs what building and testing Zone Painter needs on Debian 12.
# Does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libwxgtk3.2-dev libpng-dev zlib1g-dev libdeflate-dev libisal-dev nlohmann-json3-dev
  libgtest-dev libbenchmark-dev
  xvfb xauth libxtst-dev desktop-file-utils
  clang libclang-rt-14-dev
  ccache
)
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
