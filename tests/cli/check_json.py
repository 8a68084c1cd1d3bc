#!/usr/bin/env python3
"""padmill-cli --json: the report parses as JSON and tells every outcome.

   check_json.py PATH-TO-PADMILL-CLI
"""
import errno
import hashlib
import json
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time

CLI = os.path.abspath(sys.argv[1])
MIB = 1024 * 1024
ENV = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C"}
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what, file=sys.stderr)


def run(args, cwd, env=ENV, preexec=None, stdout=subprocess.PIPE):
    result = subprocess.run([CLI] + args, cwd=cwd, env=env, stdout=stdout, stderr=subprocess.PIPE,
                            preexec_fn=preexec, timeout=60)
    return result


def report(result):
    try:
        return json.loads(result.stdout.decode("utf-8"))
    except (ValueError, UnicodeDecodeError) as error:
        check(False, "no JSON document: %s: %r" % (error, result.stdout[:200]))
        return {}


def without_time(document):
    return {key: value for key, value in document.items() if key not in ("seconds", "bytes_per_second")}


def sha256_of(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def created(dir):
    # A name with a control character and a byte that is no UTF-8: escaped, and U+FFFD.
    name = b"b\x01\xff.txt"
    args = [name, "-n", "2", "-s", "3", "-u", "kb", "-l", "crlf", "-c", "a-c", "--checksum", "sha256", "--sync",
            "--json"]
    result = run(args, dir)
    check(result.returncode == 0, "created: exit %d" % result.returncode)
    doc = report(result)
    check(doc.get("action") == "create" and doc.get("outcome") == "created", "created: outcome %r" % doc.get("outcome"))
    check(doc.get("failure") is None, "created: a failure")
    options = doc.get("options", {})
    expected = {"mode": "text", "random": False, "size": 3072, "unit": "kbyte", "kilo": 1024, "count": 2,
                "newline": "crlf", "characters": "abc", "byte": "00", "seed": None, "io": "auto", "sync": True,
                "sparse": False, "checksum": "sha256"}
    check(options == expected, "created: options %r" % options)
    files = doc.get("files", [])
    check([f.get("path") for f in files] == ["b\x01\ufffd[0].txt", "b\x01\ufffd[1].txt"], "created: paths %r" % files)
    for f, disk in zip(files, [b"b\x01\xff[0].txt", b"b\x01\xff[1].txt"]):
        path = os.path.join(dir.encode(), disk)
        check(f.get("bytes") == 3072 and f.get("finished") is True, "created: file %r" % f)
        check(f.get("checksum") == sha256_of(path), "created: checksum of %r" % disk)
    check(isinstance(doc.get("seconds"), float) and doc["seconds"] >= 0, "created: seconds")
    # The same values in every language.
    for f in os.listdir(dir):
        os.remove(os.path.join(dir, f))
    english = report(run(args, dir, env=dict(ENV, LC_ALL="en_US.UTF-8", LANGUAGE="en")))
    check(without_time(english) == without_time(doc), "created: another language, another report")


def random_run(dir):
    result = run(["r.bin", "-m", "binary", "-r", "-S", "77", "-s", "5000", "--json"], dir)
    options = report(result).get("options", {})
    check(options.get("random") is True and options.get("seed") == 77, "random: %r" % options)
    result = run(["r.bin", "-m", "binary", "-r", "-S", "77", "-s", "5000", "--json", "--verify"], dir)
    check(result.returncode == 0 and report(result).get("outcome") == "match", "random: verify")


def noise_run(dir):
    args = ["n.bin", "-m", "noise", "-S", "77", "-s", "5000", "--compressible", "25", "--duplicate", "10",
            "--block", "1K", "--json"]
    options = report(run(args, dir)).get("options", {})
    check(options.get("random") is True and options.get("seed") == 77, "noise: %r" % options)
    check((options.get("compressible"), options.get("duplicate"), options.get("block")) == (25, 10, 1024),
          "noise: shares %r" % options)
    result = run(args + ["--verify"], dir)
    check(result.returncode == 0 and report(result).get("outcome") == "match", "noise: verify")


def limit_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (3 * MIB // 2, 3 * MIB // 2))


def write_failed(dir):
    result = run(["out.bin", "-n", "2", "-m", "binary", "-s", "3", "-u", "mb", "--json"], dir, preexec=limit_file_size)
    check(result.returncode == 1, "failed: exit %d" % result.returncode)
    doc = report(result)
    check(doc.get("outcome") == "failed", "failed: outcome %r" % doc.get("outcome"))
    failure = doc.get("failure") or {}
    check(failure.get("path") == "out[0].bin" and failure.get("error_code") == errno.EFBIG and failure.get("reason"),
          "failed: failure %r" % failure)
    check(doc.get("files") == [{"path": "out[0].bin", "bytes": 3 * MIB // 2, "finished": False}],
          "failed: files %r" % doc.get("files"))


def cancelled(dir):
    process = subprocess.Popen([CLI, "big.bin", "-n", "3", "-m", "byte", "-b", "5A", "-s", "20", "-u", "gb", "-q",
                                "--force", "--json"], cwd=dir, env=ENV, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    first = os.path.join(dir, "big[0].bin")
    deadline = time.monotonic() + 30
    while (not os.path.exists(first) or os.path.getsize(first) < MIB) and time.monotonic() < deadline:
        time.sleep(0.001)
    process.send_signal(signal.SIGINT)
    out, _ = process.communicate(timeout=60)
    check(process.returncode == 130, "cancelled: exit %d" % process.returncode)
    doc = report(subprocess.CompletedProcess([], process.returncode, out, b""))
    check(doc.get("outcome") == "cancelled", "cancelled: outcome %r" % doc.get("outcome"))
    check(doc.get("files") == [{"path": "big[0].bin", "bytes": os.path.getsize(first), "finished": False}],
          "cancelled: files %r" % doc.get("files"))
    os.remove(first)


def verified(dir):
    args = ["v.txt", "-n", "2", "-s", "3000", "--json", "--verify", "--checksum", "sha256"]
    check(run(["v.txt", "-n", "2", "-s", "3000", "-q"], dir).returncode == 0, "verify: made")
    result = run(args, dir)
    doc = report(result)
    check(result.returncode == 0 and doc.get("action") == "verify" and doc.get("outcome") == "match",
          "verify match: %r" % doc.get("outcome"))
    check([(f.get("path"), f.get("verdict"), f.get("checksum")) for f in doc.get("files", [])] ==
          [("v[0].txt", "ok", sha256_of(os.path.join(dir, "v[0].txt"))),
           ("v[1].txt", "ok", sha256_of(os.path.join(dir, "v[1].txt")))], "verify match: files %r" % doc.get("files"))
    with open(os.path.join(dir, "v[1].txt"), "r+b") as f:
        f.seek(99)
        f.write(b"\x00")
    result = run(args, dir)
    doc = report(result)
    check(result.returncode == 1 and doc.get("outcome") == "mismatch", "verify mismatch: %r" % doc.get("outcome"))
    differing = doc.get("files", [{}, {}])[1]
    check(differing.get("verdict") == "differs" and differing.get("first_difference", {}).get("byte") == 100 and
          differing["first_difference"].get("found") == "00", "verify mismatch: %r" % differing)
    os.remove(os.path.join(dir, "v[0].txt"))
    doc = report(run(args, dir))
    check(doc.get("files", [{}])[0].get("verdict") == "unreadable" and
          doc["files"][0].get("error_code") == errno.ENOENT, "verify unreadable: %r" % doc.get("files"))


def refusals(dir):
    result = run(["-", "--json"], dir)
    check(result.returncode == 2 and result.stdout == b"" and b"--json" in result.stderr, "with PATH -: %r" % (result,))
    with open("/dev/full", "wb") as full:
        result = run(["full.txt", "--json"], dir, stdout=full)
        check(result.returncode == 2, "report to a full device: exit %d" % result.returncode)
        result = run(["full.txt", "--json", "--verify"], dir, stdout=full)
        check(result.returncode == 2, "verify report to a full device: exit %d" % result.returncode)


cases = (created, random_run, noise_run, write_failed, cancelled, verified, refusals)
failed_cases = 0
for case in cases:
    before = len(failures)
    with tempfile.TemporaryDirectory() as directory:
        case(directory)
    failed_cases += len(failures) > before
print("%d passed, %d failed" % (len(cases) - failed_cases, failed_cases))
sys.exit(1 if failures else 0)
