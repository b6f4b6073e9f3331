#!/usr/bin/env bash
# Builds the A/B subject library (bench/linux/ab_subject.cpp) of the stand-in as it was at a
# commit, from that commit's sources and today's benchmark sources, under build/ab-<commit>/,
# and prints its path. bench/linux/ab_compare sets it beside today's build in one process:
#   build/bench-linux/out/ab_compare "$(scripts/ab-subject.sh COMMIT)" build/bench-linux/out/libDuzAbSubject.so
set -euo pipefail
cd "$(dirname "$0")/.."
commit=$(git rev-parse --short "$1")
source_dir=build/ab-$commit
if [ ! -f "$source_dir/CMakeLists.txt" ]; then
  mkdir -p "$source_dir"
  git archive "$commit" | tar -x -C "$source_dir"
fi
rm -rf "$source_dir/bench"
cp -r bench "$source_dir/bench"
cmake -S "$source_dir" --preset bench-linux >/dev/null
cmake --build "$source_dir/build/bench-linux" --target DuzAbSubject -j4 >&2
echo "$source_dir/build/bench-linux/out/libDuzAbSubject.so"
