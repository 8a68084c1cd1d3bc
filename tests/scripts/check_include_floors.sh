#!/usr/bin/env bash
# Core's folders are floors and an include only goes down: run/ may include settings/, content/ and
# platform/; settings/ content/ and platform/; content/ platform/ alone; platform/ none of them.
# Fails naming every include that climbs back up.
set -euo pipefail
core="$(cd "$(dirname "$0")/../../core" && pwd)"
floors=(platform content settings run)
status=0
for ((i = 0; i < ${#floors[@]}; i++)); do
  above=("${floors[@]:i+1}")
  [ ${#above[@]} -gt 0 ] || continue
  pattern="^#include \"($(IFS='|'; echo "${above[*]}"))/"
  if climbs=$(grep -rnE "$pattern" "$core/${floors[i]}"); then
    echo "core/${floors[i]}/ includes a folder above it:"
    echo "${climbs//$core\//core/}"
    status=1
  fi
done
exit $status
