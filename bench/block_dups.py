#!/usr/bin/env python3
"""Counts the blocks of standard input that equal an earlier block, on one or more grids.

Usage: block_dups.py BYTES [BYTES ...] < DATA

Each grid cuts the input from its start into blocks of BYTES; a last block shorter than that is left
out. For each grid one line: the block size, the blocks, those equal to an earlier block (what block
deduplication at that size would drop) and their share in percent:

    4096 65536 0 0.000

Equal blocks are found by their SHA-1, which OpenSSL computes at about 1 GB/s a core where the
processor has SHA instructions; the input is read once, whatever the number of grids, and memory
grows by about 110 bytes a distinct block (13,107,200 blocks of 4 KiB: 1.5 GB).
"""

import hashlib
import math
import sys

READ_BYTES = 8 << 20


def read_size(grids):
    """A read that every grid divides, so that no block straddles two reads."""
    step = math.lcm(*grids)
    return step * max(1, READ_BYTES // step)


def count(stream, grids):
    seen = [set() for _ in grids]
    blocks = [0] * len(grids)
    size = read_size(grids)
    while True:
        data = stream.read(size)
        if not data:
            break
        view = memoryview(data)
        for k, grid in enumerate(grids):
            whole = len(data) - len(data) % grid
            found = seen[k]
            for at in range(0, whole, grid):
                found.add(hashlib.sha1(view[at:at + grid]).digest())
            blocks[k] += whole // grid
        if len(data) < size:
            break
    return [(grid, blocks[k], blocks[k] - len(seen[k])) for k, grid in enumerate(grids)]


def main():
    try:
        grids = [int(word) for word in sys.argv[1:]]
    except ValueError:
        grids = []
    if not grids or min(grids) < 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for grid, blocks, equal in count(sys.stdin.buffer, grids):
        share = 100.0 * equal / blocks if blocks else 0.0
        print(f"{grid} {blocks} {equal} {share:.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
