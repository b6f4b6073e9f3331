#!/usr/bin/env bash
# Measures under Wine how each ANSI code page converts and writes the data that the Linux
# stand-ins convert by: platform/tools/codepages/cp<code page>.inc, one per code page of the
# list but UTF-8, which is computed. Needs the windows preset built.
#   scripts/codepage-measure.sh [code page...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-prefix.sh
pages=("$@")
[ ${#pages[@]} -gt 0 ] || read -ra pages < <(bash scripts/code-pages.sh tables)
for page in "${pages[@]}"; do
  out=platform/tools/codepages/cp$page.inc
  bash cmake/wine-run.sh build/windows/out/codepage_table_measure.exe "$page" | tr -d '\r' \
    >"$out.new"
  mv "$out.new" "$out"
  echo "$out: $(wc -l <"$out") lines"
done
