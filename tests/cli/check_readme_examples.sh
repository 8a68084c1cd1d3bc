#!/usr/bin/env bash
# The README's console examples of padmill-cli give what the README shows: each block's commands
# run in order in one shell, in a scratch directory standing for /tmp, with the built padmill-cli
# first on the path, in a session of the C locale (Japanese messages, the system's reasons in
# English), and what they print is compared word for word with the lines the block shows.
# `ssh host` is left out (the file is read here), and a block that shows this machine's free space
# is not run.
# Usage: check_readme_examples.sh PADMILL_CLI README
set -uo pipefail

cli=${1:?usage: $0 PADMILL_CLI README}
readme=${2:?usage: $0 PADMILL_CLI README}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/tmp" "$scratch/work"
ln -s "$(realpath "$cli")" "$scratch/bin/padmill-cli"

# Prints the blocks as records: "@@ LINE" opens a block, "$ COMMAND" and output lines follow.
blocks() {
  awk '/^```console$/ { inside = 1; print "@@ " NR; next } /^```/ { inside = 0 } inside' "$readme"
}

# The words of an output, without the quotes and columns ls gives names on a terminal.
words() {
  tr -d "'" <<<"$1" | tr -s ' \n' '\n\n'
}

failed=0
run_block() {
  local line=$1 commands=$2 expected=$3 got
  case $commands in *"/dev/shm"*) return ;; esac
  commands=${commands//\/tmp\//$scratch/tmp/}
  commands=${commands//ssh host /}
  got=$(cd "$scratch/work" && env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 \
    PATH="$scratch/bin:$PATH" TMPDIR="$scratch/tmp" bash -c "$commands" 2>&1)
  if [ "$(words "$got")" != "$(words "$expected")" ]; then
    echo "README line $line: the example printed"
    echo "$got"
    echo "where the README shows"
    echo "$expected"
    failed=1
  fi
}

line="" commands="" expected=""
while IFS= read -r text; do
  case $text in
    "@@ "*)
      [ -n "$line" ] && run_block "$line" "$commands" "$expected"
      line=${text#@@ } commands="" expected="" ;;
    '$ '*) commands+="${text#\$ }"$'\n' ;;
    *) expected+="${expected:+$'\n'}$text" ;;
  esac
done < <(blocks)
[ -n "$line" ] && run_block "$line" "$commands" "$expected"
[ -n "$line" ] || { echo "$readme shows no console example"; exit 1; }
exit "$failed"
