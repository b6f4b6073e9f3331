#!/usr/bin/env bash
# Measures the ANSI code page that Wine chooses in each UTF-8 locale that Debian ships
# (/usr/share/i18n/SUPPORTED), each made with localedef into a scratch folder, and writes
# "locale code page" lines to platform/tools/codepages/locales.txt, which the Linux build's
# choice is tested against. Needs the windows preset built.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-prefix.sh
locales=$(mktemp -d /tmp/duz-locales.XXXXXX)
trap 'rm -rf "$locales"; duz_wine_cleanup' EXIT
grep -E '^[^#]+ UTF-8$' /usr/share/i18n/SUPPORTED | cut -d' ' -f1 | sort -u >"$locales/names"
# localedef -i takes the source without the charset: "sr_RS@latin" from "sr_RS.UTF-8@latin".
xargs -P 4 -I{} sh -c 'source=$(echo "{}" | sed "s/\.UTF-8//"); \
  localedef -i "$source" -f UTF-8 "$0/{}" >/dev/null 2>&1 || echo "no locale {}" >&2' \
  "$locales" <"$locales/names"
out=platform/tools/codepages/locales.txt
{
  echo "# The ANSI code page Wine chooses for LANG=<locale>, measured by scripts/codepage-locales.sh."
  while read -r name; do
    # Wine takes the code page from each process's own locale, so one prefix serves them all.
    page=$(env -u LC_ALL -u LC_CTYPE LOCPATH="$locales" LANG="$name" WINEPREFIX="$DUZ_WINEPREFIX" \
           WINEDEBUG=-all /usr/lib/wine/wine64 build/windows/out/codepage_table_measure.exe |
           tr -d '\r')
    echo "$name $page"
  done <"$locales/names"
} >"$out.new"
mv "$out.new" "$out"
echo "$out: $(grep -vc '^#' "$out") locales"
