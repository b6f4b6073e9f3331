#!/usr/bin/env bash
# Compares the Linux stand-in's code-page conversions with Wine's in every supported ANSI code
# page: the map of every BMP unit and of every byte and byte pair (tests/codepage_map), made
# on both targets, and the lines that differ counted by kind, with the first few shown: "w" a
# unit to bytes, "b" bytes to units, "r" and "n" string data and a value name as the registry
# keeps them. Needs the linux and windows presets built and the locales (scripts/install-deps.sh
# makes them).
#   scripts/codepage-compare.sh [examples per kind, 8]
set -euo pipefail
cd "$(dirname "$0")/.."
examples=${1:-8}
source scripts/wine-prefix.sh
dir=$(mktemp -d /tmp/duz-codepage.XXXXXX)
trap 'rm -rf "$dir"; duz_wine_cleanup' EXIT
for entry in 1252:C.UTF-8 932:ja_JP.UTF-8 936:zh_CN.UTF-8 949:ko_KR.UTF-8 950:zh_TW.UTF-8 \
             65001:C.UTF-8; do
  page=${entry%%:*} lang=${entry#*:} program=build/windows/out/codepage_map.exe
  # Wine runs 65001 as the ANSI code page for a program whose manifest asks for it.
  [ "$page" = 65001 ] && program=build/windows/out/codepage_map-utf8.exe
  DUZ_WINE_CODEPAGE=$page bash cmake/wine-run.sh "$program" | tr -d '\r' >"$dir/wine.txt"
  env -u LC_ALL -u LC_CTYPE LANG=$lang DUZ64IZU221_CODEPAGE=$page \
    build/linux/out/codepage_map >"$dir/linux.txt"
  paste -d '|' "$dir/linux.txt" "$dir/wine.txt" | awk -F'|' '$1 != $2' >"$dir/differ.txt"
  echo "== code page $page: $(wc -l <"$dir/differ.txt") of $(wc -l <"$dir/wine.txt") lines differ"
  for kind in "w" "b [^ ]* ->" "b [^ ]* [^ ]* ->" "b [^ ]* [^ ]* [^ ]* " "r" "n"; do
    grep -E "^$kind" "$dir/differ.txt" >"$dir/kind.txt" || true
    [ -s "$dir/kind.txt" ] || continue
    echo "  $(wc -l <"$dir/kind.txt") of kind '$kind' (stand-in | Wine), for instance:"
    head -n "$examples" "$dir/kind.txt" | sed 's/^/    /'
  done
done
