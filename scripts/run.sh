#!/bin/bash
# Builds what is missing and starts the program under Wine.
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$MV_ROOT/scripts/setup.sh"
mv_configure_win
cmake --build "$MV_ROOT/build/win64" -j"$MV_JOBS" --target MorlavenPro
mv_wine_prefix
exe="$MV_ROOT/build/win64/app/MorlavenPro.exe"
# Files named on the command line reach the program as Windows paths.
args=()
for arg in "$@"; do
  if [ -e "$arg" ]; then args+=("$(winepath -w "$(realpath "$arg")")"); else args+=("$arg"); fi
done
set -- "${args[@]}"
if [ -z "${DISPLAY:-}" ]; then
  echo "run: no display is set; running headless under Xvfb (close with Ctrl+C)."
  exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
    bash -c 'wine explorer /desktop=main,1280x800 "$0" "$@"; wineserver -w' "$exe" "$@"
fi
wine "$exe" "$@"
wineserver -w
