#!/usr/bin/env bash
# Compares the Linux stand-in's code-page conversions with Wine's in every ANSI code page of
# cmake/code-pages.txt, or in those given: the map of every BMP unit and of every byte and byte
# pair (tests/codepage_map), made on both targets, and the lines that differ counted by kind
# (tests/codepage_map/compare_maps.sh). Needs the linux and windows presets built and the
# locales (scripts/install-deps.sh makes them). The test command runs the same comparison for
# each code page (ctest: codepage_compare_<code page>).
#   scripts/codepage-compare.sh [code page...]
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-prefix.sh
duz_wine_code_page_prefixes
pages=("$@")
[ ${#pages[@]} -gt 0 ] || read -ra pages < <(bash scripts/code-pages.sh all)
status=0
for page in "${pages[@]}"; do
  program=build/windows/out/codepage_map.exe
  # Wine runs 65001 as the ANSI code page for a program whose manifest asks for it.
  [ "$page" = 65001 ] && program=build/windows/out/codepage_map-utf8.exe
  bash tests/codepage_map/compare_maps.sh cmake/wine-run.sh "$program" \
    build/linux/out/codepage_map "$page" 3 || status=1
done
exit $status
