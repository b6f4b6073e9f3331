#!/usr/bin/env bash
# Runs JUnit in a JVM that checks every JNI call the library makes, prints what the run
# printed, and fails when a test failed or the JVM reported any misuse of JNI.
# Usage: run_junit.sh JAVA JUNIT_CONSOLE_JAR LIBRARY_DIR CLASS_PATH JUNIT_OPTIONS...
set -uo pipefail
java=$1 junit=$2 library_dir=$3 class_path=$4
shift 4

log=$(mktemp)
trap 'rm -f "$log"' EXIT

"$java" -Xcheck:jni -Djava.library.path="$library_dir" -jar "$junit" \
  --class-path "$class_path" --disable-banner --disable-ansi-colors --details=tree \
  --fail-if-no-tests "$@" >"$log" 2>&1
status=$?
cat "$log"

# -Xcheck:jni reports misuse as "WARNING in native method: ..." (or FATAL ERROR, which also
# ends the JVM), and local references beyond the guaranteed capacity as "WARNING: JNI local refs".
if grep -E -q 'WARNING in native method|FATAL ERROR in native method|WARNING: JNI' "$log"; then
  echo "run_junit.sh: the JVM reported JNI misuse (lines above)" >&2
  exit 1
fi
exit "$status"
