#!/usr/bin/env python3
"""Printing from the real program into PDF files.

First the print verb: `tracora /pt copy.ab1 out.pdf` must end by itself
and leave a PDF whose pages carry the file's name and "Page n of N" for
every page pdfinfo counts; its first page, rendered, shows the curves.

Then the dialogs: in a window, Print Setup chooses a PDF file and Batch
Print, with "Print all as reverse-complement" ticked, prints three files,
one of which is no trace: its error is answered and the batch goes on. Each trace gets a PDF of its own, named after it,
and the batch's window goes again, leaving the first window alone.
Screenshots of both dialogs are kept in OUT_DIR.

Usage (under xvfb-run): print_e2e.py TRACORA TRACE SCF_TRACE OUT_DIR
"""
import os
import re
import subprocess
import sys
import time

from x11_session import (Failure, Session, colour_counts, geometry, key, report_failure, run,
                         wait_for, wait_for_window, windows_named)
from x11_session import window_shot


def pdf_pages(path):
    match = re.search(r"Pages:\s+(\d+)", run("pdfinfo", path).stdout)
    return int(match.group(1)) if match else -1


def pdf_text(path):
    return run("pdftotext", path, "-").stdout


def check_printout(path, name):
    if not os.path.exists(path):
        raise Failure(f"no printout {path}")
    pages = pdf_pages(path)
    text = pdf_text(path)
    if f"File: {name}" not in text:
        raise Failure(f"{path} does not name {name}")
    if pages < 1 or f"Page {pages} of {pages}" not in text:
        raise Failure(f"{path}: {pages} pages, but the headers do not count so")
    return pages


def print_verb(session, program, trace, out_dir):
    session.copy(trace, "copy.ab1")
    result = subprocess.run([program, "/pt", "copy.ab1", "out.pdf"], cwd=session.root, env=session.env,
                            capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise Failure(f"/pt ended with {result.returncode}: {result.stderr}")
    check_printout(session.path("out.pdf"), "copy.ab1")
    stem = os.path.join(out_dir, "verb-page")
    run("pdftoppm", "-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", session.path("out.pdf"), stem)
    counts = colour_counts(stem + ".png")
    curves = sum(n for (r, g, b), n in counts.items() if max(r, g, b) - min(r, g, b) > 100)
    if curves < 500:
        raise Failure(f"the printed page shows hardly any coloured curves ({curves} pixels)")


def choose_pdf_in_print_setup(frame, out_dir):
    """Accepts Qt's proposal, print.pdf in the home folder (the session's
    root here): typing a path would fight the file box's completer."""
    key(frame, "alt+f")
    key(frame, "n")
    setup = wait_for_window("^Print Setup$")
    time.sleep(0.5)
    window_shot(setup, os.path.join(out_dir, "print-setup.png"))
    key(setup, "Return")
    wait_for("Print Setup to close", lambda: not windows_named("^Print Setup$"))


def batch_print(frame, names, out_dir):
    key(frame, "alt+f")
    key(frame, "h")
    run("xdotool", "key", "a")
    dialog = wait_for_window("^Select Files To Print$")
    time.sleep(0.5)
    window_shot(dialog, os.path.join(out_dir, "batch-print.png"))
    # "Print all as reverse-complement" sits in the dialog's bottom row.
    _, _, _, height = geometry(dialog)
    run("xdotool", "mousemove", "--window", str(dialog), "18", str(height - 22), "click", "1")
    time.sleep(0.3)
    window_shot(dialog, os.path.join(out_dir, "batch-print-ticked.png"))
    key(dialog, "alt+n")  # back to "File name:"
    run("xdotool", "type", "--delay", "5", " ".join(f'"{n}"' for n in names))
    run("xdotool", "key", "--clearmodifiers", "Return")


def main():
    program, trace, scf_trace, out_dir = (os.path.abspath(a) for a in sys.argv[1:5])
    os.makedirs(out_dir, exist_ok=True)
    session = Session(program)
    try:
        print_verb(session, program, trace, out_dir)

        first = session.copy(trace, "first.ab1")
        session.copy(trace, "a.ab1")
        session.copy(scf_trace, "c.scf")
        with open(session.path("bad.ab1"), "w") as f:
            f.write("this is no chromatogram")
        session.env["HOME"] = session.root
        process = session.start(first)
        frame = wait_for_window("first.ab1 - Tracora")
        pdf = session.path("print.pdf")
        choose_pdf_in_print_setup(frame, out_dir)
        batch_print(frame, ["a.ab1", "bad.ab1", "c.scf"], out_dir)
        # The unreadable file is reported; the batch waits for the answer.
        message = wait_for_window("^Tracora$")
        key(message, "Return")
        wait_for("the batch window to go", lambda: os.path.exists(session.path("print-c.scf.pdf"))
                 and len(windows_named(" - Tracora$")) == 1, timeout=60)
        check_printout(session.path("print-a.ab1.pdf"), "a.ab1")
        # a.ab1 is copy.ab1 under another name, printed reverse-complemented.
        forward = pdf_text(session.path("out.pdf")).replace("copy.ab1", "a.ab1")
        if pdf_text(session.path("print-a.ab1.pdf")) == forward:
            raise Failure("the ticked box did not reverse-complement the forward trace")
        check_printout(session.path("print-c.scf.pdf"), "c.scf")
        if os.path.exists(session.path("print-bad.ab1.pdf")) or os.path.exists(pdf):
            raise Failure("something was printed for the unreadable file or into the chosen file itself")
        if windows_named(" - Tracora$") != [frame]:
            raise Failure("the first window is not the one left")
        if process.poll() is not None:
            raise Failure(f"the program ended ({process.returncode})")
        print("print end-to-end: 2 passed, 0 failed")
        return 0
    except Failure as failure:
        return report_failure("print", failure, session)
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
