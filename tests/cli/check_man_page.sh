#!/usr/bin/env bash
# Every long option that padmill-cli --help lists is described in the manual page's source.
# Usage: check_man_page.sh PADMILL_CLI PAGE_SOURCE
set -euo pipefail

cli=${1:?usage: $0 PADMILL_CLI PAGE_SOURCE}
page=${2:?usage: $0 PADMILL_CLI PAGE_SOURCE}

options=$("$cli" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || { echo "padmill-cli --help lists no long option"; exit 1; }
missing=0
for option in $options; do
  if ! grep -qF -- "*$option*" "$page"; then
    echo "$option is not described in $page"
    missing=1
  fi
done
exit "$missing"
