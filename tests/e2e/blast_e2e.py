#!/usr/bin/env python3
"""A BLAST search from the real window, posted by the program itself.

The settings point the BLAST address at the stand-in service
(tools/blast_double) and turn the browser route off. The search is opened
from the File menu and sent with Enter: the service must receive the
request, and the results page of the request ID it answered must reach the
browser, here a stand-in `xdg-open` first on PATH that writes down its
argument. A second search to an address where the service answers with
its own message must bring up a message box and open nothing. At exit the
settings keep the address and the browser choice. The dialog and the
message box are captured by window id for a person to look at.

Usage (under xvfb-run): blast_e2e.py TRACORA TRACE BLAST_DOUBLE OUT_DIR
"""
import configparser
import json
import os
import subprocess
import sys
import urllib.parse

from x11_session import report_failure, Failure, Session, key, run, wait_for, wait_for_window, windows_named
from x11_session import check, window_shot

CONVERT = "/usr/bin/convert"


def start_double(script, record):
    process = subprocess.Popen(["/usr/bin/python3", script, "--record", record], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, text=True)
    line = process.stdout.readline().split()
    if len(line) != 2 or line[0] != "PORT":
        process.kill()
        raise Failure(f"the stand-in BLAST service did not start: {line}")
    return process, int(line[1])


def fake_browser(session):
    """An xdg-open that appends its argument to a file; its folder goes first on PATH."""
    folder = session.path("bin")
    os.makedirs(folder)
    opened = session.path("opened.txt")
    script = os.path.join(folder, "xdg-open")
    with open(script, "w") as f:
        f.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{opened}'\n")
    os.chmod(script, 0o755)
    session.env["PATH"] = folder + os.pathsep + session.env.get("PATH", "")
    for name in ("BROWSER", "DEFAULT_BROWSER"):
        session.env.pop(name, None)
    return opened


def read_lines(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [line.rstrip("\n") for line in f if line.strip()]


def posts(record):
    return [r for r in map(json.loads, read_lines(record)) if r["method"] == "POST"]


def open_blast_dialog(window, out, name):
    key(window, "alt+f")
    key(window, "l")
    dialog = wait_for_window("^BLAST Search$")
    window_shot(dialog, os.path.join(out, name))
    return dialog


def main():
    program, trace, double_script, out = sys.argv[1:5]
    os.makedirs(out, exist_ok=True)
    session = Session(program)
    double = None
    try:
        record = session.path("requests.jsonl")
        double, port = start_double(double_script, record)
        rid_url = f"http://127.0.0.1:{port}/rid/Blast.cgi"
        message_url = f"http://127.0.0.1:{port}/message/Blast.cgi"
        opened = fake_browser(session)
        os.makedirs(os.path.dirname(session.settings_file()), exist_ok=True)
        with open(session.settings_file(), "w") as f:
            f.write(f"[Settings]\nBLAST%20URL={rid_url}\nBLAST%20Browser=0\n")
        path = session.copy(trace, "blast" + os.path.splitext(trace)[1])
        bases = json.loads(run(program, "--dump", path, timeout=60).stdout.splitlines()[0])["edited"]["bases"]

        process = session.start(path)
        window = wait_for_window(os.path.basename(path) + " - Tracora")
        dialog = open_blast_dialog(window, out, "dialog.png")
        key(dialog, "Return")
        wait_for("the results page to reach the browser", lambda: read_lines(opened), timeout=60)
        sent = posts(record)
        check(len(sent) == 1, f"the service received {len(sent)} requests, not 1")
        check(read_lines(opened) == [rid_url + "?CMD=Get&RID=DOUBLE1"],
              f"the browser was given {read_lines(opened)}, not the results page of DOUBLE1")
        body = sent[0]["body"]
        check(sent[0]["path"] == "/rid/Blast.cgi", f"the request went to {sent[0]['path']}")
        check(sent[0]["headers"].get("content-type") == "application/x-www-form-urlencoded",
              f"the request was sent as {sent[0]['headers'].get('content-type')}")
        check(body.startswith("CMD=Put&PROGRAM=blastn&DATABASE=nr&"), f"the request begins {body[:60]!r}")
        fields = urllib.parse.parse_qs(body)
        query = fields.get("QUERY", [""])[0]
        header, _, sequence = query.partition("\n")
        check(header.startswith(">") and " " not in header, f"the query's header line is {header!r}")
        check(len(sequence) >= 20 and sequence in bases.replace("-", "").replace(" ", ""),
              f"the query's bases ({len(sequence)}) are not the trace's")

        dialog = open_blast_dialog(window, out, "dialog-again.png")
        key(dialog, "ctrl+a")
        run("xdotool", "type", "--delay", "5", message_url)
        key(dialog, "Return")
        box = wait_for_window("^Tracora$", timeout=60)
        window_shot(box, os.path.join(out, "message.png"))
        check(len(posts(record)) == 2 and posts(record)[1]["path"] == "/message/Blast.cgi",
              "the second search did not reach the service's message address")
        key(box, "Return")
        wait_for("the message box to close", lambda: not windows_named("^Tracora$"))
        check(len(read_lines(opened)) == 1, f"the service's message opened {read_lines(opened)[1:]}")

        key(window, "alt+f")
        key(window, "x")
        wait_for("the program to end", lambda: process.poll() is not None)
        check(process.returncode == 0, f"the program ended with {process.returncode}")
        stored = configparser.ConfigParser(interpolation=None)
        stored.read(session.settings_file())
        values = stored["Settings"] if stored.has_section("Settings") else {}
        check(values.get("blast%20url") == message_url and values.get("blast%20browser") == "0",
              f"the settings kept {values.get('blast%20url')!r} and browser {values.get('blast%20browser')!r}")
        print("BLAST end-to-end: 1 passed, 0 failed")
        return 0
    except Failure as failure:
        return report_failure("BLAST", failure, session)
    finally:
        if double is not None:
            double.stdin.close()
            double.wait(timeout=10)
        session.close()


if __name__ == "__main__":
    sys.exit(main())
