#!/usr/bin/env bash
# Runs a Windows program under wine64. DUZ_WINE_CODEPAGE chooses the ANSI code page: Wine takes
# it from the locale, which cmake/code-pages.txt gives for each (1252 from C.UTF-8, 932 from
# ja_JP, 1251 from ru_RU, ...); 65001 comes from the program's manifest, so its run uses the
# C.UTF-8 locale. The test scripts
# hand in a throwaway prefix per code page through DUZ_WINEPREFIX_CP<code page> (and the 1252
# one, the default, through DUZ_WINEPREFIX); without one, this run makes its own and removes it
# afterwards. One prefix never serves two locales, so no wineserver does either.
set -u
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
codepage=${DUZ_WINE_CODEPAGE:-1252}
LANG=$(bash "$(dirname "${BASH_SOURCE[0]}")/../scripts/code-pages.sh" locale "$codepage") ||
  { echo "wine-run.sh: no locale for code page $codepage" >&2; exit 2; }
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml=" LANG
unset LC_ALL LC_CTYPE
prefix_variable=DUZ_WINEPREFIX_CP$codepage
prefix=${!prefix_variable:-}
if [ -z "$prefix" ] && [ "$codepage" = 1252 ]; then prefix=${DUZ_WINEPREFIX:-}; fi
# On a loaded machine Wine now and then fails to start a program at all: it exits non-zero having
# written nothing. A test program always writes something, so such a run is tried once more and
# said so; a program that wrote anything, even its first line, is never run twice. A program
# that its prefix's end kills also exits so (with 1): DUZ_WINE_RUN_ONCE keeps such a program,
# the test prefixes' idle one, from being started again in a prefix on its way out.
run_once_more_if_silent() {
  local out err rc
  out=$(mktemp /tmp/duz-wine-out.XXXXXX) err=$(mktemp /tmp/duz-wine-err.XXXXXX)
  "$wine" "$@" >"$out" 2>"$err"
  rc=$?
  if [ $rc -ne 0 ] && [ -z "${DUZ_WINE_RUN_ONCE:-}" ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
    echo "wine-run.sh: $1 exited with $rc and wrote nothing; running it once more" >&2
    "$wine" "$@" >"$out" 2>"$err"
    rc=$?
  fi
  cat "$out"
  cat "$err" >&2
  rm -f "$out" "$err"
  return $rc
}
if [ -n "$prefix" ]; then
  export WINEPREFIX=$prefix
  run_once_more_if_silent "$@"
  exit $?
fi
WINEPREFIX=$(mktemp -d /tmp/duz-wine.XXXXXX)
export WINEPREFIX
"$wine" wineboot -i >/dev/null 2>&1
run_once_more_if_silent "$@"
rc=$?
"$wineserver" -k 2>/dev/null
rm -rf "$WINEPREFIX"
exit $rc
