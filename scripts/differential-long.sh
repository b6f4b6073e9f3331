#!/usr/bin/env bash
# The long differential run: builds the Linux and Windows presets, then runs the same seeded
# sequences of registry operations against the Linux stand-in and, under wine64, against
# Wine's registry, and compares the transcripts. Stops at the first seed whose transcripts
# differ and shows the first differing lines; rerun that seed with a dump interval of 1
# (build/linux/out/registry_differential <seed> <operations> 1) to find the operation where
# the two part.
#   scripts/differential-long.sh [first seed, 1000] [seeds, 20] [operations per seed, 20000]
set -euo pipefail
cd "$(dirname "$0")/.."
first=${1:-1000} seeds=${2:-20} operations=${3:-20000}
for preset in linux windows; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target registry_differential
done
source scripts/wine-prefix.sh
for ((seed = first; seed < first + seeds; ++seed)); do
  bash tests/differential/compare_transcripts.sh cmake/wine-run.sh \
    build/windows/out/registry_differential.exe build/linux/out/registry_differential \
    "$seed" "$operations"
done
