#!/usr/bin/env bash
# Runs the differential program of both targets with the same arguments (a seed and a count of
# operations, or registry files to import as each one's registry editor does: regedit /s under
# Wine, the stand-in's loading on Linux) and compares what they print; on a difference, shows
# the first differing lines. Exits 77 (skipped) when the Linux program has not been built. Wine
# takes its code page from DUZ_WINE_CODEPAGE (cmake/wine-run.sh: 1252 when unset) and the Linux
# program from DUZ64IZU221_CODEPAGE, 1252 when unset.
#   compare_runs.sh <what> <wine runner> <windows program> <linux program> <argument>...
set -u
export DUZ64IZU221_CODEPAGE=${DUZ64IZU221_CODEPAGE:-1252}
what=$1 runner=$2 windows=$3 linux=$4
shift 4
if [ ! -x "$linux" ]; then
  echo "SKIPPED: $linux is not there; build the linux preset first (scripts/test.sh does)"
  exit 77
fi
dir=$(mktemp -d /tmp/duz-differential.XXXXXX)
trap 'rm -rf "$dir"' EXIT
status=0
"$linux" "$@" >"$dir/linux.txt" || { echo "$what: the Linux run failed: $?"; status=1; }
"$runner" "$windows" "$@" >"$dir/windows.txt" || { echo "$what: the Windows run failed: $?"; status=1; }
if cmp -s "$dir/linux.txt" "$dir/windows.txt"; then
  echo "$what: $(wc -l <"$dir/linux.txt") lines agree"
  exit $status
fi
echo "$what: the runs differ (--- Linux stand-in, +++ Wine); first difference:"
diff -U 2 --label linux --label wine "$dir/linux.txt" "$dir/windows.txt" | head -n 40 | cut -c 1-1000
exit 1
