# Sourced by the scripts that run Windows programs: makes a throwaway wine prefix for this run
# and ends its wineserver and removes it when the script exits.
DUZ_WINEPREFIX=$(mktemp -d /tmp/duz-wine.XXXXXX)
export DUZ_WINEPREFIX
duz_wine_cleanup() {
  WINEPREFIX=$DUZ_WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$DUZ_WINEPREFIX"
}
trap duz_wine_cleanup EXIT
WINEPREFIX=$DUZ_WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
