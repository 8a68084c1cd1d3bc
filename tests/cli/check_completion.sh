#!/usr/bin/env bash
# The bash completion offers every long option that padmill-cli --help lists, and the choices of
# the options that take a number from a short list instead of file names, and the choices of the
# options that take a word: the words of their --help line that padmill-cli takes.
# Usage: check_completion.sh PADMILL_CLI COMPLETION_SCRIPT
set -uo pipefail

cli=${1:?usage: $0 PADMILL_CLI COMPLETION_SCRIPT}
script=${2:?usage: $0 PADMILL_CLI COMPLETION_SCRIPT}

# shellcheck source=/dev/null
source "$script" || { echo "$script does not load"; exit 1; }

# Completes the last of the words as bash would after padmill-cli and prints what is offered.
offered() {
  COMP_WORDS=(padmill-cli "$@")
  COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
  COMPREPLY=()
  _padmill_cli padmill-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
  printf '%s\n' "${COMPREPLY[@]}"
}

failed=0
fail() { echo "$*"; failed=1; }

options=$("$cli" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || fail "padmill-cli --help lists no long option"
all=$(offered --)
for option in $options; do
  grep -qxF -- "$option" <<<"$all" || fail "$option is not offered after --"
done

# The choices of an option, one list per option: what is offered after it with nothing typed.
expect_choices() {
  local option=$1 expected=$2 got
  got=$(offered "$option" '' | tr '\n' ' ')
  [ "$got" = "$expected " ] || fail "after $option: offered '$got', expected '$expected'"
}
expect_choices --threads "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"
expect_choices --count "1 2 3 4 5 6 7 8 9 10"
expect_choices --io "auto buffered direct"

# The words of an option's line in --help that padmill-cli takes as its value are the choices the
# completion offers after it, neither more nor fewer.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
help=$(LANGUAGE=en LANG=en_US.UTF-8 "$cli" --help)
taken_words() {
  local option=$1 line word
  line=$(grep -E -- "^ +(-[a-zA-Z],)?$option " <<<"$help")
  [ -n "$line" ] || { echo "padmill-cli --help has no line for $option" >&2; return; }
  for word in $(grep -oE '[A-Za-z0-9]+' <<<"${line#*"$option"}" | sort -u); do
    rm -f "$scratch/file"
    "$cli" "$scratch/file" --size 1 --quiet "$option" "$word" >/dev/null 2>&1 && echo "$word"
  done
}
for option in --unit --mode --newline --kilo --io --checksum; do
  taken=$(taken_words "$option" | sort | tr '\n' ' ')
  got=$(offered "$option" '' | sort | tr '\n' ' ')
  [ -n "$taken" ] || fail "padmill-cli takes no word of its --help line for $option"
  [ "$got" = "$taken" ] || fail "after $option: offered '$got', --help gives '$taken'"
done
exit "$failed"
