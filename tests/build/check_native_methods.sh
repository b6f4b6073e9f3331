#!/usr/bin/env bash
# Every place that names the native methods of qeRaGeneralClassw32221 names the same ones: the
# Java class's native declarations, the named package's method handles, the C declarations,
# the expected exports, the tests' resolver and the functions it fills, the calls that the
# bridge's failure tables and the unload test make of every method, the README's table of the
# methods and the walk-through. A method added in some of them and not the others fails here,
# before a JVM meets it.
#   check_native_methods.sh <project source directory>
set -u
cd "$1"
prefix=Java_qeRaGeneralClassw32221_
names() { sort -u | tr '\n' ' '; }
declare -A places=(
  [java/qeRaGeneralClassw32221.java]=$(grep -oP 'static native \S+ \K\w+(?=\()' java/qeRaGeneralClassw32221.java | names)
  [java/vormak/kelbry/zud/zudl/Duz64Izu221.java]=$(grep -oP 'findStatic\(natives, "\K\w+' java/vormak/kelbry/zud/zudl/Duz64Izu221.java | names)
  [bridge/native_methods.h]=$(grep -oP "$prefix\K\w+(?=\()" bridge/native_methods.h | names)
  [tests/build/expected_exports.txt]=$(grep -oP "^$prefix\K\w+" tests/build/expected_exports.txt | names)
  [tests/support/bridge_library.cpp]=$(grep -oP "\"$prefix\K\w+" tests/support/bridge_library.cpp | names)
  [tests/support/bridge_library.h]=$(grep -oP "decltype\(&$prefix\K\w+" tests/support/bridge_library.h | names)
  # The methods that take strings are called from the table, the others by the unload test.
  [tests/support/native_method_calls.cpp with callEachMethod]=$(
    { grep -oP '\blib\.\K\w+(?=\()' tests/support/native_method_calls.cpp
      awk '/^std::string callEachMethod\(/ {inside = 1} inside {print} inside && /^}/ {exit}' \
        tests/unload/library_unload_test.cpp | grep -oP '\blib\.\K\w+(?=\()'; } | names)
  [README.md]=$(awk '/^### The native class/ {inside = 1; next} /^###/ {inside = 0} inside' README.md |
                grep -oP '^\| `\K\w+(?=\()' | names)
  [examples/java/walkthrough/Walkthrough.java]=$(grep -oP 'Duz64Izu221\.\K\w+(?=\()' examples/java/walkthrough/Walkthrough.java | names)
)
reference=${places[java/qeRaGeneralClassw32221.java]}
status=0
for place in "${!places[@]}"; do
  if [ "${places[$place]}" != "$reference" ]; then
    echo "$place names: ${places[$place]}"
    status=1
  fi
done
[ -n "$reference" ] || { echo "no native method found in java/qeRaGeneralClassw32221.java"; status=1; }
[ $status -eq 0 ] && echo "every place names the same native methods: $reference" \
  || echo "java/qeRaGeneralClassw32221.java names: $reference"
exit $status
