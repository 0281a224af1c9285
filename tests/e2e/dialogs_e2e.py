#!/usr/bin/env python3
"""The Settings, Vector Sequences and Save As dialogs of the real program,
driven with the keyboard only.

Opens a copy of a trace, opens Options > Settings, moves the translation
buttons from "No translation" to "Single-line translation" and presses
Enter (OK). Opens Options > Vector Sequences, turns off the first entry of
the list (sorted by description) with Space and presses Enter. Saves the
trace as SCF through File > Save As, typing the name and choosing the type
in the dialog, and reads the file back with `tracora --dump`. Closes the
document, which leaves the window empty and untitled. Then exits:
the settings file must hold the new translation mode and the chosen save
type, and the vector library file the disabled entry. Each dialog is
captured by its window into OUT_DIR.

The Options menu is reached from the Help menu with Left: Alt+O is an
accelerator of its own, and Right from the Edit menu would open a submenu.

Usage (under xvfb-run): dialogs_e2e.py TRACORA TRACE OUT_DIR
"""
import os
import sys
import time

from x11_session import Failure, Session, key, report_failure, run, wait_for, wait_for_window, windows_named
from x11_session import check, dump_trace, settings_values, window_shot


def open_options_entry(window, letter, title):
    key(window, "alt+h")
    time.sleep(0.3)
    run("xdotool", "key", "Left")
    time.sleep(0.3)
    run("xdotool", "key", letter)
    return wait_for_window(title)


def press_in(dialog, *keys):
    run("xdotool", "windowfocus", "--sync", str(dialog))
    for name in keys:
        run("xdotool", "key", name)
        time.sleep(0.2)


def wait_closed(title):
    wait_for(f"the window {title!r} to close", lambda: not windows_named(title))


def library_entries(path):
    """(description, enabled) of every entry of a "Tracora.vs" file."""
    with open(path, "rb") as f:
        text = f.read().decode("utf-16-le").lstrip("\ufeff")
    entries = []
    for line in text.split("\n"):
        fields = line.split(";")
        if len(fields) >= 4 and fields[1]:
            hidden = fields[3][:1] > "0"
            if not hidden:
                entries.append((fields[0].rstrip(" "), fields[1][0] != "0"))
    return entries


def main():
    program, trace, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    session = Session(program)
    try:
        path = session.copy(trace, "sample.ab1")
        original = dump_trace(program, path)
        process = session.start(path)
        window = wait_for_window("sample.ab1 - Tracora")

        settings = open_options_entry(window, "t", "^Settings$")
        window_shot(settings, os.path.join(out, "settings.png"))
        press_in(settings, "Down", "Return")
        wait_closed("^Settings$")

        vectors = open_options_entry(window, "v", "^Set Vector/Adapter Sequences$")
        press_in(vectors, "Down", "Up", "space")
        window_shot(vectors, os.path.join(out, "vector_sequences.png"))
        press_in(vectors, "Return")
        wait_closed("^Set Vector/Adapter Sequences$")

        key(window, "alt+f")
        time.sleep(0.3)
        run("xdotool", "key", "a")
        save_as = wait_for_window("^Save As$")
        press_in(save_as, "ctrl+a")
        run("xdotool", "type", "converted")
        press_in(save_as, "Tab", "Down")
        window_shot(save_as, os.path.join(out, "save_as.png"))
        press_in(save_as, "Return")
        wait_closed("^Save As$")
        saved = session.path("converted.scf")
        wait_for("the SCF file", lambda: os.path.exists(saved))
        written = dump_trace(program, saved)
        check(written["format"] == "scf", f"Save As with the SCF type wrote {written['format']!r}")
        check(written["edited"]["bases"] == original["edited"]["bases"], "the saved file holds other bases")
        wait_for_window("converted.scf - Tracora")

        # Close leaves the window with an empty document.
        key(window, "alt+f")
        time.sleep(0.3)
        run("xdotool", "key", "c")
        wait_for_window("^Untitled - Tracora$")

        key(window, "alt+f")
        time.sleep(0.3)
        run("xdotool", "key", "x")
        wait_for("the program to end", lambda: process.poll() is not None, timeout=30)
        check(process.returncode == 0, f"the program ended with {process.returncode}")

        values = settings_values(session.settings_file())
        check(values.get("Translate2") == "1",
              f"after choosing \"Single-line translation\" the settings hold Translate2={values.get('Translate2')}")
        check(values.get("Save Type") == "2", f"after saving as SCF \"Save Type\" is {values.get('Save Type')}")
        library = os.path.join(session.env["XDG_DATA_HOME"], "Tracora", "Tracora.vs")
        entries = library_entries(library)
        check(entries, "the vector library was not saved")
        first = min(entries, key=lambda e: e[0].casefold())
        check(not first[1], f"the first entry of the list, {first[0]!r}, is still enabled")
        check(all(enabled for name, enabled in entries if name != first[0]), "another entry was turned off")
        print("dialogs end-to-end: 1 passed, 0 failed")
        return 0
    except Failure as failure:
        return report_failure("dialogs", failure, session)
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
