#!/bin/bash
# Installs the Debian packages both builds need. Quick when all are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache nasm pkg-config dpkg-dev python3
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev mingw-w64-tools libz-mingw-w64-dev
  wine wine64 fonts-wine xvfb xauth x11-utils imagemagick fonts-liberation fonts-nanum fonts-dejavu-core fonts-symbola
  googletest libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # bench only: the native test build compiles mv_bench with its libvips and Cairo comparisons
  libvips-dev libcairo2-dev libturbojpeg0-dev
  # bench only: the vipsthumbnail program, the batch bench's peer
  libvips-tools
  libimage-exiftool-perl
  libjpeg-dev libpng-dev libtiff-dev libopenjp2-7-dev libgif-dev zlib1g-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Source packages for the cross-built libraries: a deb-src twin of the machine's
# own Debian entry, with the host taken from that entry.
if ! ls /etc/apt/sources.list.d/*.sources 2>/dev/null | xargs -r grep -l '^Types:.*deb-src' >/dev/null 2>&1 \
   && ! grep -rqs '^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null; then
  src=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    src=/etc/apt/sources.list.d/debian.sources
  fi
  if [ -n "$src" ]; then
    sed -e 's/^Types:.*/Types: deb-src/' "$src" | $SUDO tee /etc/apt/sources.list.d/morlaven-deb-src.sources >/dev/null
  elif [ -f /etc/apt/sources.list ]; then
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/morlaven-deb-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
fi
