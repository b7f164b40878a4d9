#!/usr/bin/env bash
# Installs every Debian package the project needs. Idempotent; run as root on Debian 12.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libpixman-1-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core
  fonts-arphic-gbsn00lp fonts-arphic-uming fonts-wqy-zenhei
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
  libsndfile1-dev libsamplerate0-dev
  libfftw3-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
