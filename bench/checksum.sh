#!/usr/bin/env bash
# What --checksum costs: padmill-cli writes SIZE MiB of every content mode to standard output
# (sent to /dev/null, so that no disk is measured) without a checksum and with md5, sha1 and
# sha256; dd from /dev/zero to /dev/null runs in the same rounds as the floor. Every round takes
# the runs in a new order. Prints, as a Markdown table, the median wall time of each run and its
# extra time over the same mode without a checksum.
#
#   bench/checksum.sh [-s MIB] [-r ROUNDS] [-c PATH-TO-PADMILL-CLI]
#
# Defaults: 512 MiB, 5 rounds, build/release/cli/padmill-cli.
set -euo pipefail

size_mib=512
rounds=5

. "$(dirname "$0")/options.sh"
parse_bench_options "" "$@"
for tool in dd shuf /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "checksum: $tool is missing" >&2; exit 1; }
done

declare -A modes=([text]="-m text" [random-text]="-m text -r" [binary]="-m binary"
                  [random-binary]="-m binary -r" [byte]="-m byte")
runs=(dd)
for mode in text random-text binary random-binary byte; do
    for sum in none md5 sha1 sha256; do
        runs+=("$mode/$sum")
    done
done

times="$(mktemp)"
one="$(mktemp)"
trap 'rm -f "$times" "$one"' EXIT
for ((round = 1; round <= rounds; round++)); do
    for run in $(printf '%s\n' "${runs[@]}" | shuf); do
        if [ "$run" = dd ]; then
            command=(dd if=/dev/zero of=/dev/null bs=1M count="$size_mib" status=none)
        else
            mode=${run%/*}
            sum=${run#*/}
            # shellcheck disable=SC2206
            command=("$cli" - -q -S 1 -s "$size_mib" -u mb ${modes[$mode]})
            [ "$sum" = none ] || command+=(--checksum "$sum")
        fi
        /usr/bin/time -f "%e" -o "$one" "${command[@]}" >/dev/null 2>/dev/null
        echo "$run $(tail -1 "$one")" >>"$times"
    done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "$size_mib MiB to /dev/null, median of $rounds rounds"
echo
echo "| run | seconds | extra over no checksum |"
echo "|---|---|---|"
for run in "${runs[@]}"; do
    seconds=$(awk -v r="$run" '$1 == r { print $2 }' "$times" | median)
    extra=""
    if [ "$run" != dd ] && [ "${run#*/}" != none ]; then
        base=$(awk -v r="${run%/*}/none" '$1 == r { print $2 }' "$times" | median)
        extra=$(awk -v s="$seconds" -v b="$base" 'BEGIN { printf "%+.2f s", s - b }')
    fi
    echo "| $run | $seconds | $extra |"
done
