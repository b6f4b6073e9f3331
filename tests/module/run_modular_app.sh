#!/usr/bin/env bash
# Compiles the application module against the library's module jar, runs it with that jar on the
# module path and Duz64Izu221.jar on the class path (no --add-reads), checking JNI use, and
# compares what it prints with what is expected.
#   run_modular_app.sh <java> <javac> <module jar> <class-path jar> <module source dir> <expected>
set -euo pipefail
java=$1 javac=$2 module_jar=$3 class_path_jar=$4 sources=$5 expected=$6
work=$(mktemp -d /tmp/duz-module.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$javac" -Xlint:all -Werror --module-path "$module_jar" --module-source-path "$sources" \
  -d "$work/classes" -m example.modular
"$java" -Xcheck:jni --module-path "$module_jar:$work/classes" -cp "$class_path_jar" \
  -m example.modular/example.modular.ModularApp >"$work/out.txt" 2>"$work/err.txt" || {
  cat "$work/out.txt" "$work/err.txt"
  exit 1
}
if [ -s "$work/err.txt" ]; then
  echo "the JVM wrote to standard error:"
  cat "$work/err.txt"
  exit 1
fi
diff -u "$expected" "$work/out.txt"
