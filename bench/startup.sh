#!/usr/bin/env bash
# Start-up benchmark: how long a start of `padmill-cli --quiet --size 1 NAME` takes against
# `head -c 1 /dev/zero > NAME`, each making a new one-byte file, with padmill-cli's messages in
# Japanese and in English, and those of a second build where -b names one; then padmill-cli's peak
# resident memory over a 1 GiB run. Each start is timed alone, and a turn starts every way once in
# a new order: other work on the machine slows the starts of one turn alike, so the difference to
# head's start in the same turn is steadier than the times themselves. Prints the median of each
# way's starts and the median of its differences to head, with the load average before and after.
#
#   bench/startup.sh [-n TURNS] [-r ROUNDS] [-c PATH-TO-PADMILL-CLI] [-b PATH-TO-ANOTHER-PADMILL-CLI]
#
# Defaults: 300 turns a round, 7 rounds (2100 starts of each way), build/release/cli/padmill-cli.
# The files go to a new directory under the current one, emptied after every round.
set -euo pipefail

starts=300
rounds=7
other=""
own_option() {
    case "$1" in
        n) starts="$2" ;;
        b) other="$2" ;;
        *) return 1 ;;
    esac
}
. "$(dirname "$0")/options.sh"
parse_bench_options "n:b:" "$@"
cli="$(realpath "$cli")"
ways=(head ja en)
if [ -n "$other" ]; then
    [ -x "$other" ] || { echo "startup: no padmill-cli at $other" >&2; exit 1; }
    other="$(realpath "$other")"
    ways+=(other-ja other-en)
fi
for tool in head shuf /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "startup: $tool is missing" >&2; exit 1; }
done
[ -n "${EPOCHREALTIME:-}" ] || { echo "startup: needs bash 5 (EPOCHREALTIME)" >&2; exit 1; }

dir="$(mktemp -d "$PWD/padmill-startup.XXXXXX")"
trap 'rm -rf "$dir"' EXIT

# One start of the named way, making the file $1.
start() {
    case "$2" in
        head) head -c 1 /dev/zero >"$1" ;;
        ja) LANG=ja_JP.UTF-8 "$cli" --quiet --size 1 "$1" ;;
        en) LANG=en_US.UTF-8 "$cli" --quiet --size 1 "$1" ;;
        other-ja) LANG=ja_JP.UTF-8 "$other" --quiet --size 1 "$1" ;;
        other-en) LANG=en_US.UTF-8 "$other" --quiet --size 1 "$1" ;;
    esac
}

label() {
    case "$1" in
        head) echo "head -c 1 /dev/zero > NAME" ;;
        ja) echo "LANG=ja_JP.UTF-8 padmill-cli --quiet --size 1 NAME" ;;
        en) echo "LANG=en_US.UTF-8 padmill-cli --quiet --size 1 NAME" ;;
        other-ja) echo "LANG=ja_JP.UTF-8 $other --quiet --size 1 NAME" ;;
        other-en) echo "LANG=en_US.UTF-8 $other --quiet --size 1 NAME" ;;
    esac
}

# One line a turn: the microseconds of each way's start, in the order of ways.
times="$dir/times.txt"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((round = 1; round <= rounds; round++)); do
    for ((turn = 0; turn < starts; turn++)); do
        declare -A took=()
        for k in $(seq 0 $((${#ways[@]} - 1)) | shuf); do
            begin=${EPOCHREALTIME/./}
            start "$dir/f$turn.$k" "${ways[$k]}"
            took[$k]=$((${EPOCHREALTIME/./} - begin))
        done
        line=""
        for ((k = 0; k < ${#ways[@]}; k++)); do line+="${took[$k]} "; done
        echo "$line" >>"$times"
    done
    rm -f "$dir"/f*
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The median of column k over every turn, and of its differences to column 1 (head).
medians() {
    echo "$(awk -v k="$1" '{ print $k }' "$times" | median) $(awk -v k="$1" '{ print $k - $1 }' "$times" | median)"
}

echo "$((starts * rounds)) starts of each way, $rounds rounds of $starts turns, each turn in a new order," \
    "load average $load_before before, $load_after after"
echo
echo "| start of | median µs a start | beyond head, median of the turns |"
echo "|---|---:|---:|"
for ((k = 0; k < ${#ways[@]}; k++)); do
    read -r us beyond < <(medians $((k + 1)))
    beyond=$([ "$k" -eq 0 ] || awk -v d="$beyond" 'BEGIN { printf "%+d", d }')
    echo "| $(label "${ways[$k]}") | $(printf '%.0f' "$us") | $beyond |"
done

rss_text=$(/usr/bin/time -f %M "$cli" --quiet --size 1GiB "$dir/big.txt" 2>&1 >/dev/null | tail -1)
rm -f "$dir/big.txt"
rss_random=$(/usr/bin/time -f %M "$cli" --quiet --size 1GiB --mode binary --random "$dir/big.bin" 2>&1 >/dev/null | tail -1)
echo
echo "Peak resident memory of a 1 GiB run: text $((rss_text / 1024)).$((rss_text % 1024 * 10 / 1024)) MiB, random bytes $((rss_random / 1024)).$((rss_random % 1024 * 10 / 1024)) MiB"
