#!/usr/bin/env bash
# Reads the list of code pages (cmake/code-pages.txt):
#   scripts/code-pages.sh all          every code page, on one line
#   scripts/code-pages.sh tables       those converted through measured tables (all but 65001)
#   scripts/code-pages.sh locale PAGE  the locale Wine is run in for that code page
#   scripts/code-pages.sh locales      every locale, on one line, each once
set -euo pipefail
list="$(dirname "$0")/../cmake/code-pages.txt"
entries=$(grep -v '^#' "$list")
case ${1:-} in
  all) echo $(cut -d' ' -f1 <<<"$entries") ;;
  tables) echo $(awk '$1 != 65001 {print $1}' <<<"$entries") ;;
  locale) awk -v page="${2:?code page}" '$1 == page {print $2; found=1} END {exit !found}' \
            <<<"$entries" || { echo "code-pages.sh: no code page $2" >&2; exit 2; } ;;
  locales) echo $(cut -d' ' -f2 <<<"$entries" | sort -u) ;;
  *) echo "usage: code-pages.sh all|tables|locale PAGE|locales" >&2; exit 2 ;;
esac
