#!/usr/bin/env bash
# Usage: check_stand_in_exports.sh NM LIBRARY VERSION_SCRIPT
# The stand-ins' shared library exports the target's functions (namespace duz::target) and
# nothing else, each under the version node that its version script names, so that a JNI
# library of another version never binds to them.
set -eu
nm=$1 library=$2 script=$3
node=$(awk 'NR == 1 {print $1}' "$script")
names=$("$nm" -D --defined-only "$library" | awk '{print $NF}')
strays=$(printf '%s\n' "$names" | grep -v -x -e "$node" -e "_ZN3duz6target.*@@$node" || true)
if [ -n "$strays" ]; then
  echo "exported outside duz::target or without the version $node:"
  printf '%s\n' "$strays"
  exit 1
fi
echo "$(printf '%s\n' "$names" | grep -c "@@$node") names, each under $node"
