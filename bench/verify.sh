#!/usr/bin/env bash
# Verify benchmark: padmill-cli --verify reading a file against padmill-cli making it and against
# cat reading it into /dev/null, in several content modes, with the page cache warm (the file just
# made is read back). Each round makes the file, verifies it, reads it with cat, and removes it, the
# modes in a new order each round; prints the median wall and CPU times and the ratios of verify to
# make and to cat, with the load average before and after.
#
#   bench/verify.sh [-s MIB] [-r ROUNDS] [-c PATH-TO-PADMILL-CLI]
#
# Defaults: 512 MiB (at most 1024, so that the file stays in the page cache), 5 rounds,
# build/release/cli/padmill-cli. The files go to a new directory under the current one.
set -euo pipefail

size_mib=512
rounds=5
. "$(dirname "$0")/options.sh"
parse_bench_options "" "$@"
[ "$size_mib" -ge 1 ] && [ "$size_mib" -le 1024 ] || { echo "verify: the size must be 1 to 1024 MiB" >&2; exit 1; }
for tool in shuf /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "verify: $tool is missing" >&2; exit 1; }
done

dir="$(mktemp -d "$PWD/padmill-verify.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
out="$dir/bench.bin"
log="$dir/times.txt"

modes=(
    "sequential text|--mode text"
    "random text CR+LF|--mode text --random --seed 5 --newline crlf"
    "counting bytes|--mode binary"
    "random bytes|--mode binary --random --seed 5"
    "byte format|--mode byte --byte AB"
    "noise|--mode noise --seed 5"
    "noise, compressible 50 %, duplicate 50 %|--mode noise --seed 5 --compressible 50 --duplicate 50"
)

# Appends "name what wall cpu" for one timed command; the wall time to the millisecond (time's own
# has hundredths, a tenth of a warm read of 1 GiB).
timed() {
    local name=$1 what=$2 start wall
    shift 2
    start=$EPOCHREALTIME
    /usr/bin/time -f "%U %S" -o "$dir/one.txt" "$@" >/dev/null
    wall=$(awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.3f", e - s }')
    read -r user sys <"$dir/one.txt"
    echo "$name|$what|$wall|$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" >>"$log"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((round = 1; round <= rounds; round++)); do
    while IFS= read -r entry; do
        name=${entry%%|*}
        read -ra options <<<"${entry#*|}"
        timed "$name" make "$cli" --quiet --size "${size_mib}MiB" "${options[@]}" "$out"
        timed "$name" verify "$cli" --verify --quiet --size "${size_mib}MiB" "${options[@]}" "$out"
        timed "$name" read cat "$out"
        rm -f "$out"
    done < <(printf '%s\n' "${modes[@]}" | shuf)
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
column_of() {
    awk -F'|' -v n="$1" -v w="$2" -v c="$3" '$1 == n && $2 == w { print $c }' "$log" | median
}

echo "$size_mib MiB a file, page cache warm, $rounds rounds in a new order each, load average $load_before before, $load_after after"
echo
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo "| mode | make wall s | verify wall s | cat wall s | verify/make wall | verify/cat wall | make CPU s | verify CPU s |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|"
for entry in "${modes[@]}"; do
    name=${entry%%|*}
    make_wall=$(column_of "$name" make 3)
    verify_wall=$(column_of "$name" verify 3)
    read_wall=$(column_of "$name" read 3)
    echo "| $name | $make_wall | $verify_wall | $read_wall | $(ratio "$verify_wall" "$make_wall") | $(ratio "$verify_wall" "$read_wall") | $(column_of "$name" make 4) | $(column_of "$name" verify 4) |"
done
