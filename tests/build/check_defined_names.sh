#!/usr/bin/env bash
# The archive or objects define, with C linkage, exactly the names declared for them, and every
# C++ name they define lies in the project's namespace duz or belongs to the C++ library's
# templates instantiated for it (or to jni.h's inline members of JNIEnv): no name of ours at
# global scope that could meet a user's.
#   check_defined_names.sh <nm> <declared>... -- <archive or object>...
# Each declared file is a header, whose routines are read from it, or a list of names, one a
# line. An argument after -- may be a CMake list of files (a target's objects).
set -u
nm=$1
shift
declared_files=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do declared_files+=("$1"); shift; done
shift
files=()
for argument in "$@"; do
    IFS=';' read -ra listed <<<"$argument"
    files+=("${listed[@]}")
done
# A header's declarations each start in the first column, the routine's name before the first
# parenthesis; the lines after it are indented.
declared=$(for file in "${declared_files[@]}"; do
             case "$file" in
               *.h) grep -E '^[A-Za-z_]' "$file" | grep -v '^#' |
                    sed -nE 's/^[^(]*[^A-Za-z0-9_(]([A-Za-z_][A-Za-z0-9_]*)\(.*/\1/p' ;;
               *) cat "$file" ;;
             esac
           done | sort -u)
[ -n "$declared" ] || { echo "no name declared in ${declared_files[*]}"; exit 1; }
# Every defined global name, weak ones and template instantiations included; the compiler's
# references to the personality routine and, on Windows, to data in other objects are no
# names of ours.
symbols=$("$nm" -g --defined-only "${files[@]}" | awk 'NF == 3 {print $3}' |
          grep -v -E '^(\.refptr\.|DW\.ref\.)' | sort -u)
c_names=$(grep -v '^_Z' <<<"$symbols")
# A mangled name, past a vtable, typeinfo, guard variable or function-local prefix, begins
# with its outermost scope: duz, std (St, or Sa, Sb, Ss for its allocator and strings),
# __gnu_cxx, __gnu_pbds or JNIEnv_.
scopes='3duz|St|S[abs]|9__gnu_cxx|10__gnu_pbds|7JNIEnv_'
cpp_names=$(grep '^_Z' <<<"$symbols" | grep -v -E "^_Z(T[VIST]|GV)?Z?N?[KVr]*($scopes)")
status=0
if [ "$c_names" != "$declared" ]; then
    echo "C names defined (>) differ from those declared in ${declared_files[*]} (<):"
    diff <(echo "$declared") <(echo "$c_names") | grep '^[<>]'
    status=1
fi
if [ -n "$cpp_names" ]; then
    echo "C++ names outside the project's namespace:"
    echo "$cpp_names"
    status=1
fi
[ $status -eq 0 ] && echo "$(wc -l <<<"$symbols") defined names: the $(wc -l <<<"$declared")" \
    "declared, the rest in duz or the C++ library"
exit $status
