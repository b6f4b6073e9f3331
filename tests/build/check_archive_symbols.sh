#!/usr/bin/env bash
# The installed registry archive defines, with C linkage, only the library's routines, and
# every C++ name it defines lies in the project's namespace or in a template of the C++ library
# instantiated for it: no global os, target or stand-in namespace that could meet a user's.
#   check_archive_symbols.sh <nm> <archive>
set -u
nm=$1 archive=$2
symbols=$("$nm" -g --defined-only "$archive" | awk 'NF == 3 && $2 ~ /[TDBR]/ {print $3}' | sort -u)
c_names=$(grep -v -E '^(_Z|\.refptr\.|DW\.ref\.)' <<<"$symbols" | grep -v -E '^(reg[A-Z][A-Za-z]*|statusName)$')
cpp_names=$(grep -E '^_ZN(2os|6target|8stand_in|12duz_registry)' <<<"$symbols")
status=0
[ -z "$c_names" ] || { echo "C names beyond the library's routines:"; echo "$c_names"; status=1; }
[ -z "$cpp_names" ] || { echo "internal namespaces at global scope:"; echo "$cpp_names"; status=1; }
[ $status -eq 0 ] && echo "$(wc -l <<<"$symbols") defined names, all the library's own or its namespace's"
exit $status
