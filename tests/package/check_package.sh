#!/usr/bin/env bash
# Checks the Debian packages scripts/package built, as a user meets them. The desktop entry, AppStream
# metainfo and the source and binary packages pass desktop-file-validate, appstreamcli and lintian, the
# programs hardening-check; then mmdebstrap builds a fresh minimal root of the release the package was
# built for, in which in_root.sh installs the package with apt-get, uses it from the command line and
# the desktop, and removes it again, and autopkgtest runs debian/tests on the installed package.
# Usage (as root): check_package.sh PACKAGE.changes WORK_DIR [SUITE]
# The .changes file is the one dpkg-buildpackage wrote beside the tree it built (build/debian-package/);
# SUITE is the release of the install root (default bookworm). WORK_DIR keeps the packages the root
# downloads (apt-cache/), so that a second run of the same build fetches nothing; the root itself is
# made afresh every time.
set -euo pipefail

usage="usage: $0 PACKAGE.changes WORK_DIR [SUITE]"
changes=$(realpath "${1:?$usage}")
work=$(realpath -m "${2:?$usage}")
suite=${3:-bookworm}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/debian-mirror"
mirror=$(debian_mirror)
built=$(dirname "$changes")
deb=$built/$(grep -oE 'padmill_[^ ]+\.deb$' "$changes" | head -1)
source_tree=$built/padmill-$(sed -n 's/^Version: //p' "$changes")
if [ ! -f "$deb" ] || [ ! -d "$source_tree/debian/tests" ]; then
  echo "FAIL: no package or no debian/tests beside $changes"
  exit 1
fi

mkdir -p "$work/apt-cache"
rm -rf "$work/contents" "$work/root"

echo "--- desktop-file-validate, appstreamcli validate --no-net, lintian -I --pedantic (source and binary)"
dpkg-deb -x "$deb" "$work/contents"
desktop-file-validate "$work/contents"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$work/contents"/usr/share/metainfo/*.metainfo.xml
lintian_status=0
lintian -I --pedantic --fail-on error,warning "$changes" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$lintian_status" -eq 0 ] || { echo "FAIL: lintian reports an error or a warning (status $lintian_status)"; exit 1; }

echo "--- hardened as Debian builds: hardening-check on both programs, no hardening tag from lintian -I --pedantic"
# Debian 12's C start files (Scrt1.o, crti.o) carry no CET note, so no Debian 12 program shows
# control flow protection to hardening-check (/bin/ls neither), although the code is compiled with
# -fcf-protection; the check is left out. The desktop program's own code calls no libc function whose
# buffer size the compiler knows (only memcpy, memset and memmove on sizes known at run time), so it
# has no fortified call to show although it is built with -D_FORTIFY_SOURCE=2: hardening-check's
# documented false alarm, which lintian knows and does not report. Debian 13's hardening-check also
# looks for branch protection, arm64's -mbranch-protection, which has no x86 counterpart beyond the
# control flow protection above; it is asked for on arm64 only.
only_arm64=()
checks=$(hardening-check --help 2>&1 || true)
if [ "$(dpkg --print-architecture)" != arm64 ] && [[ $checks == *--nobranchprotection* ]]; then
  only_arm64=(--nobranchprotection)
fi
hardening-check --nocfprotection "${only_arm64[@]}" "$work/contents/usr/bin/padmill-cli"
hardening-check --nocfprotection --nofortify "${only_arm64[@]}" "$work/contents/usr/bin/padmill"
if grep -E '^[EWIP]: .*hardening' "$work/lintian.log"; then
    echo "FAIL: lintian reports a hardening tag"
    exit 1
fi

echo "--- install test and autopkgtest in a fresh root (mmdebstrap minbase $suite, $mirror)"
# --skip=essential/unlink keeps the essential packages in the apt cache, so that sync-out saves them.
# autopkgtest's null runner runs the tests in the root itself, which has nothing but Debian's
# packages and the package under test.
mmdebstrap --variant=minbase --include=man-db --skip=essential/unlink \
  --aptopt='Acquire::Retries "3"' --dpkgopt=force-unsafe-io \
  --setup-hook='mkdir -p "$1"/var/cache/apt/archives' \
  --setup-hook="sync-in '$work/apt-cache' /var/cache/apt/archives" \
  --customize-hook="copy-in '$deb' '$here/in_root.sh' /tmp" \
  --customize-hook='mkdir -p "$1"/tmp/source' \
  --customize-hook="copy-in '$source_tree/debian' /tmp/source" \
  --customize-hook="chroot \"\$1\" sh /tmp/in_root.sh /tmp/$(basename "$deb")" \
  --customize-hook="chroot \"\$1\" sh -c 'apt-get install -y -q --no-install-recommends autopkgtest >/dev/null &&
    autopkgtest --output-dir /tmp/autopkgtest /tmp/$(basename "$deb") /tmp/source -- null &&
    echo PASS: autopkgtest: \$(grep -c PASS /tmp/autopkgtest/summary) tests passed'" \
  --customize-hook="sync-out /var/cache/apt/archives '$work/apt-cache'" \
  "$suite" "$work/root" "$mirror"
rm -rf "$work/root" "$work/contents"
