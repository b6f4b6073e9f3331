#!/usr/bin/env bash
# Installs what is needed, builds every preset and runs every test of both targets: a short run
# of each fuzzing target, then Linux (plain, with AddressSanitizer and UndefinedBehaviorSanitizer,
# with ThreadSanitizer) and 64-bit Windows under wine64, in each ANSI code page, whose tests
# include the comparison of the Linux stand-in registry with Wine's; last, every command and
# example of the README, run as written.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/wine-prefix.sh
duz_wine_code_page_prefixes
status=0
bash scripts/fuzz-short.sh || status=1
for preset in linux asan tsan windows; do
  echo "=== $preset"
  # Tests on, even where the build command's configure left them off in the cache.
  cmake --preset "$preset" -DDUZ_BUILD_TESTS=ON >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" || status=1
done
echo "=== README"
python3 scripts/check-readme.py || status=1
exit $status
