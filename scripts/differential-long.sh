#!/usr/bin/env bash
# The long differential run: builds the Linux and Windows presets, then runs the same seeded
# sequences of registry operations against the Linux stand-in and, under wine64, against
# Wine's registry, in every code page of cmake/code-pages.txt (Wine's locale, or for UTF-8
# the program whose manifest asks for it, and the same code page for
# the Linux run through DUZ64IZU221_CODEPAGE), and compares the transcripts. Stops at the first
# seed whose transcripts differ and shows the first differing lines; rerun that seed with a dump
# interval of 1 (DUZ64IZU221_CODEPAGE=<page> build/linux/out/registry_differential <seed>
# <operations> 1) to find the operation where the two part.
#   scripts/differential-long.sh [first seed, 1000] [seeds, 5] [operations per seed, 20000]
#                                [code pages, every one of the list]
set -euo pipefail
cd "$(dirname "$0")/.."
first=${1:-1000} seeds=${2:-5} operations=${3:-20000} pages=${4:-$(bash scripts/code-pages.sh all)}
bash scripts/install-deps.sh >/dev/null
for preset in linux windows; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target registry_differential
done
source scripts/wine-prefix.sh
for page in $pages; do
  program=build/windows/out/registry_differential.exe
  bash scripts/code-pages.sh locale "$page" >/dev/null || exit 2
  [ "$page" = 65001 ] && program=build/windows/out/registry_differential-utf8.exe
  echo "== code page $page"
  for ((seed = first; seed < first + seeds; ++seed)); do
    DUZ_WINE_CODEPAGE=$page DUZ64IZU221_CODEPAGE=$page \
      bash tests/differential/compare_runs.sh "seed $seed" cmake/wine-run.sh "$program" \
      build/linux/out/registry_differential "$seed" "$operations"
  done
done
