#!/bin/bash
# Runs a win64 test executable under Wine for CTest (the tests' emulator).
#
# A wineserver, and the system processes it starts, inherit the standard output of
# the Wine process that started them and outlive it, and CTest waits until every
# holder of a test's output has closed it. A test that happened to start the server
# would therefore end only when the last test using that server had ended. The test
# writes to a file here instead, which the server may keep open at no cost, and the
# file is passed on to CTest while the test runs.
#
# MV_DESKTOP=2 runs the test on the second desktop: its own X display (MV_SECOND_DISPLAY,
# else an Xvfb of this test's own) and its own Wine prefix and recycle bin, copies of the
# first ones made by the wine_prefix test. Two windowed suites then run side by side
# without covering each other's windows or taking each other's focus.
set -u
own_x=""
if [ "${MV_DESKTOP:-1}" = 2 ]; then
  export WINEPREFIX="$WINEPREFIX-second" XDG_DATA_HOME="$XDG_DATA_HOME-second"
  if [ -n "${MV_SECOND_DISPLAY:-}" ]; then
    export DISPLAY="$MV_SECOND_DISPLAY"
  else
    number="$(mktemp "${TMPDIR:-/tmp}/mv-display.XXXXXX")"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
    own_x=$!
    for _ in $(seq 100); do [ -s "$number" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -1 "$number")"
    rm -f "$number"
  fi
fi
out="$(mktemp "${TMPDIR:-/tmp}/mv-wine-test.XXXXXX")"
finish() {
  rm -f "$out"
  if [ -n "$own_x" ]; then wineserver -k >/dev/null 2>&1; kill "$own_x" 2>/dev/null; fi
}
trap finish EXIT
wine "$@" >"$out" 2>&1 </dev/null &
test_pid=$!
# Stopped by CTest (a time-out): the test goes too.
trap 'kill "$test_pid" 2>/dev/null; wait "$test_pid"; exit 143' TERM INT
tail -n +1 -f --pid="$test_pid" "$out" &
tail_pid=$!
wait "$test_pid"
status=$?
wait "$tail_pid"
exit "$status"
