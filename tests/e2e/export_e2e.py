#!/usr/bin/env python3
"""Exporting and converting in the real program, through its own dialogs.

Opens a copy of a trace, presses Ctrl+E and confirms the Export dialog as
it opens (FASTA, the trace's name without its extension): the FASTA file
must hold the sample name and every base, sixty to a line with CR LF. Then
runs Batch Conversion from the File menu on two copies, typed into the
file name box: with the settings' file type (all trace files) the dialog
converts to SCF, and the summary counts both files, whose SCF copies must
read back with the same bases. Screenshots of each dialog go to OUT_DIR.

Usage (under xvfb-run): export_e2e.py TRACORA TRACE OUT_DIR
"""
import os
import sys

from x11_session import (report_failure, Failure, Session, key, run, wait_for,
                         wait_for_window, windows_named)
from x11_session import check, dump_trace, window_shot


def export_fasta(program, session, window, path, out):
    key(window, "ctrl+e")
    dialog = wait_for_window("^Export$")
    window_shot(dialog, os.path.join(out, "export-dialog.png"))
    key(dialog, "Return")
    target = os.path.splitext(path)[0] + ".fasta"
    wait_for("the exported FASTA file", lambda: os.path.exists(target) and os.path.getsize(target) > 0)
    record = dump_trace(program, path)
    with open(target, "rb") as f:
        text = f.read()
    lines = text.split(b"\r\n")
    check(lines[0] == b">" + record["sampleName"].replace(" ", "_").encode(),
          f"the FASTA header is {lines[0]!r}")
    check(lines[-1] == b"", "the FASTA file does not end in CR LF")
    body = lines[1:-1]
    check(all(len(line) == 60 for line in body[:-1]) and 0 < len(body[-1]) <= 60,
          "the FASTA lines are not sixty bases long")
    check(b"".join(body).decode() == record["edited"]["bases"], "the FASTA bases differ from the trace's")


def convert_batch(program, session, window, inputs, out):
    key(window, "alt+f")
    key(window, "h")
    key(window, "t")
    dialog = wait_for_window("Select Files To Convert")
    names = " ".join(f'"{os.path.basename(p)}"' for p in inputs)
    run("xdotool", "windowfocus", "--sync", str(dialog))
    run("xdotool", "type", "--delay", "20", names)
    window_shot(dialog, os.path.join(out, "convert-dialog.png"))
    key(dialog, "Return")
    summary = wait_for_window("^Tracora$")
    window_shot(summary, os.path.join(out, "convert-summary.png"))
    key(summary, "Return")
    wait_for("the summary to close", lambda: not windows_named("^Tracora$"))
    for path in inputs:
        scf = os.path.splitext(path)[0] + ".scf"
        check(os.path.exists(scf), f"{os.path.basename(scf)} was not written")
        check(dump_trace(program, scf)["edited"]["bases"] == dump_trace(program, path)["edited"]["bases"],
              f"{os.path.basename(scf)} holds other bases than its trace")


def main():
    program, trace, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    session = Session(program)
    try:
        path = session.copy(trace, "sample.ab1")
        inputs = [session.copy(trace, "one.ab1"), session.copy(trace, "two.ab1")]
        process = session.start(path)
        window = wait_for_window("sample.ab1 - Tracora")
        export_fasta(program, session, window, path, out)
        convert_batch(program, session, window, inputs, out)
        if process.poll() is not None:
            raise Failure(f"the program ended with {process.returncode}")
        print("export end-to-end: 1 passed, 0 failed")
        return 0
    except Failure as failure:
        return report_failure("export", failure, session)
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
