#!/usr/bin/env bash
# debian_mirror (scripts/debian-mirror) on a table of apt source files: each case writes its files
# into an apt folder of its own and names the codename asked for and the URI expected ("-" where no
# entry fits and the function must fail).
set -uo pipefail
. "$(dirname "$0")/../../scripts/debian-mirror"
unset PADMILL_DEBIAN_MIRROR
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

# check NAME CODENAME EXPECTED FILE CONTENT [FILE CONTENT]...
check() {
  local name=$1 codename=$2 expected=$3 got status
  shift 3
  local dir=$work/$name
  mkdir -p "$dir/sources.list.d"
  while [ $# -gt 0 ]; do
    printf '%s\n' "$2" >"$dir/$1"
    shift 2
  done
  got=$(debian_mirror "$codename" "$dir" 2>/dev/null) && status=0 || status=$?
  if { [ "$expected" = - ] && [ "$status" -ne 0 ] && [ -z "$got" ]; } ||
    { [ "$expected" != - ] && [ "$status" -eq 0 ] && [ "$got" = "$expected" ]; }; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $name: expected '$expected', got '$got' (status $status)"
  fi
}

debian12='Types: deb
# a snapshot of http://mirror.example/archive/debian/20250520T000000Z
URIs: http://mirror.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'

check deb822-default bookworm http://mirror.example/debian sources.list.d/debian.sources "$debian12"
check deb822-security-first bookworm http://127.0.0.1:3142/debian sources.list.d/debian.sources \
  'Types: deb
URIs: http://mirror.example/debian-security
Suites: bookworm-security
Components: main

Types: deb deb-src
URIs: http://127.0.0.1:3142/debian/
Suites: bookworm
Components: main contrib'
check deb822-other-release bookworm - sources.list.d/debian.sources \
  'Types: deb
URIs: http://mirror.example/debian
Suites: trixie trixie-updates
Components: main'
check deb822-trixie trixie http://mirror.example/debian sources.list.d/debian.sources \
  'Types: deb
URIs: http://mirror.example/debian
Suites: trixie trixie-updates
Components: main'
check deb822-disabled bookworm http://mirror.example/debian sources.list.d/debian.sources \
  'Types: deb
URIs: http://old.example/debian
Suites: bookworm
Components: main
Enabled: no

Types: deb
URIs: http://mirror.example/debian
Suites: bookworm
Components: main'
check deb822-vendor-inline-key bookworm http://mirror.example/debian sources.list.d/debian.sources \
  'Types: deb
URIs: http://vendor.example/apt
Suites: bookworm
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGRkZmFrZQ==
 -----END PGP PUBLIC KEY BLOCK-----

Types: deb
URIs: http://mirror.example/debian
Suites: bookworm
Components: main'
check deb822-vendor-component bookworm http://mirror.example/debian \
  sources.list.d/aaa.sources 'Types: deb
URIs: http://vendor.example/linux/debian
Suites: bookworm
Components: stable' \
  sources.list.d/debian.sources "$debian12"
check one-line bookworm http://mirror.example/debian sources.list \
  '# deb http://old.example/debian bookworm main
deb http://mirror.example/debian-security bookworm-security main
deb http://mirror.example/debian/ bookworm main contrib non-free-firmware'
check one-line-options bookworm http://mirror.example/debian sources.list \
  'deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example/debian bookworm main'
check one-line-vendors bookworm http://mirror.example/debian \
  sources.list 'deb [arch=amd64 signed-by=/etc/apt/keyrings/docker.asc] http://vendor.example/linux/debian bookworm main' \
  sources.list.d/aaa.list 'deb http://vendor.example/debian bookworm stable
deb https://vendor.example/apt cloud-sdk-bookworm main' \
  sources.list.d/debian.sources "$debian12"
check files-apt-ignores bookworm http://mirror.example/debian \
  sources.list.d/aaa.sources.disabled 'Types: deb
URIs: http://vendor.example/debian
Suites: bookworm
Components: main' \
  sources.list.d/debian.sources "$debian12"
check no-sources bookworm - sources.list.d/README 'nothing here'
check only-security bookworm - sources.list 'deb http://mirror.example/debian-security bookworm-security main'

PADMILL_DEBIAN_MIRROR=http://override.example/debian check override bookworm http://override.example/debian \
  sources.list.d/debian.sources "$debian12"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
