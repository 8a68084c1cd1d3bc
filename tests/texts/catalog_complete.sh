#!/usr/bin/env bash
# Fails when a text the program shows has no finished English translation in the catalog: lupdate
# reads the sources into a copy of the catalog, as a new text would arrive there, and lrelease
# counts what is unfinished. lrelease counts an entry marked finished as translated whatever it
# holds, so an English text still in Japanese (kana or kanji) or left equal to its source fails too.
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

# Texts whose English is rightly the same as the Japanese: nothing in them to translate.
same_allowed=(
    '%1: %2'  # a file's name and its reason
    '%1: OK'  # a file's name and its verdict, as sha256sum -c words it
)
untranslated=$(ALLOWED=$(printf '%s\n' "${same_allowed[@]}") perl -CSDA -0777 -ne '
    my %allowed = map { $_ => 1 } split /\n/, $ENV{ALLOWED};
    for my $message (split m{</message>}) {
        next unless $message =~ m{<source>(.*?)</source>.*<translation[^>]*>(.*?)</translation>}s;
        my ($source, $english) = ($1, $2);
        if ($english =~ /[\p{Hiragana}\p{Katakana}\p{Han}]/) {
            print "still in Japanese: $english\n";
        } elsif ($english eq $source && !$allowed{$source}) {
            print "same as its source: $english\n";
        }
    }' "$work/padmill_en.ts")
if [ -n "$untranslated" ]; then
    echo "FAIL: English entries left untranslated:"
    echo "$untranslated"
    exit 1
fi
echo PASS
