#!/usr/bin/env bash
# The installed registry archive defines, with C linkage, only the library's routines, and
# every C++ name it defines lies in the project's namespace duz, carries the library's prefix
# reg, or belongs to the C++ library's templates instantiated for it: no namespace of ours at
# global scope (os, target, the stand-in's) that could meet a user's.
#   check_archive_symbols.sh <nm> <archive>
set -u
nm=$1 archive=$2
symbols=$("$nm" -g --defined-only "$archive" | awk 'NF == 3 && $2 ~ /[TDBR]/ {print $3}' | sort -u)
c_names=$(grep -v -E '^(_Z|\.refptr\.|DW\.ref\.)' <<<"$symbols" | grep -v -E '^(reg[A-Z][A-Za-z]*|statusName)$')
cpp_names=$(grep -E '^_ZNK?[0-9]' <<<"$symbols" | grep -v -E '^_ZNK?(3duz|9__gnu_cxx|10__gnu_pbds)'
             grep -E '^_Z[0-9]' <<<"$symbols" | grep -v -E '^_Z[0-9]+reg[A-Z]')
status=0
[ -z "$c_names" ] || { echo "C names beyond the library's routines:"; echo "$c_names"; status=1; }
[ -z "$cpp_names" ] || { echo "C++ names outside the project's namespace:"; echo "$cpp_names"; status=1; }
[ $status -eq 0 ] && echo "$(wc -l <<<"$symbols") defined names, all the library's own or its namespace's"
exit $status
