#!/usr/bin/env bash
# The shapes of noise: files of padmill-cli --mode noise at several compressible and duplicate
# shares and block sizes, each compressed by gzip -6, zstd -3, lz4 -1 and xz -6 (through a pipe into
# wc -c) and cut into blocks by block_dups.py beside this script, which counts the blocks equal to an
# earlier one at the file's --block, at 8 times it and at half of it. Prints, as a Markdown table,
# what was asked and, in percent of the file, what each compressor left and what deduplication at
# each block size found; then the file of no compressible share under zstd --long=27 -19 (a 128 MiB
# window: the repeats of a short cycle would fall inside it). The tools' versions and the load
# average before and after come first. The compressors and the hashing of a file run side by side,
# and the zstd --long file beside the table.
#
#   bench/shapes.sh [-s MIB] [-l MIB] [-x THREADS] [-c PATH-TO-PADMILL-CLI]
#   bench/shapes.sh -U GIB [-c PATH-TO-PADMILL-CLI]
#
# Defaults: 256 MiB files; the zstd --long=27 -19 file as large (-l: smaller, as it takes some 120 s
# for 256 MiB on one core of a 2.4 GHz EPYC); xz with -T0, a thread for each CPU (xz then compresses
# blocks of 24 MiB each on its own: that changes nothing for --compressible, whose repeats lie within a
# chunk, but xz misses the copies of --duplicate whose source lies in the block before; -x 1 for one
# block, some 70 s a file); build/release/cli/padmill-cli. The cases: compressible 0, 10, 25, 50, 75
# and 90 % alone; duplicate 10, 50 and 90 % alone at blocks of 512 B, 4 KiB, 64 KiB and 1 MiB; both at
# 50 % at 4 KiB. Each file is made in a new directory under the current one and removed after its row.
# The table takes about 20 s a file of 256 MiB with -x 6 on a 2.4 GHz EPYC, most of it xz's.
#
# The uniqueness run (-U GIB, in place of the table): GIB GiB of noise written to standard output
# into block_dups.py at 4 KiB (-U 50, the largest file padmill-cli makes: 13,107,200 blocks), which
# must find no equal blocks; prints the count and the time the run took, and exits 1 where it finds
# any. block_dups.py keeps about 110 bytes a block: 1.5 GB at 50 GiB.
#
# Needs Debian's gzip, zstd, lz4, xz-utils and python3 (3.9 or later).
set -euo pipefail

size_mib=256
long_mib=""
xz_threads=0
unique_gib=""
own_option() {
    case "$1" in
        l) long_mib="$2" ;;
        x) xz_threads="$2" ;;
        U) unique_gib="$2" ;;
        *) return 1 ;;
    esac
}
. "$(dirname "$0")/options.sh"
parse_bench_options "l:x:U:" "$@"
long_mib=${long_mib:-$size_mib}
[ "$size_mib" -ge 1 ] 2>/dev/null || { echo "shapes: the size must be a whole number of MiB from 1" >&2; exit 2; }
[ "$long_mib" -ge 1 ] 2>/dev/null || { echo "shapes: the zstd --long size must be a whole number of MiB from 1" >&2; exit 2; }
[ -z "$unique_gib" ] || { [ "$unique_gib" -ge 1 ] && [ "$unique_gib" -le 50 ]; } 2>/dev/null ||
    { echo "shapes: -U takes a whole number of GiB from 1 to 50" >&2; exit 2; }

hasher="$(dirname "$0")/block_dups.py"
missing=()
for tool in gzip zstd lz4 xz python3 wc; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "shapes: missing ${missing[*]} (Debian's packages gzip, zstd, lz4, xz-utils, python3, coreutils)" >&2
    exit 1
fi
python3 -c 'import math; math.lcm' 2>/dev/null || { echo "shapes: python3 is older than 3.9 (no math.lcm)" >&2; exit 1; }

seconds_since() { awk -v s="$1" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.1f", e - s }'; }
load() { cut -d ' ' -f 1-3 /proc/loadavg; }

if [ -n "$unique_gib" ]; then
    echo "uniqueness: $unique_gib GiB of --mode noise --seed 1 into block_dups.py at 4096 bytes, $(nproc) CPUs (nproc)"
    echo "load average before: $(load)"
    counts="$(mktemp)"
    trap 'rm -f "$counts"' EXIT
    start=$EPOCHREALTIME
    "$cli" - --quiet --mode noise --size "${unique_gib}GiB" --seed 1 | python3 "$hasher" 4096 >"$counts"
    seconds=$(seconds_since "$start")
    read -r _ blocks equal share <"$counts"
    echo "load average after: $(load)"
    echo "$blocks blocks of 4096 bytes, $equal equal to an earlier one ($share %), in $seconds s"
    [ "$blocks" -eq $((unique_gib << 18)) ] || { echo "shapes: $((unique_gib << 18)) blocks expected" >&2; exit 1; }
    [ "$equal" -eq 0 ] || exit 1
    exit 0
fi

dir="$(mktemp -d "$PWD/padmill-shapes.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
file="$dir/noise.bin"

# compressible duplicate block
cases=("0 0 4096" "10 0 4096" "25 0 4096" "50 0 4096" "75 0 4096" "90 0 4096")
for block in 512 4096 65536 1048576; do
    for duplicate in 10 50 90; do
        cases+=("0 $duplicate $block")
    done
done
cases+=("50 50 4096")

compressors=("gzip -6" "zstd -3" "lz4 -1" "xz -6 -T$xz_threads")

# Makes the file $1 of $2 MiB at the shares $3 and $4 on blocks of $5.
make_noise() {
    "$cli" --quiet --mode noise --size "$2MiB" --compressible "$3" --duplicate "$4" --block "$5" --seed 1 "$1"
}

# What the compressor $2 leaves of the file $1, in percent.
left_by() {
    local words
    read -ra words <<<"$2"
    "${words[@]}" -c <"$1" | wc -c | awk -v b="$(stat -c %s "$1")" '{ printf "%.2f", 100 * $1 / b }'
}

# A block size for the table: 512 B, 4 KiB, 1 MiB.
readable() {
    awk -v b="$1" 'BEGIN { if (b >= 1048576) printf "%g MiB", b / 1048576;
        else if (b >= 1024) printf "%g KiB", b / 1024; else printf "%d B", b }'
}

echo "$size_mib MiB a file, --seed 1, $(nproc) CPUs (nproc); $(gzip --version | head -n 1), zstd $(zstd -V | grep -o 'v[0-9.]*'), lz4 $(lz4 -V 2>&1 | grep -o 'v[0-9.]*'), xz $(xz --version | head -n 1 | grep -o '[0-9.]*$') with -T$xz_threads"
echo "load average before: $(load)"

long_file="$dir/long.bin"
make_noise "$long_file" "$long_mib" 0 0 4096
(
    start=$EPOCHREALTIME
    left=$(left_by "$long_file" "zstd --long=27 -19")
    echo "$left $(seconds_since "$start")" >"$dir/long.txt"
    rm -f "$long_file"
) &
long_job=$!

rows=()
for entry in "${cases[@]}"; do
    read -r compressible duplicate block <<<"$entry"
    start=$EPOCHREALTIME
    make_noise "$file" "$size_mib" "$compressible" "$duplicate" "$block"
    jobs=()
    for k in "${!compressors[@]}"; do
        left_by "$file" "${compressors[$k]}" >"$dir/left.$k" &
        jobs+=($!)
    done
    python3 "$hasher" "$block" $((block * 8)) $((block / 2)) <"$file" >"$dir/dups.txt" &
    jobs+=($!)
    for job in "${jobs[@]}"; do wait "$job"; done
    row="| $compressible | $duplicate | $(readable "$block") |"
    for k in "${!compressors[@]}"; do
        row+=" $(cat "$dir/left.$k") |"
    done
    while read -r _ _ _ share; do
        row+=" $(printf '%.2f' "$share") |"
    done <"$dir/dups.txt"
    rm -f "$file"
    rows+=("$row")
    echo "compressible $compressible, duplicate $duplicate, block $block: $(seconds_since "$start") s" >&2
done
wait "$long_job"
read -r long_left long_seconds <"$dir/long.txt"
echo "load average after: $(load)"

echo
echo "| --compressible | --duplicate | --block | gzip -6 % | zstd -3 % | lz4 -1 % | xz -6 % | dup at block % | at 8x block % | at half block % |"
echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
printf '%s\n' "${rows[@]}"
echo
echo "zstd --long=27 -19 left $long_left % of $long_mib MiB of --compressible 0 (in $long_seconds s)"
