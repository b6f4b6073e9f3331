#!/usr/bin/env bash
# Runs the differential program of both targets with one seed and compares the transcripts;
# on a difference, shows the first differing lines. Exits 77 (skipped) when the Linux program
# has not been built. Wine takes its code page from DUZ_WINE_CODEPAGE (cmake/wine-run.sh: 1252
# when unset) and the Linux program from DUZ64IZU221_CODEPAGE, 1252 when unset.
#   compare_transcripts.sh <wine runner> <windows program> <linux program> <seed> <operations>
set -u
export DUZ64IZU221_CODEPAGE=${DUZ64IZU221_CODEPAGE:-1252}
runner=$1 windows=$2 linux=$3 seed=$4 operations=$5
if [ ! -x "$linux" ]; then
  echo "SKIPPED: $linux is not there; build the linux preset first (scripts/test.sh does)"
  exit 77
fi
dir=$(mktemp -d /tmp/duz-differential.XXXXXX)
trap 'rm -rf "$dir"' EXIT
status=0
"$linux" "$seed" "$operations" >"$dir/linux.txt" || { echo "Linux run of seed $seed failed: $?"; status=1; }
"$runner" "$windows" "$seed" "$operations" >"$dir/windows.txt" ||
  { echo "Windows run of seed $seed failed: $?"; status=1; }
if cmp -s "$dir/linux.txt" "$dir/windows.txt"; then
  echo "seed $seed: $(wc -l <"$dir/linux.txt") transcript lines agree"
  exit $status
fi
echo "seed $seed: the transcripts differ (--- Linux stand-in, +++ Wine); first difference:"
diff -U 2 --label linux --label wine "$dir/linux.txt" "$dir/windows.txt" | head -n 24 | cut -c 1-1000
exit 1
