#!/usr/bin/env bash
# A file of zeros: padmill-cli's byte mode with code 00 (its blocks allocated, not written) against
# fallocate -l (the same allocation), truncate -s (a sparse file, for scale) and dd from /dev/zero
# with oflag=direct (every block written; plain dd where the file system refuses direct writes,
# as tmpfs does). Each run makes one file of SIZE MiB in each directory and deletes it again;
# every round takes the runs in a new order. Prints the load before and after and, as a Markdown
# table, the median wall time of each run in each directory.
#
#   bench/zeros.sh [-s MIB] [-r ROUNDS] [-d DIR]... [-c PATH-TO-PADMILL-CLI]
#
# Defaults: 20480 MiB (20 GiB), 3 rounds, the directories ${TMPDIR:-/tmp} and /dev/shm,
# build/release/cli/padmill-cli. The directories need SIZE MiB free.
set -euo pipefail

size_mib=20480
rounds=3
dirs=()

own_option() {
    [ "$1" = d ] || return 1
    dirs+=("$2")
}
. "$(dirname "$0")/options.sh"
parse_bench_options "d:" "$@"
[ "${#dirs[@]}" -gt 0 ] || dirs=("${TMPDIR:-/tmp}" /dev/shm)
for tool in dd fallocate truncate shuf; do
    command -v "$tool" >/dev/null || { echo "zeros: $tool is missing" >&2; exit 1; }
done

times="$(mktemp)"
work=()
cleanup() {
    rm -f "$times"
    for dir in "${work[@]}"; do rm -rf "$dir"; done
}
trap cleanup EXIT
for dir in "${dirs[@]}"; do
    work+=("$(mktemp -d "$dir/padmill-zeros.XXXXXX")")
done

# Runs one command of the run named $1 in $2, the file $2/zeros, and records its wall time.
time_run() {
    local run="$1" dir="$2" file="$2/zeros"
    local command
    case "$run" in
        padmill) command=("$cli" -q -m byte -b 00 -s "$size_mib" -u mb "$file") ;;
        fallocate) command=(fallocate -l "${size_mib}MiB" "$file") ;;
        truncate) command=(truncate -s "${size_mib}M" "$file") ;;
        dd) command=(dd if=/dev/zero of="$file" bs=1M count="$size_mib" oflag=direct status=none) ;;
    esac
    local start=$EPOCHREALTIME
    if ! "${command[@]}" 2>/dev/null; then
        [ "$run" = dd ] || { echo "zeros: $run failed in $dir" >&2; exit 1; }
        rm -f "$file"
        run=dd-buffered
        start=$EPOCHREALTIME
        dd if=/dev/zero of="$file" bs=1M count="$size_mib" status=none
    fi
    local end=$EPOCHREALTIME
    [ "$(stat -c %s "$file")" -eq $((size_mib * 1048576)) ] || { echo "zeros: $run made a wrong size" >&2; exit 1; }
    rm -f "$file"
    echo "$run ${dir%/padmill-zeros.*} $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }')" >>"$times"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 1; round <= rounds; round++)); do
    for dir in "${work[@]}"; do
        for run in $(printf '%s\n' padmill fallocate truncate dd | shuf); do
            time_run "$run" "$dir"
        done
    done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo
echo "$size_mib MiB of zeros, median of $rounds rounds"
echo
echo "| directory | run | seconds |"
echo "|---|---|---|"
for dir in "${dirs[@]}"; do
    for run in padmill fallocate truncate dd dd-buffered; do
        grep -q "^$run $dir " "$times" || continue
        seconds=$(awk -v r="$run" -v d="$dir" '$1 == r && $2 == d { print $3 }' "$times" | median)
        echo "| $dir | $run | $seconds |"
    done
done
