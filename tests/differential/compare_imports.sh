#!/usr/bin/env bash
# Brings registry files into the registry on both targets, as each one's registry editor does
# (regedit /s under Wine, the stand-in's loading on Linux), and compares the trees they made as
# the ANSI functions read them; on a difference, shows the first differing lines. Exits 77
# (skipped) when the Linux program has not been built. The code pages come as for
# compare_transcripts.sh.
#   compare_imports.sh <wine runner> <windows program> <linux program> <registry file>...
set -u
export DUZ64IZU221_CODEPAGE=${DUZ64IZU221_CODEPAGE:-1252}
runner=$1 windows=$2 linux=$3
shift 3
if [ ! -x "$linux" ]; then
  echo "SKIPPED: $linux is not there; build the linux preset first (scripts/test.sh does)"
  exit 77
fi
key='Software\Duz64Izu221Imports'
dir=$(mktemp -d /tmp/duz-imports.XXXXXX)
trap 'rm -rf "$dir"' EXIT
status=0
"$linux" import "$key" "$@" >"$dir/linux.txt" || { echo "Linux import failed: $?"; status=1; }
"$runner" "$windows" import "$key" "$@" >"$dir/windows.txt" ||
  { echo "Windows import failed: $?"; status=1; }
if cmp -s "$dir/linux.txt" "$dir/windows.txt"; then
  echo "$(wc -l <"$dir/linux.txt") lines of the imported tree agree"
  exit $status
fi
echo "the imported trees differ (--- Linux stand-in, +++ Wine); first difference:"
diff -U 2 --label linux --label wine "$dir/linux.txt" "$dir/windows.txt" | head -n 40 | cut -c 1-1000
exit 1
