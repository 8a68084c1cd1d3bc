#!/usr/bin/env bash
# Checks the Debian package as a user meets it. Its desktop entry, AppStream metainfo and the package
# itself pass desktop-file-validate, appstreamcli and lintian, its programs hardening-check; then
# mmdebstrap builds a fresh minimal Debian 12 root, in which in_root.sh installs the package with
# apt-get, uses it from the command line and the desktop, and removes it again.
# Usage (as root): check_package.sh PACKAGE.deb WORK_DIR
# WORK_DIR keeps the packages the root downloads (apt-cache/), so that a second run of the same
# build fetches nothing; the root itself is made afresh every time.
set -euo pipefail

deb=$(realpath "${1:?usage: $0 PACKAGE.deb WORK_DIR}")
work=$(realpath -m "${2:?usage: $0 PACKAGE.deb WORK_DIR}")
here=$(cd "$(dirname "$0")" && pwd)
mirror=${PADMILL_DEBIAN_MIRROR:-http://deb.debian.org/debian}

mkdir -p "$work/apt-cache"
rm -rf "$work/contents" "$work/root"

echo "--- desktop-file-validate, appstreamcli validate --no-net, lintian"
dpkg-deb -x "$deb" "$work/contents"
desktop-file-validate "$work/contents"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$work/contents"/usr/share/metainfo/*.metainfo.xml
lintian_status=0
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.log" || true
[ "$lintian_status" -eq 0 ] || { echo "FAIL: lintian reports an error (status $lintian_status)"; exit 1; }

echo "--- hardened as Debian builds: hardening-check on both programs, no hardening tag from lintian -I --pedantic"
# Debian 12's C start files (Scrt1.o, crti.o) carry no CET note, so no Debian 12 program shows
# control flow protection to hardening-check (/bin/ls neither), although the code is compiled with
# -fcf-protection; the check is left out. The desktop program's own code calls no libc function whose
# buffer size the compiler knows (only memcpy, memset and memmove on sizes known at run time), so it
# has no fortified call to show although it is built with -D_FORTIFY_SOURCE=2: hardening-check's
# documented false alarm, which lintian knows and does not report.
hardening-check --nocfprotection "$work/contents/usr/bin/padmill-cli"
hardening-check --nocfprotection --nofortify "$work/contents/usr/bin/padmill"
if lintian -I --pedantic "$deb" 2>&1 | grep -E '^[EWIP]: .*hardening'; then
    echo "FAIL: lintian reports a hardening tag"
    exit 1
fi

echo "--- install test in a fresh Debian 12 root (mmdebstrap minbase bookworm, $mirror)"
# --skip=essential/unlink keeps the essential packages in the apt cache, so that sync-out saves them.
mmdebstrap --variant=minbase --include=man-db --skip=essential/unlink \
  --aptopt='Acquire::Retries "3"' --dpkgopt=force-unsafe-io \
  --setup-hook='mkdir -p "$1"/var/cache/apt/archives' \
  --setup-hook="sync-in '$work/apt-cache' /var/cache/apt/archives" \
  --customize-hook="copy-in '$deb' '$here/in_root.sh' /tmp" \
  --customize-hook="chroot \"\$1\" sh /tmp/in_root.sh /tmp/$(basename "$deb")" \
  --customize-hook="sync-out /var/cache/apt/archives '$work/apt-cache'" \
  bookworm "$work/root" "$mirror"
rm -rf "$work/root" "$work/contents"
