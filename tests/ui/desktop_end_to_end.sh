#!/usr/bin/env bash
# Drives the real desktop program in a real X server from the keyboard, as a user would: types a
# path, moves to Start, presses it, confirms the closing message, leaves through the File menu, and
# checks the file on disk and the exit code. Then quits during a long run: the program asks, Yes
# stops the run between blocks and ends it, and the partial file stays, whole blocks only.
# Usage: desktop_end_to_end.sh PADMILL_EXECUTABLE
set -euo pipefail

skip() {
    echo "SKIPPED: $*"
    exit 77
}

if [ "${1:-}" = "--inside-x" ]; then
    phase=$2
    padmill=$3
    work=$4
    out="$work/e2e.txt"

    # Polls a condition every 0.1 s for at most the given seconds.
    wait_for() {
        local seconds=$1
        shift
        local tries=$((seconds * 10))
        until "$@"; do
            tries=$((tries - 1))
            [ "$tries" -gt 0 ] || return 1
            sleep 0.1
        done
    }
    visible_window() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
    file_complete() { [ -f "$out" ] && [ "$(stat -c %s "$out")" -eq 1024 ]; }
    program_ended() { ! kill -0 "$pid" 2>/dev/null; }
    visible_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
    menu_open() { [ "$(visible_windows)" -gt "$windows_before_menu" ]; }
    # xdotool matches no Japanese title, so the program's windows are read by name.
    manual_shown() {
        for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
            [ "$(xdotool getwindowname "$w")" = "Padmill マニュアル" ] && return 0
        done
        return 1
    }

    # Under the C locale the program speaks Japanese, the language the checks below read.
    if [ "$phase" = short ]; then
        env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 "$padmill" &
        pid=$!
        wait_for 20 visible_window '^Padmill$' || { echo "FAIL: the main window did not appear"; exit 1; }
        window=$(xdotool search --onlyvisible --name '^Padmill$' | head -1)
        xdotool windowfocus --sync "$window"

        # The path edit has the focus at start; Start is six stops further in the tab order.
        xdotool type --delay 20 "$out"
        xdotool key --delay 50 Tab Tab Tab Tab Tab Tab space

        wait_for 20 visible_window '^Vellox$' || { echo "FAIL: no closing message"; exit 1; }
        wait_for 20 file_complete || { echo "FAIL: $out is not 1024 bytes"; exit 1; }
        box=$(xdotool search --onlyvisible --name '^Vellox$' | head -1)
        xdotool windowfocus --sync "$box"
        xdotool key Return
        wait_for 20 bash -c "! xdotool search --onlyvisible --name '^Vellox$' >/dev/null 2>&1" ||
            { echo "FAIL: the closing message did not close"; exit 1; }

        # ヘルプ → 目次 shows the manual in a window titled with the manual's title.
        xdotool windowfocus --sync "$window"
        xdotool key --delay 300 alt+h c
        wait_for 20 manual_shown || { echo "FAIL: 目次 showed no manual"; exit 1; }

        xdotool windowfocus --sync "$window"
        windows_before_menu=$(visible_windows)
        xdotool key alt+f
        wait_for 20 menu_open || { echo "FAIL: the File menu did not open"; exit 1; }
        xdotool key x
        wait_for 20 program_ended || { echo "FAIL: the program did not end"; kill "$pid"; exit 1; }
        wait "$pid" || { echo "FAIL: exit code $?"; exit 1; }

        head -c 4 "$out" | od -An -c

        # Quitting during a run. The run's MBytes fit the free space twice over, so that no storage
        # question comes first, and are many enough to last until the program is asked to quit.
        echo "PASS"
        exit 0
    fi

    big="$work/big.bin"
    free_mb=$(($(df -Pk "$work" | awk 'NR == 2 { print $4 }') / 1024))
    size_mb=$((free_mb / 2 < 20480 ? free_mb / 2 : 20480))
    [ "$size_mb" -ge 64 ] || { echo "FAIL: too little free space in $work for a long run"; exit 1; }
    run_going() { [ -f "$big" ] && [ "$(stat -c %s "$big")" -gt 0 ]; }

    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 "$padmill" &
    pid=$!
    wait_for 20 visible_window '^Padmill$' || { echo "FAIL: the main window did not appear again"; exit 1; }
    window=$(xdotool search --onlyvisible --name '^Padmill$' | head -1)
    xdotool windowfocus --sync "$window"
    # Path; four stops on, the size; the next stop, the unit (MByte is two down from Byte); then Start.
    xdotool type --delay 20 "$big"
    xdotool key --delay 50 Tab Tab Tab Tab ctrl+a
    xdotool type --delay 20 "$size_mb"
    xdotool key --delay 50 Tab Down Down Tab space
    wait_for 20 run_going || { echo "FAIL: the long run did not start"; kill "$pid"; exit 1; }

    xdotool key ctrl+q
    wait_for 20 visible_window '^Vellox$' || { echo "FAIL: quitting during the run asked nothing"; kill "$pid"; exit 1; }
    question=$(xdotool search --onlyvisible --name '^Vellox$' | head -1)
    xdotool windowfocus --sync "$question"
    xdotool key alt+y
    wait_for 60 program_ended || { echo "FAIL: Yes did not end the program"; kill "$pid"; exit 1; }
    wait "$pid" || { echo "FAIL: exit code $? after quitting during the run"; exit 1; }
    kept=$(stat -c %s "$big")
    [ "$kept" -gt 0 ] && [ $((kept % 1048576)) -eq 0 ] && [ "$kept" -lt $((size_mb * 1048576)) ] ||
        { echo "FAIL: the partial file holds $kept bytes, not whole blocks of a stopped run"; exit 1; }
    echo "stopped at $((kept / 1048576)) of $size_mb MByte"
    echo "PASS"
    exit 0
fi

padmill=${1:?usage: $0 PADMILL_EXECUTABLE}
command -v xvfb-run >/dev/null || skip "xvfb-run is not installed (Debian package xvfb)"
command -v xdotool >/dev/null || skip "xdotool is not installed"
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
# The program in the X server whatever Qt platform the caller chose.
export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each part in an X server of its own, its number from a random start: tests of other builds may be
# starting theirs, and a server that went away under the first part cannot fail the second.
for phase in short long; do
    xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" "$0" --inside-x "$phase" "$padmill" "$work"
done
