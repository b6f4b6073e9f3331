# Sourced by the scripts that run Windows programs: makes a throwaway wine prefix for this run
# and ends its wineserver and removes it when the script exits. duz_wine_code_page_prefixes
# adds one such prefix for each other ANSI code page the tests run in (DUZ_WINEPREFIX_CP932 and
# so on, each booted in its own locale by cmake/wine-run.sh).
#
# Each prefix keeps one idle program running until the end. Without it Wine shuts the prefix's
# session down a few seconds after its last program ends, and the next program waits for the
# session to start again: a settings-change broadcast then waits 5 s on each window of the
# starting services.
duz_wine_prefixes=()
duz_wine_here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
duz_wine_cleanup() {
  local prefix
  for prefix in "${duz_wine_prefixes[@]}"; do
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
    # The wineserver and its programs write into the prefix until they are gone.
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -w 2>/dev/null || true
    rm -rf "$prefix"
  done
}
trap duz_wine_cleanup EXIT

# Boots a new prefix for the code page and starts its idle program, which waits for a line on
# a pipe that it holds open itself, so the read never ends.
duz_wine_boot() {
  local codepage=$1 prefix=$2
  local run=(env "DUZ_WINE_CODEPAGE=$codepage" "DUZ_WINEPREFIX_CP$codepage=$prefix"
             bash "$duz_wine_here/cmake/wine-run.sh")
  "${run[@]}" wineboot -i >/dev/null 2>&1
  mkfifo "$prefix/keep-alive"
  DUZ_WINE_RUN_ONCE=1 "${run[@]}" cmd.exe /c "set /p line=" 3<>"$prefix/keep-alive" \
    <"$prefix/keep-alive" >/dev/null 2>&1 &
}

DUZ_WINEPREFIX=$(mktemp -d /tmp/duz-wine.XXXXXX)
export DUZ_WINEPREFIX
duz_wine_prefixes+=("$DUZ_WINEPREFIX")
duz_wine_boot 1252 "$DUZ_WINEPREFIX"

duz_wine_code_page_prefixes() {
  local codepage prefix pids=()
  for codepage in $(bash "$duz_wine_here/scripts/code-pages.sh" all); do
    [ "$codepage" = 1252 ] && continue
    prefix=$(mktemp -d /tmp/duz-wine.XXXXXX)
    duz_wine_prefixes+=("$prefix")
    export "DUZ_WINEPREFIX_CP$codepage=$prefix"
    duz_wine_boot "$codepage" "$prefix" &
    pids+=($!)
  done
  wait "${pids[@]}"
}
