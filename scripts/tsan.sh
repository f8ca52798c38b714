#!/bin/bash
# Builds the threaded native suites with clang and ThreadSanitizer (build/tsan) and runs
# them; fails on any race the sanitizer reports, or any failing test.
#   scripts/tsan.sh                      editor, browser, batch, filters and raster
#   scripts/tsan.sh browser batch        the named suites only
# GTEST_FILTER narrows each suite as usual (the memory high-water tests are left out). Not part of test.sh: on two cores the five
# suites take far longer under the sanitizer than their ASan runs.
set -euo pipefail
source "$(dirname "$0")/env.sh"
"$MV_ROOT/scripts/setup.sh"

suites=("$@")
[ ${#suites[@]} -gt 0 ] || suites=(editor browser batch filters raster)

cmake -S "$MV_ROOT" -B "$MV_ROOT/build/tsan" -G Ninja \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMV_TSAN=ON \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
targets=()
for suite in "${suites[@]}"; do targets+=("test_$suite"); done
cmake --build "$MV_ROOT/build/tsan" -j"$MV_JOBS" --target "${targets[@]}"

# The memory high-water tests measure a forked child's peak: the sanitizer's shadow
# memory inflates it, and it refuses threads after a fork. They run in the ASan build.
export GTEST_FILTER="${GTEST_FILTER:-*}-ThumbnailMemory.*:PreviewMemory.*"
status=0
for suite in "${suites[@]}"; do
  echo "== test_$suite (ThreadSanitizer)"
  # A report fails the suite (exit code 66) once it has run to its end.
  (cd "$MV_ROOT/build/tsan/tests" &&
     TSAN_OPTIONS="second_deadlock_stack=1 history_size=4 ${TSAN_OPTIONS:-}" "./test_$suite" --gtest_brief=1) ||
    { echo "test_$suite failed under ThreadSanitizer"; status=1; }
done
exit $status
