#!/usr/bin/env python3
"""Reads the real program's windows through the accessibility bus as a screen reader does: every
control that takes the focus in the main window and in the function settings dialog has a name
that says something, not one of punctuation alone, nor the control's value or text alone (a count
box announced as "1").
Usage: accessible_names.py PADMILL_EXECUTABLE LANGUAGE (run inside an X server and a D-Bus session)
"""
import os
import subprocess
import sys
import time
import unicodedata

# Imported once the program runs: loading it first kept the program from the X server.
pyatspi = None


def wait_for(what, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = what()
        if found:
            return found
        time.sleep(0.2)
    return None


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def says_something(name):
    return any(not unicodedata.category(c).startswith(("P", "S", "Z")) for c in name)


def shown_values(node):
    """What the control shows or holds: its text, its value, its items."""
    values = set()
    try:
        text = node.queryText()
        values.add(text.getText(0, text.characterCount))
    except NotImplementedError:
        pass
    try:
        value = node.queryValue().currentValue
        values.update({str(value), f"{value:g}"})
    except NotImplementedError:
        pass
    # A combo box shows one of its items and tells no screen reader which: any of them is its value.
    if node.getRole() == pyatspi.ROLE_COMBO_BOX:
        values.update(item.name or "" for item in descendants(node)
                      if item.getRole() == pyatspi.ROLE_LIST_ITEM)
    values.discard("")
    return {v.strip() for v in values}


def label_of(node):
    """The label a screen reader says before a name that is the control's value: Qt names a combo
    box on Linux by its item and labels it through a relation to its group box."""
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return " ".join(relation.getTarget(i).name or "" for i in range(relation.getNTargets()))
    return ""


def unnamed_controls(window):
    unnamed = []
    for node in descendants(window):
        states = node.getState()
        if states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING):
            name = node.name or ""
            if not says_something(name):
                unnamed.append(f"{node.getRoleName()} named {name!r}")
            elif name.strip() in shown_values(node) and not says_something(label_of(node)):
                unnamed.append(f"{node.getRoleName()} named only by its value {name!r}")
    return unnamed


def window_of(app, role):
    return next((w for w in app if w is not None and w.getRole() == role), None)


def main():
    padmill, language = sys.argv[1], sys.argv[2]
    # The X server may still be starting on a busy machine.
    if not wait_for(lambda: subprocess.run(["xdotool", "getmouselocation"], capture_output=True).returncode == 0):
        print("FAIL: the X server did not answer")
        return 1
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LANGUAGE=language, LANG="C.UTF-8")
    env.pop("LC_ALL", None)
    env.pop("LC_MESSAGES", None)
    program = subprocess.Popen([padmill], env=env)
    global pyatspi
    import pyatspi
    failures = []
    try:
        app = wait_for(lambda: application(program.pid))
        main_window = app and wait_for(lambda: window_of(app, pyatspi.ROLE_FRAME))
        if not main_window:
            print("FAIL: the main window is not on the accessibility bus")
            return 1
        failures += [f"main window: {c}" for c in unnamed_controls(main_window)]

        # 設定 → 機能設定 from the keyboard; the dialog is modal and stays open while it is read.
        window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid)],
                                capture_output=True, text=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        subprocess.run(["xdotool", "key", "--delay", "300", "alt+t", "u"], check=True)
        dialog = wait_for(lambda: window_of(app, pyatspi.ROLE_DIALOG))
        if not dialog:
            print("FAIL: the function settings dialog is not on the accessibility bus")
            return 1
        failures += [f"function settings: {c}" for c in unnamed_controls(dialog)]
    finally:
        program.kill()
        program.wait()
    for failure in failures:
        print(f"FAIL ({language}): {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
