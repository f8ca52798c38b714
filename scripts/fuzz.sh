#!/bin/bash
# Builds the fuzz configuration and runs fuzz targets for longer than the test command:
#   scripts/fuzz.sh [seconds]                    every target in turn (default 20 s each)
#   scripts/fuzz.sh <name> [seconds] [options]   one target, e.g. "text_data 3600 -fork=4"
# A single target keeps its working corpus in build/fuzz/corpus/<name>, so a later run
# starts from what an earlier one found. Inputs that fail are kept in build/fuzz/artifacts.
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$MV_ROOT/scripts/setup.sh"
mv_configure_fuzz
cmake --build "$MV_ROOT/build/fuzz" -j"$MV_JOBS"

run() {  # name seconds [options]
  local name="$1" seconds="$2"
  shift 2
  "$MV_ROOT/fuzz/run.sh" "$MV_ROOT/build/fuzz/fuzz/fuzz_$name" "$MV_ROOT/fuzz" "$name" "$seconds" \
    "$MV_ROOT/build/fuzz/artifacts" "$@"
}

if [ $# -ge 1 ] && ! [[ "$1" =~ ^[0-9]+$ ]]; then
  name="$1"
  seconds="${2:-600}"
  shift $(( $# >= 2 ? 2 : 1 ))
  [ -x "$MV_ROOT/build/fuzz/fuzz/fuzz_$name" ] || { echo "no fuzz target '$name' (fuzz/${name}_fuzz.cpp)"; exit 2; }
  export MV_FUZZ_CORPUS="$MV_ROOT/build/fuzz/corpus/$name"
  run "$name" "$seconds" "$@"
else
  seconds="${1:-20}"
  status=0
  for source in "$MV_ROOT"/fuzz/*_fuzz.cpp; do
    name="$(basename "$source" _fuzz.cpp)"
    echo "== fuzz_$name ($seconds s)"
    run "$name" "$seconds" || status=1
  done
  exit $status
fi
