#!/bin/bash
# Runs one fuzz target for a while: run.sh <binary> <fuzz folder> <name> <seconds>
# <artifact folder> [more libFuzzer options]. The committed seeds are read only; what
# the fuzzer finds on the way goes to a temporary working corpus, removed afterwards
# with the target's scratch files, unless MV_FUZZ_CORPUS names a folder to keep it in.
# An input that crashes, leaks, trips a sanitizer, fails a check or runs too long is
# kept in the artifact folder and fails the run.
set -uo pipefail
binary="$1" folder="$2" name="$3" seconds="$4" artifacts="$5"
shift 5

# Files the target writes per input, in memory where the system offers it.
scratch="$(mktemp -d /dev/shm/mv_fuzz_scratch.XXXXXX 2>/dev/null || mktemp -d)"
export MV_FUZZ_SCRATCH="$scratch"
work="${MV_FUZZ_CORPUS:-}"
if [ -z "$work" ]; then
  work="$(mktemp -d "${TMPDIR:-/tmp}/mv_fuzz_${name}.XXXXXX")"
  trap 'rm -rf "$work" "$scratch"' EXIT
else
  trap 'rm -rf "$scratch"' EXIT
fi
mkdir -p "$work" "$artifacts"

options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
         -artifact_prefix="$artifacts/$name-")
[ -f "$folder/$name.dict" ] && options+=(-dict="$folder/$name.dict")
seeds=()
[ -d "$folder/corpus/$name" ] && seeds+=("$folder/corpus/$name")

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
"$binary" "${options[@]}" "$@" "$work" "${seeds[@]}"
status=$?
if [ $status -ne 0 ]; then
  echo "fuzz_$name failed (exit $status); the input is in $artifacts/$name-*"
  echo "reproduce with: $binary $artifacts/$name-<file>"
fi
exit $status
