#!/usr/bin/env python3
"""A Lumicall batch from the real window, against the enhancement double.

Chooses four traces in "Batch Lumicall Enhance..." (Alt+Shift+P), leaving
the output folder empty. While the batch runs, File > Exit must be refused
with a message and the program must go on; once every file is done, File >
Exit must end the program. Each trace must then be the enhanced one, with
its untouched original in the subfolder "original".

Usage (under xvfb-run): batch_enhance_e2e.py TRACORA TRACE DOUBLE OUT_DIR
"""
import os
import shutil
import sys
import time

from enhance_e2e import start_double, uploads, window_shot
from x11_session import report_failure, Failure, Session, key, run, wait_for, wait_for_window, windows_named
from x11_session import check

FILES = [f"batch_{i}.ab1" for i in range(4)]
MARK = b"\nLUMICALL-DOUBLE-ENHANCED\n"


def enhanced(path):
    with open(path, "rb") as f:
        return f.read().endswith(MARK)


def main():
    program, trace, double, out = sys.argv[1:5]
    os.makedirs(out, exist_ok=True)
    session = Session(program)
    service = None
    try:
        service, record = start_double(session, double)
        folder = session.path("traces")
        os.makedirs(folder)
        for name in FILES:
            shutil.copyfile(trace, os.path.join(folder, name))
        # start_double began the settings section with the account code.
        with open(session.settings_file(), "a") as f:
            f.write(f"Lumicall%20last%20dir={folder}\n")
        opened = session.copy(trace, "open.ab1")
        process = session.start(opened)
        window = wait_for_window("open.ab1 - Tracora")

        key(window, "alt+shift+p")
        chooser = wait_for_window("Select Files To Process with Lumicall")
        window_shot(chooser, os.path.join(out, "select.png"))
        key(chooser, "ctrl+a")  # the name box may hold a leftover
        run("xdotool", "type", "--delay", "5", " ".join(f'"{name}"' for name in FILES))
        key(chooser, "Return")
        batch = wait_for_window("Lumicall Batch Process")
        wait_for("the first upload", lambda: uploads(record))

        key(window, "alt+f")
        key(window, "x")
        refusal = wait_for_window("^Tracora$")
        window_shot(refusal, os.path.join(out, "exit-refused.png"))
        window_shot(batch, os.path.join(out, "batch-running.png"))
        key(refusal, "Return")
        time.sleep(0.5)
        check(process.poll() is None, "the program ended while the batch ran")
        check(windows_named("open.ab1 - Tracora"), "the main window closed while the batch ran")

        wait_for("every trace to be enhanced",
                 lambda: all(os.path.exists(os.path.join(folder, n)) and enhanced(os.path.join(folder, n))
                             for n in FILES), timeout=120, step=0.3)
        time.sleep(1.0)  # the window takes its last messages
        window_shot(batch, os.path.join(out, "batch-done.png"))
        key(window, "alt+f")
        key(window, "x")
        wait_for("the program to end after the batch", lambda: process.poll() is not None, timeout=30)
        check(process.returncode == 0, f"the program ended with {process.returncode}")
        for name in FILES:
            original = os.path.join(folder, "original", name)
            check(os.path.exists(original) and not enhanced(original),
                  f"{name} has no untouched original in the subfolder 'original'")
        check(len(uploads(record)) == len(FILES), "not every file was sent once")
        print("batch enhance end-to-end: 1 passed, 0 failed")
        return 0
    except Failure as failure:
        return report_failure("batch enhance", failure, session)
    finally:
        if service is not None:
            service.stdin.close()
            service.wait(timeout=10)
        session.close()


if __name__ == "__main__":
    sys.exit(main())
