#!/usr/bin/env bash
# Compares the Linux stand-in's map of one ANSI code page with Wine's (codepage_map on both
# targets) and counts the lines that differ by kind, with the first few shown: "w" a unit to
# bytes, "b" bytes to units, "r" and "n" string data and a value name as the registry keeps
# them, "k" the enumeration of cased names. Fails when any line differs; exits 77 (skipped)
# when the Linux program has not been built. Wine takes the code page from DUZ_WINE_CODEPAGE
# (cmake/wine-run.sh), the Linux program from DUZ64IZU221_CODEPAGE and the locale's variables.
#   compare_maps.sh <wine runner> <windows program> <linux program> <code page> [examples, 8]
set -u
runner=$1 windows=$2 linux=$3 page=$4 examples=${5:-8}
if [ ! -x "$linux" ]; then
  echo "SKIPPED: $linux is not there; build the linux preset first (scripts/test.sh does)"
  exit 77
fi
dir=$(mktemp -d /tmp/duz-codepage.XXXXXX)
trap 'rm -rf "$dir"' EXIT
DUZ_WINE_CODEPAGE=$page "$runner" "$windows" | tr -d '\r' >"$dir/wine.txt"
env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 DUZ64IZU221_CODEPAGE=$page "$linux" >"$dir/linux.txt"
paste -d '|' "$dir/linux.txt" "$dir/wine.txt" | awk -F'|' '$1 != $2' >"$dir/differ.txt"
echo "== code page $page: $(wc -l <"$dir/differ.txt") of $(wc -l <"$dir/wine.txt") lines differ"
for kind in "w" "b [^ ]* ->" "b [^ ]* [^ ]* ->" "b [^ ]* [^ ]* [^ ]* " "r" "n" "k"; do
  grep -E "^$kind" "$dir/differ.txt" >"$dir/kind.txt" || true
  [ -s "$dir/kind.txt" ] || continue
  echo "  $(wc -l <"$dir/kind.txt") of kind '$kind' (stand-in | Wine), for instance:"
  head -n "$examples" "$dir/kind.txt" | sed 's/^/    /'
done
# A map that ends early (a program that failed) must not pass for one that agrees.
[ -s "$dir/wine.txt" ] && [ "$(wc -l <"$dir/wine.txt")" = "$(wc -l <"$dir/linux.txt")" ] &&
  [ ! -s "$dir/differ.txt" ]
