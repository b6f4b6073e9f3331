#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a short while on a copy of its seed corpus in
# tests/fuzz/corpus/<target>. Fails when a target finds a crash, a leak or a broken property;
# the input that found it is left in build/fuzz/findings/<target>.
#   scripts/fuzz-short.sh [seconds per target, 20 unless given]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
targets="fuzz_codepage fuzz_registry fuzz_strings fuzz_reg_file fuzz_save_load"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target $targets
work=$(mktemp -d /tmp/duz-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0
for target in $targets; do
  cp -r "tests/fuzz/corpus/$target" "$work/$target"
  findings=build/fuzz/findings/$target
  mkdir -p "$findings"
  echo "=== $target, $seconds s"
  if ! build/fuzz/out/$target -max_total_time="$seconds" -artifact_prefix="$findings/" \
      "$work/$target" >"$work/$target.log" 2>&1; then
    grep -E -A 12 "ERROR|property broken|deadly signal" "$work/$target.log" | head -n 40
    echo "$target failed; the input is in $findings"
    status=1
  else
    tail -n 1 "$work/$target.log"
  fi
done
exit $status
