#!/bin/bash
# Runs a win64 test executable under Wine for CTest (the tests' emulator).
#
# A wineserver, and the system processes it starts, inherit the standard output of
# the Wine process that started them and outlive it, and CTest waits until every
# holder of a test's output has closed it. A test that happened to start the server
# would therefore end only when the last test using that server had ended. The test
# writes to a file here instead, which the server may keep open at no cost, and the
# file is passed on to CTest while the test runs.
set -u
out="$(mktemp "${TMPDIR:-/tmp}/mv-wine-test.XXXXXX")"
trap 'rm -f "$out"' EXIT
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
