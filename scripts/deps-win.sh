#!/bin/bash
# Cross-builds the picture libraries as static MinGW-w64 libraries from Debian's
# source packages into a cache outside the checkout, keyed by package and
# compiler versions. Prints the install prefix on the last line.
set -euo pipefail

CACHE="${MORLAVEN_CACHE:-$HOME/.cache/morlaven}"
CC=x86_64-w64-mingw32-gcc-posix
CXX=x86_64-w64-mingw32-g++-posix
PKGS=(libjpeg-turbo libpng1.6 tiff openjpeg2 giflib)
SUITE=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")

versions=""
for p in "${PKGS[@]}"; do
  v=$(apt-get source --print-uris -qq "$p/$SUITE" 2>/dev/null | awk '/\.dsc/{print $2; exit}')
  if [ -z "$v" ]; then echo "deps: no source package $p (is a deb-src entry configured?)" >&2; exit 1; fi
  versions+="$p=$v;"
done
mkdir -p "$CACHE"
# Several checkouts may build at once: one builds the libraries, the others wait.
exec 9>"$CACHE/deps-win.lock"
flock 9
key=$(printf '%s|%s|%s' "$versions" "$($CC -dumpfullversion)" "$(sha1sum "$0" | cut -c1-12)" | sha1sum | cut -c1-16)
PREFIX="$CACHE/deps-win64-$key"

if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

SRC="$CACHE/src-$key"
rm -rf "$PREFIX" "$SRC"
mkdir -p "$PREFIX" "$SRC"
cd "$SRC"
echo "deps: fetching sources" >&2
for p in "${PKGS[@]}"; do
  apt-get source -qq "$p/$SUITE" >/dev/null 2>&1 || { echo "deps: apt-get source $p failed" >&2; exit 1; }
done

JOBS=$(nproc)
TC="$SRC/toolchain.cmake"
cat > "$TC" <<TCEOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER $CC)
set(CMAKE_CXX_COMPILER $CXX)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 $PREFIX)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TCEOF

common=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$TC" -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
        "-DCMAKE_C_FLAGS=-O2 -ffp-contract=off")
# zlib from Debian's MinGW package, into the prefix so every library finds one copy
mkdir -p "$PREFIX/include" "$PREFIX/lib"
cp /usr/x86_64-w64-mingw32/include/zlib.h /usr/x86_64-w64-mingw32/include/zconf.h "$PREFIX/include/"
cp /usr/x86_64-w64-mingw32/lib/libz.a "$PREFIX/lib/libz.a"
ZOPTS=(-DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a")

build() { # name srcdir args...
  local name=$1 dir=$2; shift 2
  echo "deps: building $name" >&2
  cmake -S "$dir" -B "$SRC/build-$name" "${common[@]}" "$@" >"$SRC/$name.log" 2>&1 \
    && cmake --build "$SRC/build-$name" -j"$JOBS" >>"$SRC/$name.log" 2>&1 \
    && cmake --install "$SRC/build-$name" >>"$SRC/$name.log" 2>&1 \
    || { echo "deps: $name failed, see $SRC/$name.log" >&2; tail -30 "$SRC/$name.log" >&2; exit 1; }
}

build jpeg "$(ls -d "$SRC"/libjpeg-turbo-*/ | head -1)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF
build png "$(ls -d "$SRC"/libpng1.6-*/ | head -1)" "${ZOPTS[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
build openjpeg "$(ls -d "$SRC"/openjpeg2-*/ | head -1)" -DBUILD_CODEC=OFF -DBUILD_TESTING=OFF -DBUILD_JPIP=OFF -DBUILD_DOC=OFF
build tiff "$(ls -d "$SRC"/tiff-*/ | head -1)" "${ZOPTS[@]}" -DJPEG_INCLUDE_DIR="$PREFIX/include" -DJPEG_LIBRARY="$PREFIX/lib/libjpeg.a" \
  -Dwebp=OFF -Dzstd=OFF -Dlzma=OFF -Djbig=OFF -Dlerc=OFF -Dlibdeflate=OFF -Dtiff-tools=OFF -Dtiff-tests=OFF \
  -Dtiff-contrib=OFF -Dtiff-docs=OFF -Dcxx=OFF -Djpeg12=OFF

echo "deps: building giflib" >&2
gdir=$(ls -d "$SRC"/giflib-*/ | head -1)
mkdir -p "$SRC/build-gif"
objs=()
for f in dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c openbsd-reallocarray.c quantize.c; do
  $CC -O2 -ffp-contract=off -c "$gdir/$f" -I"$gdir" -o "$SRC/build-gif/${f%.c}.o"
  objs+=("$SRC/build-gif/${f%.c}.o")
done
x86_64-w64-mingw32-ar rcs "$PREFIX/lib/libgif.a" "${objs[@]}"
cp "$gdir/gif_lib.h" "$PREFIX/include/"

echo "$versions" > "$PREFIX/.complete"
rm -rf "$SRC"
echo "$PREFIX"
