#!/usr/bin/env python3
"""Enhancing the open trace from the real window, against the enhancement
double.

Opens a copy of a trace, reverse-complements it (Ctrl+=) and asks for
"Enhance with Lumicall" (Ctrl+Shift+P). The save question is answered Yes,
so the edited trace goes to the service, which must then receive the
option " -eb yes". The please-wait window must show while the double holds
the result back. Once it has gone the document was reloaded from the
enhanced trace, which wipes the undo history: Ctrl+Z must leave the
reversed trace as it is, and Ctrl+S must write it. The saved file is read
back with `tracora --dump`. Last, Help > Lumicall Help must hand the
Lumicall page to the browser (a stand-in xdg-open that notes its address).

Usage (under xvfb-run): enhance_e2e.py TRACORA TRACE DOUBLE OUT_DIR
"""
import os
import subprocess
import sys
import time

from x11_session import report_failure, Failure, Session, key, wait_for, wait_for_window, windows_named
from x11_session import check, dump_trace, window_shot

DELAY_MS = 2500


def dump(program, path):
    return dump_trace(program, path)["edited"]


def start_double(session, script):
    record = session.path("double.requests")
    process = subprocess.Popen(["/usr/bin/python3", script, "--record", record, "--delay-ms", str(DELAY_MS)],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    line = process.stdout.readline()
    if not line.startswith("PORT "):
        process.kill()
        raise Failure(f"the enhancement double did not start: {line!r}")
    config = os.path.join(session.env["XDG_CONFIG_HOME"], "Ornivale")
    os.makedirs(config, exist_ok=True)
    path = os.path.join(config, "lumiproc.conf")
    with open(path, "w") as f:
        f.write(f"server.E2E01 = 127.0.0.1:{line.split()[1]}\n")
    os.chmod(path, 0o600)
    # The program takes the account code from its own settings.
    with open(session.settings_file(), "a") as f:
        f.write("[Settings]\nLumicall%20account%20code=E2E01\n")
    # Polls come often enough to catch the held-back result quickly.
    session.env["LUMIPROC_PAUSE_PERCENT"] = "20"
    return process, record


def fake_browser(session):
    """A stand-in xdg-open first on PATH; returns the file it notes addresses in."""
    tools = session.path("tools")
    os.makedirs(tools)
    notes = session.path("opened-addresses")
    script = os.path.join(tools, "xdg-open")
    with open(script, "w") as f:
        f.write(f"#!/bin/sh\necho \"$1\" >> '{notes}'\n")
    os.chmod(script, 0o755)
    session.env["PATH"] = tools + os.pathsep + session.env.get("PATH", "/usr/bin:/bin")
    return notes


def opened(notes):
    if not os.path.exists(notes):
        return []
    with open(notes) as f:
        return f.read().split()


def uploads(record):
    if not os.path.exists(record):
        return []
    with open(record) as f:
        return [line.split("\t")[4] for line in f if line.startswith("PUT\t")]


def mtime(path):
    return os.stat(path).st_mtime_ns


def main():
    program, trace, double, out = sys.argv[1:5]
    os.makedirs(out, exist_ok=True)
    session = Session(program)
    service = None
    try:
        service, record = start_double(session, double)
        notes = fake_browser(session)
        path = session.copy(trace, "enhance.ab1")
        original = dump(program, path)
        process = session.start(path)
        window = wait_for_window("enhance.ab1 - Tracora")

        key(window, "ctrl+equal")
        key(window, "ctrl+shift+p")
        question = wait_for_window("^Tracora$")
        before = mtime(path)
        key(question, "Return")
        wait_for("the edited trace to be saved", lambda: mtime(path) != before)
        reversed_bases = dump(program, path)["bases"]
        check(reversed_bases != original["bases"], "Ctrl+= did not reverse-complement the trace")

        waiting = wait_for_window("^Lumicall$")
        window_shot(waiting, os.path.join(out, "please-wait.png"))
        wait_for("the please-wait window to close", lambda: not windows_named("^Lumicall$"), timeout=120)

        sent = uploads(record)
        check(len(sent) == 1, f"the service received {len(sent)} uploads, not 1")
        check(" -eb yes" in sent[0], f"the edited trace went without its edited base calls: {sent[0]!r}")

        # Nothing left to undo: the reloaded trace stays reversed.
        key(window, "ctrl+z")
        time.sleep(0.5)
        before = mtime(path)
        key(window, "ctrl+s")
        wait_for("the enhanced trace to be saved", lambda: mtime(path) != before, timeout=60)
        saved = dump(program, path)
        check(saved["bases"] == reversed_bases,
              "after the enhancement, Ctrl+Z still undid the edit: the document was not reloaded")
        window_shot(window, os.path.join(out, "enhanced.png"))

        key(window, "alt+h")
        key(window, "l")
        pages = wait_for("the Lumicall help page to be opened", lambda: opened(notes))
        check(pages[0].startswith("file://") and pages[0].endswith("/help/lumicall.html"),
              f"Lumicall Help opened {pages[0]!r}")
        check(os.path.isfile(pages[0][len("file://"):]), f"{pages[0]} does not exist")
        if process.poll() is not None:
            raise Failure(f"the program ended with {process.returncode}")
        print("enhance end-to-end: 1 passed, 0 failed")
        return 0
    except Failure as failure:
        return report_failure("enhance", failure, session)
    finally:
        if service is not None:
            service.stdin.close()
            service.wait(timeout=10)
        session.close()


if __name__ == "__main__":
    sys.exit(main())
