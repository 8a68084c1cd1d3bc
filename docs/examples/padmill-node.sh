#!/bin/sh
# One node's part of a large set: padmill-node.sh INDEX. The node's directory and seed come from
# its index, so that any part can be made again, and checked, where it lies. Prints two JSON
# reports, one line each: the run's, then --verify's. Exits non-zero when either failed.
#   SET      where the nodes' directories go (default /data/set)
#   SIZE     the size of each file (default 1GiB); COUNT the files a node makes (default 10)
#   PADMILL  the padmill-cli to run (default padmill-cli)
set -e
index=$1
dir="${SET:-/data/set}/node-$index"
seed=$((1000 + index))
mkdir -p "$dir"
set -- "$dir/part.bin" --count "${COUNT:-10}" --size "${SIZE:-1GiB}" --mode binary --random --seed "$seed" --quiet
"${PADMILL:-padmill-cli}" "$@" --json
"${PADMILL:-padmill-cli}" "$@" --verify --json
