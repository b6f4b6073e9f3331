#!/usr/bin/env bash
# The name each jar has on the module path, as the JDK derives it (jar --describe-module), is
# the one expected: the module jar's from its descriptor, the JUnit extension's from its
# manifest whatever the file is called, and none for the class-path jar, which holds the
# unnamed package.
#   check_module_names.sh <jar tool> <expected> <jar>...
set -euo pipefail
jar=$1 expected=$2
shift 2
for file in "$@"; do
  description=$("$jar" --describe-module --file "$file" 2>&1 || true)
  name=$(sed -nE 's/^(\S+) jar:file:.*!\/module-info\.class$/\1 (module-info.class)/p;
                  s/^(\S+) automatic$/\1 (automatic)/p' <<<"$description")
  echo "$(basename "$file"): ${name:-none ($(tail -n 1 <<<"$description"))}"
done | diff -u "$expected" -
