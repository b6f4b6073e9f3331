#!/usr/bin/env bash
# Runs a Windows program under wine64. The test scripts hand in a throwaway prefix through
# DUZ_WINEPREFIX; without one, this run makes its own and removes it afterwards.
set -u
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
# Wine takes the ANSI code page from the locale: DUZ_WINE_LANG picks another one (ja_JP.UTF-8
# gives 932).
unset LC_ALL LC_CTYPE
export LANG=${DUZ_WINE_LANG:-C.UTF-8}
if [ -n "${DUZ_WINEPREFIX:-}" ]; then
  export WINEPREFIX=$DUZ_WINEPREFIX
  exec "$wine" "$@"
fi
WINEPREFIX=$(mktemp -d /tmp/duz-wine.XXXXXX)
export WINEPREFIX
"$wine" wineboot -i >/dev/null 2>&1
"$wine" "$@"
rc=$?
"$wineserver" -k 2>/dev/null
rm -rf "$WINEPREFIX"
exit $rc
