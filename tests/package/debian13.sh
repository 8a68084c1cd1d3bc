#!/usr/bin/env bash
# The Debian 13 stage of scripts/test, run on the Debian 12 machine (as root). In a fresh Debian 13
# root, what a new user of the README does there: scripts/install-deps test, the dev build and its
# tests (the GUI tests offscreen); then scripts/package builds the package there, and
# check_package.sh checks it with Debian 13's lintian and validators and installs it in a fresh
# Debian 13 root of its own.
# Usage (as root): debian13.sh WORK_DIR
# WORK_DIR keeps what the two roots download (apt-cache/, package-check/apt-cache/), so that a second
# run fetches nothing; the roots are made afresh every time. It ends with WORK_DIR/results: one line
# a step, "<step> <status>", and WORK_DIR/ctest.log.
set -euo pipefail

work=$(realpath -m "${1:?usage: $0 WORK_DIR}")
src=$(cd "$(dirname "$0")/../.." && pwd)
. "$src/scripts/debian-mirror"
mirror=$(debian_mirror)

mkdir -p "$work/apt-cache" "$work/package-check/apt-cache"
rm -rf "$work/root" "$work/results" "$work/ctest.log" "$work/src.tar"
# The sources as they are, without the builds or version control.
tar -C "$src" -cf "$work/src.tar" --exclude=./build --exclude=./.git --exclude=./.cache .

# Every step runs, and its status goes to results, so that the caches are saved whatever failed.
cat >"$work/steps.sh" <<'STEPS'
cd /src
touch /src/build/ctest.log
step() {
  local name=$1 status=0 started=$SECONDS
  shift
  echo "=== Debian 13: $name"
  "$@" || status=$?
  echo "$name $status $((SECONDS - started))" >>/src/build/results
}
step install-deps scripts/install-deps test
step dev-build bash -c 'cmake --preset dev --fresh && cmake --build --preset dev -j2'
step dev-tests bash -c 'set -o pipefail; ctest --preset dev -j2 2>&1 | tee /src/build/ctest.log'
step package scripts/package
step package-check bash -c 'tests/package/check_package.sh build/debian-package/padmill_*.changes build/package-check trixie'
exit 0
STEPS

# --skip=essential/unlink and the kept archives let sync-out save every package the root fetched.
# mount, no longer essential in Debian 13, lets the install root's mmdebstrap mount /proc and /dev.
mmdebstrap --variant=apt --include=mount --skip=essential/unlink --skip=download/empty \
  --aptopt='Acquire::Retries "3"' --dpkgopt=force-unsafe-io \
  --setup-hook='mkdir -p "$1"/var/cache/apt/archives' \
  --setup-hook="sync-in '$work/apt-cache' /var/cache/apt/archives" \
  --customize-hook='mkdir -p "$1"/src' \
  --customize-hook="tar-in '$work/src.tar' /src" \
  --customize-hook='mkdir -p "$1"/src/build/package-check/apt-cache' \
  --customize-hook="sync-in '$work/package-check/apt-cache' /src/build/package-check/apt-cache" \
  --customize-hook="copy-in '$work/steps.sh' /tmp" \
  --customize-hook='chroot "$1" bash /tmp/steps.sh' \
  --customize-hook="sync-out /var/cache/apt/archives '$work/apt-cache'" \
  --customize-hook="sync-out /src/build/package-check/apt-cache '$work/package-check/apt-cache'" \
  --customize-hook="copy-out /src/build/results /src/build/ctest.log '$work'" \
  trixie "$work/root" "$mirror"
rm -rf "$work/root" "$work/src.tar"
