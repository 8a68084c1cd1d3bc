#!/usr/bin/env bash
# A manual page, made by scdoc and read as man shows it, holds no scdoc or roff markup: no word left
# between underscores or asterisks (scdoc takes _ after a letter or digit literally), no roff escape
# (\fB, \(em, \[..], \&, \e, \-, \*). Names such as LC_ALL or O_DIRECT are text, and so are the
# escapes the checksum tools write (\\, \n, \r). 77: man is not installed.
# Usage: check_man_markup.sh SCDOC PAGE_SOURCE...
set -uo pipefail

scdoc=${1:?usage: $0 SCDOC PAGE_SOURCE...}
shift
[ $# -gt 0 ] || { echo "usage: $0 SCDOC PAGE_SOURCE..."; exit 2; }
command -v man >/dev/null || { echo "SKIPPED: man is not installed (Debian package man-db)"; exit 77; }
page=$(mktemp)
trap 'rm -f "$page"' EXIT
failed=0
for source in "$@"; do
  "$scdoc" <"$source" >"$page" || { echo "scdoc refuses $source"; failed=1; continue; }
  text=$(LANG=C.UTF-8 MANWIDTH=200 man -l "$page" 2>&1) || { echo "man cannot show $source"; failed=1; continue; }
  left=$(grep -nE -e '(^|[^[:alnum:]_])\*[^*[:space:]]([^*]*[^*[:space:]])?\*' \
    -e '_[^_[:space:]]+_([^[:alnum:]_]|$)' -e '\\(f[[:upper:][(]|[([&e*-]|s[-+0-9])' <<<"$text")
  if [ -n "$left" ]; then
    echo "markup left in $source as man shows it:"
    echo "$left"
    failed=1
  fi
done
exit "$failed"
