#!/usr/bin/env python3
"""padmill-cli's noise through general compressors and a count of distinct blocks.

Usage: check_noise_shares.py PADMILL_CLI

Each compressor leaves (100 - P) % of a file of compressible share P, within TOLERANCE points:
Python's zlib (gzip's deflate, level 6) and lzma (xz's preset 6) always, zstd -3 and lz4 -1 where
the machine has them. Noise without a compressible share leaves at least 99.9 %. Hashing every block
finds the duplicate share, and the share stays when both are asked for.
"""

import hashlib
import lzma
import shutil
import subprocess
import sys
import zlib

FILE_BYTES = 8 << 20
TOLERANCE = 2.0


def shaped(cli, compressible, duplicate, block=4096, size=FILE_BYTES):
    return subprocess.run([cli, "-", "--mode", "noise", "--seed", "1", "--size", str(size), "--quiet",
                           "--compressible", str(compressible), "--duplicate", str(duplicate), "--block", str(block)],
                          check=True, stdout=subprocess.PIPE).stdout


def tool(command):
    def compress(data):
        return len(subprocess.run(command, input=data, check=True, stdout=subprocess.PIPE).stdout)
    return compress


def compressors():
    found = {
        "zlib -6": lambda data: len(zlib.compress(data, 6)),
        "lzma -6": lambda data: len(lzma.compress(data, preset=6)),
    }
    if shutil.which("zstd"):
        found["zstd -3"] = tool(["zstd", "-3", "-q", "-c"])
    if shutil.which("lz4"):
        found["lz4 -1"] = tool(["lz4", "-1", "-q", "-c"])
    return found


def distinct_share(data, block):
    blocks = len(data) // block
    distinct = {hashlib.blake2b(data[i * block:(i + 1) * block], digest_size=16).digest()
                for i in range(blocks)}
    return 100.0 * (blocks - len(distinct)) / blocks


def main():
    cli = sys.argv[1]
    failures = []
    for percent in (0, 10, 25, 50, 75, 90):
        data = shaped(cli, percent, 0)
        for name, compress in compressors().items():
            left = 100.0 * compress(data) / len(data)
            print(f"compressible {percent:2d} %: {name} leaves {left:6.2f} %")
            if abs(left - (100 - percent)) > TOLERANCE or (percent == 0 and left < 99.9):
                failures.append(f"{name} at {percent} % left {left:.2f} %")
    for block in (512, 4096, 65536):
        for compressible, duplicate in ((0, 30), (50, 75)):
            share = distinct_share(shaped(cli, compressible, duplicate, block), block)
            print(f"block {block}, {compressible} % compressible, {duplicate} % duplicate: {share:.2f} %")
            if abs(share - duplicate) > 1.0:
                failures.append(f"block {block}: {share:.2f} % duplicates for {duplicate} %")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
