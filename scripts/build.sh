#!/usr/bin/env bash
# Installs what is needed, builds the library for 64-bit Windows and for Linux, installs the
# registry library into build/install-<target> and runs the walk-through on both targets.
# Windows goes first, so that the Linux build's Duz64Izu221.jar carries both libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
for preset in windows linux; do
  cmake --preset "$preset" -DDUZ_BUILD_TESTS=OFF >/dev/null
  cmake --build --preset "$preset"
  cmake --install "build/$preset" --prefix "$PWD/build/install-$preset" >/dev/null
done
bash examples/walkthrough.sh
