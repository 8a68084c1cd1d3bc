#!/usr/bin/env bash
# Fails when a text the program shows has no finished English translation in the catalog: lupdate
# reads the sources into a copy of the catalog, as a new text would arrive there, and lrelease
# counts what is unfinished.
# Usage: catalog_complete.sh LUPDATE LRELEASE SOURCE_DIR LUPDATE_OPTION...
set -euo pipefail
lupdate=$1
lrelease=$2
source=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$source/translations/padmill_en.ts" "$work/"
(cd "$source" && "$lupdate" "$@" texts cli ui app -ts "$work/padmill_en.ts") \
    >"$work/lupdate.log" 2>&1 || { cat "$work/lupdate.log"; exit 1; }
"$lrelease" "$work/padmill_en.ts" -qm "$work/padmill_en.qm" | tee "$work/lrelease.log"
if ! grep -Eq '\(([0-9]+) finished and 0 unfinished\)' "$work/lrelease.log" ||
    grep -q 'untranslated' "$work/lrelease.log"; then
    echo "FAIL: texts without an English translation:"
    grep -B1 'type="unfinished"' "$work/padmill_en.ts" | grep '<source>' || true
    exit 1
fi
echo PASS
