#!/usr/bin/env bash
# The installed registry archive defines, with C linkage, exactly the routines that its public
# header declares, and every C++ name it defines lies in the project's namespace duz or belongs
# to the C++ library's templates instantiated for it: no name of ours at global scope that
# could meet a user's.
#   check_archive_symbols.sh <nm> <archive> <public header>
set -u
nm=$1 archive=$2 header=$3
# Each declaration of the header starts in the first column, its routine's name before the
# first parenthesis; the lines after it are indented.
declared=$(grep -E '^[A-Za-z_]' "$header" | grep -v '^#' |
           sed -nE 's/^[^(]*[^A-Za-z0-9_(]([A-Za-z_][A-Za-z0-9_]*)\(.*/\1/p' | sort -u)
[ -n "$declared" ] || { echo "no routine found in $header"; exit 1; }
# Every defined global name, weak ones and template instantiations included; the compiler's
# references to the personality routine and, on Windows, to data in other objects are no
# names of ours.
symbols=$("$nm" -g --defined-only "$archive" | awk 'NF == 3 {print $3}' |
          grep -v -E '^(\.refptr\.|DW\.ref\.)' | sort -u)
c_names=$(grep -v '^_Z' <<<"$symbols")
# A mangled name, past a vtable, typeinfo, guard variable or function-local prefix, begins
# with its outermost scope: duz, std (St, or Sa, Sb, Ss for its allocator and strings),
# __gnu_cxx or __gnu_pbds.
cpp_names=$(grep '^_Z' <<<"$symbols" |
            grep -v -E '^_Z(T[VIST]|GV)?Z?N?[KVr]*(3duz|St|S[abs]|9__gnu_cxx|10__gnu_pbds)')
status=0
if [ "$c_names" != "$declared" ]; then
    echo "C names defined (>) differ from the routines $header declares (<):"
    diff <(echo "$declared") <(echo "$c_names") | grep '^[<>]'
    status=1
fi
[ -z "$cpp_names" ] || { echo "C++ names outside the project's namespace:"; echo "$cpp_names"; status=1; }
[ $status -eq 0 ] &&
    echo "$(wc -l <<<"$symbols") defined names: the $(wc -l <<<"$declared") routines of the header, the rest in duz or the C++ library"
exit $status
