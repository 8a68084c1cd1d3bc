#!/bin/sh
# Runs inside a fresh minimal Debian 12 or 13 root: installs the package as a user would, checks what it
# brings, and removes it. Usage: in_root.sh /path/to/padmill_<version>_<arch>.deb
set -eu
deb=$1
export DEBIAN_FRONTEND=noninteractive
fail() {
  echo "FAIL: $*"
  exit 1
}
pass() { echo "PASS: $*"; }

# Only the package's own dependencies: no recommended packages fill a gap in its Depends line.
apt-get install -y -q --no-install-recommends "$deb"
pass "apt-get install $deb"
dpkg -L padmill >/tmp/padmill.files

version=$(padmill-cli --version) || fail "padmill-cli --version exits with $?"
echo "$version" | grep -q '0\.50' || fail "padmill-cli --version says '$version'"
pass "padmill-cli --version: $version"

# A small run of counting bytes: 1 KByte of 0, 1, ..., 255 four times over.
mkdir -p /tmp/run
padmill-cli /tmp/run/count.bin --size 1 --unit KB --mode binary --quiet || fail "padmill-cli exits with $?"
[ "$(stat -c %s /tmp/run/count.bin)" -eq 1024 ] || fail "count.bin is not 1024 bytes"
od -An -v -tu1 /tmp/run/count.bin | tr -s ' ' '\n' | sed '/^$/d' >/tmp/run/got
for _ in 1 2 3 4; do seq 0 255; done >/tmp/run/want
cmp -s /tmp/run/got /tmp/run/want || fail "count.bin does not count 0 to 255"
message=$(padmill-cli /tmp/run/text.txt --size 100) || fail "padmill-cli text run exits with $?"
[ "$message" = "ファイルを作成しました" ] || fail "the text run says '$message'"
[ "$(stat -c %s /tmp/run/text.txt)" -eq 100 ] || fail "text.txt is not 100 bytes"
pass "padmill-cli wrote 1 KByte of counting bytes and 100 bytes of text"

# --verify with a checksum: libcrypto, loaded only then, must come with the package's dependencies.
checked=$(padmill-cli --verify /tmp/run/count.bin --size 1 --unit KB --mode binary --checksum sha256) ||
  fail "padmill-cli --verify --checksum exits with $?"
[ "$checked" = "/tmp/run/count.bin: OK
$(sha256sum /tmp/run/count.bin)" ] || fail "padmill-cli --verify --checksum says '$checked'"
pass "padmill-cli --verify found count.bin intact and told its SHA-256"

[ -n "$(fc-list :lang=ja family)" ] || fail "no font with Japanese glyphs is installed"
pass "a Japanese font: $(fc-list :lang=ja family | head -1)"

for name in padmill-cli padmill; do
  page=$(man -w "$name") || fail "man -w $name finds no page"
  man "$name" >/tmp/man-page.txt 2>&1 || fail "man $name fails"
  grep -q '^NAME' /tmp/man-page.txt || fail "man $name shows no NAME section"
  pass "man $name: $page"
done

# The desktop program: its entry starts 'padmill', which shows the main window in an X server.
grep -qx 'Exec=padmill' /usr/share/applications/padmill.desktop || fail "the desktop entry does not start padmill"
apt-get install -y -q --no-install-recommends xvfb xauth xdotool >/dev/null
cat >/tmp/show_window.sh <<'INNER'
padmill >/tmp/padmill.log 2>&1 &
pid=$!
tries=200
until xdotool search --onlyvisible --name '^Padmill$' >/dev/null 2>&1; do
  tries=$((tries - 1))
  if [ "$tries" -eq 0 ] || ! kill -0 "$pid" 2>/dev/null; then
    cat /tmp/padmill.log
    exit 1
  fi
  sleep 0.1
done
kill "$pid"
wait "$pid" 2>/dev/null || true
INNER
xvfb-run -a -s "-screen 0 1024x768x24" sh /tmp/show_window.sh || fail "the main window of padmill did not appear"
pass "padmill shows its main window under xvfb-run (xdotool search --onlyvisible --name '^Padmill\$')"

apt-get remove -y -q padmill >/dev/null
status=$(dpkg-query -W -f='${db:Status-Status}' padmill 2>/dev/null || echo not-installed)
[ "$status" = "not-installed" ] || fail "after apt-get remove, dpkg says padmill is '$status'"
left=0
while read -r path; do
  if [ -e "$path" ] && [ ! -d "$path" ]; then
    echo "left behind: $path"
    left=$((left + 1))
  fi
done </tmp/padmill.files
[ ! -e /usr/share/doc/padmill ] || { echo "left behind: /usr/share/doc/padmill"; left=$((left + 1)); }
[ "$left" -eq 0 ] || fail "apt-get remove left $left of the package's files"
pass "apt-get remove padmill left none of its $(wc -l </tmp/padmill.files) paths but shared directories"
