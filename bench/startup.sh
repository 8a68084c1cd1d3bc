#!/usr/bin/env bash
# Start-up benchmark: how long a start of `padmill-cli --quiet --size 1 NAME` takes against
# `head -c 1 /dev/zero > NAME`, each making a new one-byte file, averaged over many starts, with
# padmill-cli's messages in Japanese and in English; then padmill-cli's peak resident memory over a
# 1 GiB run. The three loops run in a new order each round; the medians of the rounds are printed,
# with the load average before and after.
#
#   bench/startup.sh [-n STARTS] [-r ROUNDS] [-c PATH-TO-PADMILL-CLI]
#
# Defaults: 300 starts a loop, 7 rounds, build/release/cli/padmill-cli. The files go to a new
# directory under the current one, emptied after every loop.
set -euo pipefail

starts=300
rounds=7
own_option() {
    case "$1" in
        n) starts="$2" ;;
        *) return 1 ;;
    esac
}
. "$(dirname "$0")/options.sh"
parse_bench_options "n:" "$@"
cli="$(realpath "$cli")"
for tool in head shuf /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "startup: $tool is missing" >&2; exit 1; }
done

dir="$(mktemp -d "$PWD/padmill-startup.XXXXXX")"
trap 'rm -rf "$dir"' EXIT

# Microseconds a start of the named way, averaged over the loop.
loop() {
    local way=$1 i begin end
    begin=$(date +%s%N)
    case "$way" in
        head) for ((i = 0; i < starts; i++)); do head -c 1 /dev/zero >"$dir/f$i"; done ;;
        ja) for ((i = 0; i < starts; i++)); do LANG=ja_JP.UTF-8 "$cli" --quiet --size 1 "$dir/f$i"; done ;;
        en) for ((i = 0; i < starts; i++)); do LANG=en_US.UTF-8 "$cli" --quiet --size 1 "$dir/f$i"; done ;;
    esac
    end=$(date +%s%N)
    rm -f "$dir"/f*
    echo $(((end - begin) / starts / 1000))
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

declare -A results=([head]="" [ja]="" [en]="")
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((round = 1; round <= rounds; round++)); do
    for way in $(printf '%s\n' head ja en | shuf); do
        results[$way]+="$(loop "$way") "
    done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

head_us=$(echo "${results[head]}" | tr ' ' '\n' | grep . | median)
echo "$starts starts a loop, $rounds rounds in a new order each, load average $load_before before, $load_after after"
echo
echo "| start of | median µs a start | beyond head |"
echo "|---|---:|---:|"
echo "| head -c 1 /dev/zero > NAME | $head_us | |"
for way in ja en; do
    us=$(echo "${results[$way]}" | tr ' ' '\n' | grep . | median)
    label=$([ "$way" = ja ] && echo "LANG=ja_JP.UTF-8" || echo "LANG=en_US.UTF-8")
    echo "| $label padmill-cli --quiet --size 1 NAME | $us | $(awk -v a="$us" -v b="$head_us" 'BEGIN { printf "%+d", a - b }') |"
done

rss_text=$(/usr/bin/time -f %M "$cli" --quiet --size 1GiB "$dir/big.txt" 2>&1 >/dev/null | tail -1)
rm -f "$dir/big.txt"
rss_random=$(/usr/bin/time -f %M "$cli" --quiet --size 1GiB --mode binary --random "$dir/big.bin" 2>&1 >/dev/null | tail -1)
echo
echo "Peak resident memory of a 1 GiB run: text $((rss_text / 1024)).$((rss_text % 1024 * 10 / 1024)) MiB, random bytes $((rss_random / 1024)).$((rss_random % 1024 * 10 / 1024)) MiB"
