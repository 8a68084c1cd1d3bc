#!/usr/bin/env bash
# Every control of the main window and the function settings dialog has a name a screen reader can
# say, in Japanese and in English, read through the accessibility bus (AT-SPI) in a real X server.
# 77: a tool is missing. Usage: accessible_names.sh PADMILL_EXECUTABLE
set -uo pipefail
padmill=${1:?usage: $0 PADMILL_EXECUTABLE}
skip() {
    echo "SKIPPED: $*"
    exit 77
}
command -v xvfb-run >/dev/null || skip "xvfb-run is not installed (Debian package xvfb)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed (Debian package dbus)"
command -v xdotool >/dev/null || skip "xdotool is not installed"
# Debian's own Python, which python3-pyatspi installs into, whatever python3 is first on the path.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || skip "pyatspi is not installed (Debian package python3-pyatspi)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "the accessibility bus is not installed (Debian package at-spi2-core)"

# The program in the X server whatever Qt platform the caller chose.
export QT_QPA_PLATFORM=xcb
# A server number of its own from a random start: tests of other builds may be starting theirs.
status=0
for language in ja en; do
    xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" dbus-run-session -- \
        "$python" "$(dirname "$0")/accessible_names.py" "$padmill" "$language" || status=1
done
exit "$status"
