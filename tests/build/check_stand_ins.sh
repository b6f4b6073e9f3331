#!/usr/bin/env bash
# Usage: check_stand_ins.sh NM READELF STAND_INS_LIBRARY JNI_LIBRARY VERSION_SCRIPT
# The stand-ins' shared library exports the target's functions (namespace duz::target) and
# nothing else, each under the version node that its version script names; the JNI library
# names it as needed, finds it beside itself, and asks each of those functions by that version,
# so that it never binds to the stand-ins of another version in the same process.
set -eu
nm=$1 readelf=$2 stand_ins=$3 jni=$4 script=$5
node=$(awk 'NR == 1 {print $1}' "$script")
fail=0

names=$("$nm" -D --defined-only "$stand_ins" | awk '{print $NF}')
strays=$(printf '%s\n' "$names" | grep -v -x -e "$node" -e "_ZN3duz6target.*@@$node" || true)
if [ -n "$strays" ]; then
  echo "the stand-ins export outside duz::target or without the version $node:"
  printf '%s\n' "$strays"
  fail=1
fi

unversioned=$("$nm" -D --undefined-only "$jni" | awk '{print $NF}' | grep '^_ZN3duz6target' |
  grep -v "@$node\$" || true)
if [ -n "$unversioned" ]; then
  echo "the JNI library asks for stand-ins without the version $node:"
  printf '%s\n' "$unversioned"
  fail=1
fi

dynamic=$("$readelf" -d "$jni")
soname=$("$readelf" -d "$stand_ins" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
for entry in "(NEEDED).*\[$soname\]" "(RUNPATH).*\[\\\$ORIGIN\]"; do
  if ! printf '%s\n' "$dynamic" | grep -q "$entry"; then
    echo "the JNI library's dynamic section lacks $entry"
    fail=1
  fi
done

[ $fail -eq 0 ] && echo "$(printf '%s\n' "$names" | grep -c "@@$node") names under $node, needed as $soname"
exit $fail
