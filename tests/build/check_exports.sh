#!/usr/bin/env bash
# Usage: check_exports.sh TOOL LIBRARY EXPECTED_EXPORTS...
# TOOL is nm for a Linux .so, objdump for a Windows DLL; the library exports the names of all
# the lists together.
set -eu
tool=$1 library=$2
shift 2
fail=0
case "$library" in
  *.dll)
    dump=$("$tool" -p "$library")
    exports=$(printf '%s\n' "$dump" | awk '/\[Ordinal\/Name Pointer\] Table/{t=1;next} t&&/^\t\[/{print $NF;next} t&&!/^\t/{t=0}' | sort)
    imports=$(printf '%s\n' "$dump" | awk '/DLL Name:/{print tolower($3)}' | sort -u)
    allowed="advapi32.dll kernel32.dll msvcrt.dll ntdll.dll user32.dll"
    for dll in $imports; do
      case " $allowed " in *" $dll "*) ;; *) echo "unexpected import: $dll"; fail=1 ;; esac
    done
    echo "imports: $(echo $imports)"
    # A thread-local-storage index taken by a DLL is not given back when it unloads, unless
    # the DLL frees it itself; the C++ and threading runtimes never do.
    if printf '%s\n' "$dump" | grep -qw TlsAlloc; then
      echo "the DLL imports TlsAlloc: some runtime in it takes a thread-local-storage index"
      fail=1
    fi
    ;;
  *)
    exports=$("$tool" -D --defined-only "$library" | awk '{print $NF}' | sort)
    ;;
esac
if ! diff <(cat "$@" | sort) <(printf '%s\n' "$exports"); then
  echo "the export list differs from $* (< expected, > found)"
  fail=1
fi
[ $fail -eq 0 ] && echo "exports: $(echo $exports)"
exit $fail
