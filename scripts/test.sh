#!/bin/bash
# Builds the three configurations and runs every test: natively with AddressSanitizer
# and UBSan, each fuzz target for a short time, then the win64 build under Wine.
# Leaves no Xvfb or wineserver behind.
set -euo pipefail
source "$(dirname "$0")/env.sh"

if [ -z "${DISPLAY:-}" ] && [ -z "${MV_UNDER_XVFB:-}" ]; then
  "$MV_ROOT/scripts/setup.sh"
  export MV_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" "$0" "$@"
fi
[ -n "${MV_UNDER_XVFB:-}" ] || "$MV_ROOT/scripts/setup.sh"

# The second desktop of the windowed suites (scripts/wine_test.sh): its own Xvfb.
second_x=""
if command -v Xvfb >/dev/null; then
  number="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  second_x=$!
  for _ in $(seq 100); do [ -s "$number" ] && break; sleep 0.1; done
  [ -s "$number" ] && export MV_SECOND_DISPLAY=":$(head -1 "$number")"
  rm -f "$number"
fi
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="$WINEPREFIX-second" wineserver -k >/dev/null 2>&1 || true
  [ -z "$second_x" ] || kill "$second_x" 2>/dev/null || true
}
trap cleanup EXIT

echo "== native build (ASan, UBSan)"
mv_configure_native
cmake --build "$MV_ROOT/build/native" -j"$MV_JOBS"
echo "== fuzz build (clang, libFuzzer)"
mv_configure_fuzz
cmake --build "$MV_ROOT/build/fuzz" -j"$MV_JOBS"
echo "== win64 build"
mv_configure_win
cmake --build "$MV_ROOT/build/win64" -j"$MV_JOBS"
mv_wine_prefix

status=0
echo "== native tests"
(cd "$MV_ROOT/build/native" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$MV_JOBS") || status=1
echo "== fuzz targets (seeds, then mutations for a short time each)"
(cd "$MV_ROOT/build/fuzz" && ctest --output-on-failure -j"$MV_JOBS") || status=1
echo "== win64 tests (Wine)"
# A failed program test can print a long log before its failures: keep both ends of it.
# A windowed suite that fails runs once more, and its first failures stay in the log: a
# CI run once saw one shard's browse window show no files for its whole run, which no run
# here has shown again (same shard, fresh prefix, two cores, load 30). A fault of the
# program fails both runs.
# The run's last lines name every suite that passed only on its second run, with the
# first run's failures, so a flaky road shows at once and not only in the middle of the log.
win64_log="$MV_ROOT/build/win64/ctest-win64.log"
(cd "$MV_ROOT/build/win64" && ctest --output-on-failure --test-output-size-failed 1000000 \
   --test-output-truncation middle --repeat until-pass:2 -j"$MV_JOBS" 2>&1 | tee "$win64_log") || status=1
python3 "$MV_ROOT/scripts/second_runs.py" "$win64_log" || true
exit $status
