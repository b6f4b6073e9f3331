#!/usr/bin/env bash
# Installs what is needed, builds the library for Linux and for 64-bit Windows, installs the
# registry library into build/install-<target> and runs the walk-through on both targets.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
for preset in linux windows; do
  cmake --preset "$preset" -DDUZ_BUILD_TESTS=OFF >/dev/null
  cmake --build --preset "$preset"
  cmake --install "build/$preset" --prefix "$PWD/build/install-$preset" >/dev/null
done
bash examples/walkthrough.sh
