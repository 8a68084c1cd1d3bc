# Sourced by the benchmark scripts: the options they share, their help and the padmill-cli they
# time. A script sets its defaults, may define own_option NAME VALUE for options of its own
# (returning non-zero for a name it does not know), and calls parse_bench_options with their getopts
# letters.
#   -r ROUNDS  rounds, each taking the runs in a new order
#   -s MIB     the size of a run, where the script has one (it sets size_mib before)
#   -c PATH    the padmill-cli to time (default: the release preset's, build/release/cli/padmill-cli)
#   -h         the script's help: its leading comment

cli="$(dirname "$0")/../build/release/cli/padmill-cli"

# The leading comment of the script, up to its first line that is not one.
print_bench_help() {
    sed -n '2,/^[^#]/{/^#/p}' "$0"
}

declare -F own_option >/dev/null || own_option() { return 1; }

parse_bench_options() {
    local letters="$1r:c:h" option
    shift
    [ -z "${size_mib+set}" ] || letters="s:$letters"
    OPTIND=1
    while getopts "$letters" option; do
        case "$option" in
            r) rounds="$OPTARG" ;;
            s) size_mib="$OPTARG" ;;
            c) cli="$OPTARG" ;;
            h) print_bench_help; exit 0 ;;
            *) own_option "$option" "${OPTARG:-}" || { print_bench_help >&2; exit 2; } ;;
        esac
    done
    [ -x "$cli" ] || { echo "${0##*/}: no padmill-cli at $cli (build it with the release preset, or pass -c)" >&2; exit 1; }
}
