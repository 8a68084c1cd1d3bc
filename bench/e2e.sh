#!/usr/bin/env bash
# End-to-end benchmark: padmill-cli in every content mode against dd from /dev/zero and head from
# /dev/urandom, each writing the same size into the same directory, taken in turn over several
# rounds. Prints, as a Markdown table, the median wall time of each, its ratio to dd, the median
# user and system CPU times (steadier than wall time on a busy machine: the user time is the cost of
# making the content) and the peak resident memory of padmill-cli.
#
#   bench/e2e.sh [-s MIB] [-r ROUNDS] [-t THREADS] [-d DIR] [-c PATH-TO-PADMILL-CLI]
#   bench/e2e.sh -D GIB [-r ROUNDS] [-t THREADS] [-d DIR] [-c PATH-TO-PADMILL-CLI]
#   bench/e2e.sh -P GIB [-r ROUNDS] [-t THREADS] [-d DIR] [-c PATH-TO-PADMILL-CLI]
#   bench/e2e.sh -G MIB [-r ROUNDS] [-t THREADS] [-c PATH-TO-PADMILL-CLI]
#   bench/e2e.sh -m MODE [-n RUNS] [any of the above but -r]
#
# Warm cache (the first form): defaults 1024 MiB (also the most, as sizes are given in bytes), 5
# rounds, a new directory under the current one, build/release/cli/padmill-cli. Each file is removed
# after its run and the file system synced, so the page cache holds no dirty data of an earlier one.
# One more row writes the same bytes as ten files of a tenth each: the cost of a file is its bytes,
# so its ratio to the one-file row should be near 1.
#
# Beside each ratio to dd, the warm table gives the least ratio two CPUs allow: the kernel's copy
# into the page cache takes c, dd's median wall time, and making the content takes g on one core;
# shared between two CPUs the run takes at least max(c, (c + g) / 2), a bound of
# max(c, (c + g) / 2) / c. g is taken as the mode's median user CPU time in the same rounds: the
# user time of a run is its content being made (parsing the options and starting take well under a
# millisecond), the copy is system time. Helper threads that spin while they wait for a piece add
# to the user time, so with more than one thread the bound may read a little high. The rows that
# are not padmill-cli make their bytes in the kernel and have none.
#
# Disk (-D GIB, 8 is above this machine class's dirty limit): every mode with padmill-cli's default
# I/O against dd with oflag=direct (the disk's own speed, one write in flight), fio writing 1 MiB
# blocks around the cache with eight writes in flight (io_uring; the disk's speed when it takes
# several at once), with one, and with eight into a file that grows as it is written as padmill-cli's
# do (fio otherwise allocates the whole file first), and buffered dd, the closing sync inside each
# run's time, and the MiB of the run's output left in the page cache (fincore). The modes are those
# of the warm table but KByte 1000 (its sizes are not whole MiB) and the ten-file row.
#
# A large run into the page cache (-P GIB, up to 20): dd bs=1M, random bytes and noise (plain, and
# with both shares at 50 %), each GIB GiB a run, padmill-cli with --io buffered (a run of more than
# 1 GiB otherwise goes around the cache); the table and the two-CPU bound as in the warm form. The
# directory is by default a new one under /dev/shm: tmpfs keeps its files in the page cache with no
# disk behind it, where on a disk's file system a run beyond the kernel's dirty limit (vm.dirty_ratio,
# a fifth of the memory by default) would wait for the disk. Run it under taskset -c 0,1 for two CPUs.
#
# Generation alone (-G MIB, up to 16384): the content modes written to standard output into
# /dev/null, so the time is that of making the bytes; GB/s per CPU second divides the bytes by the
# run's user and system time, the speed of one core.
#
# One mode alone (-m MODE, a name in the first column of the form's table, in any case, such as
# -m 'random bytes'): RUNS runs of it in a row (default 10) after a run of the table's first row
# that is not counted, each run's wall, user and system time printed as it ends, then their median,
# least and most: the spread that a choice made during a run (such as whether the draws are shared
# between threads) leaves from one run to the next. Run it with -t 1 and -t 2 to compare.
#
# -t passes --threads to every padmill-cli run (by default padmill-cli draws random content on as
# many threads as it may use processors). PADMILL_ISA, where set, reaches padmill-cli unchanged: run
# once per level and thread count to compare them.
set -euo pipefail

size_mib=1024
rounds=5
dir=""

disk_gib=""
cache_gib=""
generation_mib=""
threads=()
only_mode=""
only_runs=""

own_option() {
    case "$1" in
        D) disk_gib="$2" ;;
        P) cache_gib="$2" ;;
        G) generation_mib="$2" ;;
        t) threads=(--threads "$2") ;;
        d) dir="$2" ;;
        m) only_mode="$2" ;;
        n) only_runs="$2" ;;
        *) return 1 ;;
    esac
}
. "$(dirname "$0")/options.sh"
parse_bench_options "D:P:G:t:d:m:n:" "$@"
[ -z "$only_runs" ] || [ -n "$only_mode" ] || { echo "e2e: -n counts the runs of the mode -m names" >&2; exit 2; }
only_runs=${only_runs:-10}
[ "$only_runs" -ge 1 ] 2>/dev/null || { echo "e2e: the runs must be a whole number from 1" >&2; exit 2; }

if [ -n "$generation_mib" ]; then
    [ "$generation_mib" -ge 10 ] && [ "$generation_mib" -le 16384 ] || { echo "e2e: the size must be 10 to 16384 MiB" >&2; exit 1; }
    size_mib=$generation_mib
elif [ -n "$disk_gib" ]; then
    [ "$disk_gib" -ge 1 ] && [ "$disk_gib" -le 50 ] || { echo "e2e: the disk size must be 1 to 50 GiB" >&2; exit 1; }
    size_mib=$((disk_gib * 1024))
    command -v fio >/dev/null || { echo "e2e: fio is missing (apt-get install fio)" >&2; exit 1; }
elif [ -n "$cache_gib" ]; then
    [ "$cache_gib" -ge 1 ] && [ "$cache_gib" -le 20 ] || { echo "e2e: the page cache size must be 1 to 20 GiB" >&2; exit 1; }
    size_mib=$((cache_gib * 1024))
else
    [ "$size_mib" -ge 10 ] && [ "$size_mib" -le 1024 ] || { echo "e2e: the size must be 10 to 1024 MiB" >&2; exit 1; }
fi
for tool in dd head shuf fincore /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is missing" >&2; exit 1; }
done

if [ -z "$dir" ]; then
    parent="$PWD"
    [ -z "$cache_gib" ] || parent=/dev/shm
    dir="$(mktemp -d "$parent/padmill-e2e.XXXXXX")"
    trap 'rm -rf "$dir"' EXIT
fi
out="$dir/bench.bin"
bytes=$((size_mib * 1048576))
if [ -n "$cache_gib" ] && [ "$(df --output=avail -B 1 "$dir" | tail -n 1)" -lt $((bytes + (1 << 30))) ]; then
    echo "e2e: $dir has less than $((cache_gib + 1)) GiB free" >&2
    exit 1
fi
usage_log="$dir/usage.txt"
cache_log="$dir/cache.txt"

# name|command; padmill-cli gets its output path appended.
warm_modes=(
    "dd /dev/zero bs=1M|dd if=/dev/zero of=$out bs=1M count=$size_mib status=none"
    "head -c /dev/urandom|head -c $bytes /dev/urandom > $out"
    "sequential text LF|cli --mode text --newline lf"
    "sequential text CR|cli --mode text --newline cr"
    "sequential text CR+LF|cli --mode text --newline crlf"
    "random text LF|cli --mode text --random --newline lf"
    "random text CR|cli --mode text --random --newline cr"
    "random text CR+LF|cli --mode text --random --newline crlf"
    "counting bytes|cli --mode binary"
    "counting bytes, KByte 1000|cli --mode binary --kilo 1000"
    "random bytes|cli --mode binary --random"
    "byte format|cli --mode byte --byte AB"
    "noise|cli --mode noise"
    "noise, compressible 50 %, duplicate 50 %|cli --mode noise --compressible 50 --duplicate 50"
    "sequential text LF, ten files|cli10 --mode text --newline lf"
)
disk_modes=(
    "dd /dev/zero bs=1M oflag=direct|dd if=/dev/zero of=$out bs=1M count=$size_mib oflag=direct status=none"
    "fio io_uring iodepth 8|fio --name=e2e --filename=$out --rw=write --bs=1M --size=${size_mib}M --direct=1 --ioengine=io_uring --iodepth=8 --end_fsync=1 --output=/dev/null"
    "fio io_uring iodepth 1|fio --name=e2e --filename=$out --rw=write --bs=1M --size=${size_mib}M --direct=1 --ioengine=io_uring --iodepth=1 --end_fsync=1 --output=/dev/null"
    "fio iodepth 8, file grown as written|fio --name=e2e --filename=$out --rw=write --bs=1M --size=${size_mib}M --direct=1 --ioengine=io_uring --iodepth=8 --fallocate=none --end_fsync=1 --output=/dev/null"
    "dd /dev/zero bs=1M|dd if=/dev/zero of=$out bs=1M count=$size_mib status=none"
)
# Into /dev/null: padmill-cli writes to standard output.
generation_modes=(
    "dd /dev/zero bs=1M|dd if=/dev/zero of=/dev/null bs=1M count=$size_mib status=none"
    "sequential text LF|cli- --mode text --newline lf"
    "random text LF|cli- --mode text --random --newline lf"
    "random text CR|cli- --mode text --random --newline cr"
    "random text CR+LF|cli- --mode text --random --newline crlf"
    "counting bytes|cli- --mode binary"
    "random bytes|cli- --mode binary --random"
    "noise|cli- --mode noise"
    "noise, compressible 50 %, duplicate 50 %|cli- --mode noise --compressible 50 --duplicate 50"
)
cache_modes=(
    "dd /dev/zero bs=1M|dd if=/dev/zero of=$out bs=1M count=$size_mib status=none"
    "random bytes|cli --mode binary --random"
    "noise|cli --mode noise"
    "noise, compressible 50 %, duplicate 50 %|cli --mode noise --compressible 50 --duplicate 50"
)
for entry in "${warm_modes[@]}"; do
    command="${entry#*|}"
    if [[ "$command" == cli\ * && "$command" != *"--kilo 1000"* ]]; then
        disk_modes+=("$entry")
    fi
done
if [ -n "$generation_mib" ]; then
    modes=("${generation_modes[@]}")
elif [ -n "$disk_gib" ]; then
    modes=("${disk_modes[@]}")
elif [ -n "$cache_gib" ]; then
    modes=("${cache_modes[@]}")
else
    modes=("${warm_modes[@]}")
fi

# -m: its entry of the table, found before anything runs.
only_entry=""
if [ -n "$only_mode" ]; then
    for entry in "${modes[@]}"; do
        name="${entry%%|*}"
        [ "${name,,}" != "${only_mode,,}" ] || only_entry="$entry"
    done
    if [ -z "$only_entry" ]; then
        echo "e2e: no mode named '$only_mode'; the modes:" >&2
        printf '  %s\n' "${modes[@]%%|*}" >&2
        exit 2
    fi
fi

declare -A times user_times system_times peak cached
now_ns() { date +%s%N; }
median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

# The output files of a run: one, or ten with their index before the extension.
outputs() {
    if [ "$1" -eq 1 ]; then
        echo "$out"
    else
        for ((i = 0; i < $1; ++i)); do echo "$dir/bench[$i].bin"; done
    fi
}

# Generation alone: the content into /dev/null, nothing on a disk to check or remove.
run_generation() {
    local command="$1" start end
    start=$(now_ns)
    if [[ "$command" == cli-* ]]; then
        local args=(${command#cli- })
        /usr/bin/time -f "%M %U %S" -o "$usage_log" "$cli" "${args[@]}" "${threads[@]}" \
            --size "$size_mib" --unit mbyte --seed 1 --quiet - >/dev/null
    else
        /usr/bin/time -f "%M %U %S" -o "$usage_log" bash -c "$command"
    fi
    end=$(now_ns)
    echo 0 >"$cache_log"
    echo $(((end - start) / 1000))
}

run_mode() {
    local command="$1" count=1
    [ -z "$generation_mib" ] || { run_generation "$command"; return; }
    [[ "$command" != cli10* ]] || count=10
    local start end
    start=$(now_ns)
    if [[ "$command" == cli* ]]; then
        local args=(${command#cli* })
        # Sizes in bytes keep every warm run alike, KByte 1000 included; a disk run is too big for
        # bytes and takes MiB, and a large one into the cache stays in it.
        local size=(--size $((bytes / count)) --unit byte)
        [ -z "$disk_gib" ] || size=(--size "$size_mib" --unit mbyte)
        [ -z "$cache_gib" ] || size=(--size "$size_mib" --unit mbyte --io buffered)
        /usr/bin/time -f "%M %U %S" -o "$usage_log" "$cli" "${args[@]}" "${threads[@]}" --count "$count" \
            "${size[@]}" --seed 1 --quiet "$out"
    else
        /usr/bin/time -f "%M %U %S" -o "$usage_log" bash -c "$command"
    fi
    # On disk the data is written once it is on the disk.
    [ -z "$disk_gib" ] || sync -f "$dir"
    end=$(now_ns)
    local written
    written=$(outputs "$count" | xargs stat -c %s | awk '{s += $1} END {printf "%.0f\n", s}')
    [ "$written" -eq $((bytes / count * count)) ] || { echo "e2e: $command wrote $written bytes" >&2; exit 1; }
    outputs "$count" | xargs fincore --bytes --noheadings --output RES | awk '{s += $1} END {printf "%.0f\n", s}' >"$cache_log"
    outputs "$count" | xargs rm -f
    # Freeing the blocks (and discarding them, where the file system does) is done here, not in
    # the next run's time.
    sync -f "$dir"
    echo $(((end - start) / 1000))
}

load_before=$(cut -d ' ' -f 1-3 /proc/loadavg)

# A run that is not counted warms the directory and the page cache.
run_mode "${modes[0]#*|}" >/dev/null

# -m: the one mode, run after run.
run_one_mode() {
    local entry="$1" run microseconds rss user system into="$dir"
    [ -z "$generation_mib" ] || into=/dev/null
    echo "${entry%%|*}, $size_mib MiB a run into $into, $only_runs runs${threads[*]:+, padmill-cli ${threads[*]}}${PADMILL_ISA:+, PADMILL_ISA=$PADMILL_ISA}"
    echo "load average before: $load_before"
    local walls=""
    for ((run = 1; run <= only_runs; ++run)); do
        microseconds=$(run_mode "${entry#*|}")
        read -r rss user system < <(tail -n 1 "$usage_log")
        walls+="$microseconds "
        awk -v r="$run" -v m="$microseconds" -v u="$user" -v s="$system" 'BEGIN {
            printf "run %d: %.3f s wall, %.2f s user, %.2f s system\n", r, m / 1e6, u, s }'
    done
    local sorted=($(echo "$walls" | tr ' ' '\n' | grep -v '^$' | sort -n))
    awk -v m="$(echo "$walls" | median)" -v l="${sorted[0]}" -v h="${sorted[-1]}" 'BEGIN {
        printf "median %.3f s, least %.3f s, most %.3f s\n", m / 1e6, l / 1e6, h / 1e6 }'
    echo "load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
}
if [ -n "$only_mode" ]; then
    run_one_mode "$only_entry"
    exit 0
fi

# Each round takes the modes in a new order: a run can leave the system busy for the next one (a
# discard of the freed blocks, write throttling), and no mode should always follow the same one.
for ((round = 1; round <= rounds; ++round)); do
    for k in $(seq 0 $((${#modes[@]} - 1)) | shuf); do
        entry="${modes[$k]}"
        name="${entry%%|*}"
        microseconds=$(run_mode "${entry#*|}")
        times["$name"]+="$microseconds "
        read -r rss user system < <(tail -n 1 "$usage_log")
        user_times["$name"]+="$user "
        system_times["$name"]+="$system "
        cached["$name"]+="$(cat "$cache_log") "
        if [[ "${entry#*|}" == cli* ]]; then
            [ "${peak[$name]:-0}" -ge "$rss" ] || peak["$name"]=$rss
        fi
        # After the slow writer the kernel throttles the next large write to its pace for seconds;
        # a run that is not counted lets the throttling catch up before the next counted one.
        [[ "$name" != head* ]] || run_mode "${modes[0]#*|}" >/dev/null
        echo "$name: $((microseconds / 1000)) ms" >&2
    done
    echo "round $round of $rounds done" >&2
done


# The ratio is to the first row: dd, or dd with oflag=direct on disk; there also to fio.
base_name="${modes[0]%%|*}"
base_median=$(echo "${times[$base_name]}" | median)
fio_median=""
[ -z "$disk_gib" ] || fio_median=$(echo "${times["fio io_uring iodepth 8"]}" | median)

echo
echo "$size_mib MiB per run, $rounds rounds, median of each, in $(df --output=fstype "$dir" | tail -n 1) at $dir"
[ -z "${PADMILL_ISA:-}" ] || echo "PADMILL_ISA=$PADMILL_ISA"
[ ${#threads[@]} -eq 0 ] || echo "padmill-cli ${threads[*]}"
echo "$(nproc) CPUs (nproc); load average before: $load_before; after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo
if [ -n "$generation_mib" ]; then
    echo "| Mode | Median s | GB/s | GB/s per CPU second | User s | System s | Peak RSS MiB |"
    echo "|---|---:|---:|---:|---:|---:|---:|"
elif [ -n "$disk_gib" ]; then
    echo "| Mode | Median s | GB/s | Ratio to dd direct | Ratio to fio | User s | System s | Cached MiB | Peak RSS MiB |"
    echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|"
else
    echo "| Mode | Median s | GB/s | Ratio to dd | Two-CPU bound | User s | System s | Peak RSS MiB |"
    echo "|---|---:|---:|---:|---:|---:|---:|---:|"
fi
for entry in "${modes[@]}"; do
    name="${entry%%|*}"
    m=$(echo "${times[$name]}" | median)
    user=$(echo "${user_times[$name]}" | median)
    system=$(echo "${system_times[$name]}" | median)
    # The columns between GB/s and the user time.
    middle=$(awk -v m="$m" -v d="$base_median" -v b="$bytes" -v u="$user" -v s="$system" 'BEGIN {
        printf "%.2f", m / d }')
    if [ -n "$generation_mib" ]; then
        middle=$(awk -v b="$bytes" -v u="$user" -v s="$system" 'BEGIN {
            printf "%s", (u + s > 0 ? sprintf("%.2f", b / ((u + s) * 1e9)) : "-") }')
    elif [ -n "$disk_gib" ]; then
        middle="$middle | $(awk -v m="$m" -v f="$fio_median" 'BEGIN { printf "%.2f", m / f }')"
    elif [[ "${entry#*|}" == cli* ]]; then
        # The two-CPU bound (see the head of the script): c dd's median wall time, g the user time.
        middle="$middle | $(awk -v c="$base_median" -v g="$user" 'BEGIN {
            c /= 1e6; t = (c + g) / 2; printf "%.2f", (t > c ? t : c) / c }')"
    else
        middle="$middle | -"
    fi
    cache="-"
    [ -z "$disk_gib" ] || cache="$(echo "${cached[$name]}" | median | awk '{printf "%.1f | ", $1 / 1048576}')"
    rss="-"
    [ -z "${peak[$name]:-}" ] || rss=$(awk -v k="${peak[$name]}" 'BEGIN {printf "%.1f", k / 1024}')
    awk -v n="$name" -v m="$m" -v mid="$middle" -v b="$bytes" -v r="$rss" -v u="$user" -v s="$system" \
        -v c="$cache" 'BEGIN {
        printf "| %s | %.3f | %.2f | %s | %.2f | %.2f | %s%s |\n", n, m / 1e6, b / (m * 1e3), mid, u, s,
            (c == "-" ? "" : c), r
    }'
done
[ -z "$generation_mib" ] || exit 0
[ -z "$disk_gib" ] || exit 0
[ -z "$cache_gib" ] || exit 0

urandom_median=$(echo "${times["head -c /dev/urandom"]}" | median)
random_median=$(echo "${times["random bytes"]}" | median)
echo
one_file=$(echo "${times["sequential text LF"]}" | median)
ten_files=$(echo "${times["sequential text LF, ten files"]}" | median)
awk -v r="$random_median" -v u="$urandom_median" -v one="$one_file" -v ten="$ten_files" 'BEGIN {
    printf "random bytes against head -c /dev/urandom: %.2f\n", r / u
    printf "ten files of a tenth against one file, sequential text LF: %.2f\n", ten / one
}'
