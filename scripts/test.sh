#!/usr/bin/env bash
# Installs what is needed, builds every preset and runs every test of both targets: Linux
# (plain, with AddressSanitizer and UndefinedBehaviorSanitizer, with ThreadSanitizer) and
# 64-bit Windows under wine64.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/wine-prefix.sh
status=0
for preset in linux asan tsan windows; do
  echo "=== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" || status=1
done
exit $status
