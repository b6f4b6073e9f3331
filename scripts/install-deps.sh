#!/usr/bin/env bash
# Installs, from Debian's packages, everything the project needs to build and test both
# targets, and the packages named as arguments. Installs nothing when all of it is there.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine
  openjdk-17-jdk-headless junit5 googletest unicode-data locales python3
  maven libmaven-install-plugin-java libmaven-resources-plugin-java libmaven-compiler-plugin-java
  libsurefire-java
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# The locales the Windows tests run Wine in, one per ANSI code page (cmake/code-pages.txt): Wine
# takes the code page and the charset of Unix file names from them.
for locale in $(bash "$(dirname "$0")/code-pages.sh" locales); do
  [ "$locale" = C.UTF-8 ] && continue
  name=${locale%.UTF-8}
  locale -a 2>/dev/null | grep -qix "$name\.utf-\?8" || localedef -i "$name" -f UTF-8 "$name.UTF-8"
done
