#!/usr/bin/env bash
# The manual's recipe for many machines, on this one: GNU parallel runs docs/examples/padmill-node.sh
# for four "nodes" at once, each in its own directory with its own seed; every report must parse,
# every run must have created its files and every --verify matched them, and the nodes' files must
# differ (their seeds do).
#   check_many_machines.sh PATH-TO-PADMILL-CLI PATH-TO-padmill-node.sh
set -euo pipefail
cli="$(realpath "$1")"
node="$(realpath "$2")"
command -v parallel >/dev/null || { echo "check_many_machines: GNU parallel is missing (scripts/install-deps test)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

export SET="$work/set" SIZE=300KiB COUNT=3 PADMILL="$cli"
status=0
seq 0 3 | parallel --will-cite -j4 sh "$node" {} >"$work/reports.jsonl" || status=$?
[ "$status" -eq 0 ] || { echo "FAILED: $status nodes failed" >&2; exit 1; }

python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
with open(os.path.join(work, "reports.jsonl")) as f:
    reports = [json.loads(line) for line in f]
created = [r for r in reports if r["action"] == "create"]
verified = [r for r in reports if r["action"] == "verify"]
problems = []
if sorted(r["options"]["seed"] for r in created) != [1000, 1001, 1002, 1003]:
    problems.append("seeds %r" % [r["options"]["seed"] for r in created])
if len(verified) != 4:
    problems.append("%d verify reports" % len(verified))
for r in created:
    if r["outcome"] != "created" or len(r["files"]) != 3 or not all(f["finished"] for f in r["files"]):
        problems.append("run %r" % r)
for r in verified:
    if r["outcome"] != "match" or [f["verdict"] for f in r["files"]] != ["ok"] * 3:
        problems.append("verify %r" % r)
contents = set()
for i in range(4):
    with open(os.path.join(work, "set", "node-%d" % i, "part[0].bin"), "rb") as f:
        contents.add(f.read())
if len(contents) != 4:
    problems.append("the nodes made the same files")
for problem in problems:
    print("FAILED:", problem, file=sys.stderr)
print("%d passed, %d failed" % (0 if problems else 1, 1 if problems else 0))
sys.exit(1 if problems else 0)
PY
