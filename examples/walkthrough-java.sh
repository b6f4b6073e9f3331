#!/usr/bin/env bash
# The Java walk-through: compiles examples/java/Walkthrough.java against the jar of the Linux
# build and runs it with the Linux library. Takes the build folder as its argument
# (build/linux by default).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/linux}/out
classes=$(mktemp -d)
trap 'rm -rf "$classes"' EXIT

javac -Xlint:all -Werror -d "$classes" -cp "$out/Duz64Izu221.jar" examples/java/Walkthrough.java
java -Xcheck:jni -Djava.library.path="$out" -cp "$out/Duz64Izu221.jar:$classes" Walkthrough
