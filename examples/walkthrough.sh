#!/usr/bin/env bash
# The walk-through: the registry library from C++ and C on Linux and, under wine64, on Windows; then
# the Java class through the Linux library. Expects scripts/build.sh to have built and
# installed both targets.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD

echo "== C++, Linux (the in-memory stand-in registry)"
cmake -S examples/cpp -B build/walkthrough-linux -G Ninja -DCMAKE_PREFIX_PATH="$top/build/install-linux" >/dev/null
cmake --build build/walkthrough-linux >/dev/null
build/walkthrough-linux/registry_walkthrough

echo "== C, Linux: gcc, with the flags from pkg-config"
c_flags() { PKG_CONFIG_PATH="$top/build/install-$1/lib/pkgconfig" pkg-config --cflags --libs duz64izu221; }
gcc -std=c11 -Wall -Werror examples/c/registry_walkthrough.c $(c_flags linux) \
  -o build/walkthrough-linux/registry_walkthrough_c
build/walkthrough-linux/registry_walkthrough_c

echo "== C++, Windows under wine64 (Wine's registry)"
cmake -S examples/cpp -B build/walkthrough-windows -G Ninja --toolchain "$top/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_PREFIX_PATH="$top/build/install-windows" >/dev/null
cmake --build build/walkthrough-windows >/dev/null
source scripts/wine-prefix.sh
cmake/wine-run.sh build/walkthrough-windows/registry_walkthrough.exe

echo "== C, Windows under wine64: mingw's gcc, with the flags from pkg-config"
# Linked statically, so that the program needs no runtime DLL beside it.
x86_64-w64-mingw32-gcc -std=c11 -Wall -Werror examples/c/registry_walkthrough.c \
  $(c_flags windows) -static -o build/walkthrough-windows/registry_walkthrough_c.exe
cmake/wine-run.sh build/walkthrough-windows/registry_walkthrough_c.exe

if [ -f examples/walkthrough-java.sh ]; then
  echo "== Java, Linux"
  bash examples/walkthrough-java.sh
fi
