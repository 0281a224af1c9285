#!/usr/bin/env python3
"""The Lumicall settings dialogs in the real program, driven with the keyboard.

Opens "Lumicall Settings" from the Options menu, picks another trace output
and types a new N base threshold, saves; opens it again and gives a proxy
through its "Proxy" button (typed in capitals with the port after a colon),
then cancels the settings dialog, which must keep the proxy all the same;
opens "Lumicall Advanced Settings" and picks another signal start. After
Exit the settings file must hold every change, the proxy split into server
and port with "http://" in front, and the password only sealed.
Screenshots of the three dialogs are left in OUT_DIR.

Usage (under xvfb-run): lumicall_settings_e2e.py TRACORA TRACE OUT_DIR
"""
import os
import re
import struct
import sys

from x11_session import report_failure, Failure, Session, focus, key, run, wait_for, wait_for_window, windows_named
from x11_session import check, settings_values, window_shot

PASSWORD = "s3cret-Pw"


def typed(text):
    run("xdotool", "type", "--delay", "20", text)


def keys(*names):
    run("xdotool", "key", "--clearmodifiers", *names)


def open_from_options(main, letter, title):
    key(main, "alt+p")
    keys(letter)
    window = wait_for_window(title)
    focus(window)
    return window


def closed(title):
    wait_for(f"{title!r} to close", lambda: not windows_named(f"^{title}$"))


def unescape_byte_array(text):
    """The bytes of a QSettings @ByteArray(...) value."""
    out = bytearray()
    simple = {"0": 0, "a": 7, "b": 8, "f": 12, "n": 10, "r": 13, "t": 9, "v": 11, '"': 34, "\\": 92}
    i = 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out += c.encode("latin-1")
            i += 1
            continue
        escape = text[i + 1]
        if escape == "x":
            digits = re.match(r"[0-9a-fA-F]+", text[i + 2:]).group(0)
            out.append(int(digits, 16))
            i += 2 + len(digits)
        else:
            out.append(simple[escape])
            i += 2
    return bytes(out)


def main():
    program, trace, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    session = Session(program)
    try:
        path = session.copy(trace, "lumicall" + os.path.splitext(trace)[1])
        process = session.start(path)
        main_window = wait_for_window(os.path.basename(path) + " - Tracora")

        dialog = open_from_options(main_window, "l", "^Lumicall Settings$")
        window_shot(dialog, os.path.join(out, "lumicall_settings.png"))
        # The trace output list has the focus; the N base threshold is the
        # fifth control.
        keys("s", "Tab", "Tab", "Tab", "Tab", "ctrl+a")
        typed("42")
        keys("Return")
        closed("Lumicall Settings")

        dialog = open_from_options(main_window, "l", "^Lumicall Settings$")
        # Backwards from the first control: Cancel, Save, then Proxy.
        keys("shift+Tab", "shift+Tab", "shift+Tab", "space")
        proxy = wait_for_window("^Proxy Options$")
        focus(proxy)
        typed("Proxy.Example:3128")
        keys("Tab", "Tab")
        typed("ann")
        keys("Tab")
        typed(PASSWORD)
        window_shot(proxy, os.path.join(out, "proxy_options.png"))
        keys("Return")
        closed("Proxy Options")
        key(dialog, "Escape")
        closed("Lumicall Settings")

        dialog = open_from_options(main_window, "d", "^Lumicall Advanced Settings$")
        keys("s")
        window_shot(dialog, os.path.join(out, "lumicall_advanced_settings.png"))
        keys("Return")
        closed("Lumicall Advanced Settings")

        key(main_window, "alt+f")
        keys("x")
        wait_for("the program to end", lambda: process.poll() is not None, timeout=60)
        check(process.returncode == 0, f"the program ended with {process.returncode}")

        values = settings_values(session.settings_file())
        check(values.get("Lumicall traceOutput") == "scf",
              f"Lumicall traceOutput is {values.get('Lumicall traceOutput')!r}, not 'scf'")
        options = values.get("Lumicall options", "")
        check(options.startswith("@ByteArray(") and options.endswith(")"), f"Lumicall options is {options!r}")
        block = unescape_byte_array(options[len("@ByteArray("):-1])
        check(len(block) == 52, f"the options block has {len(block)} bytes, not 52")
        threshold = struct.unpack_from("<i", block, 0)[0]
        check(threshold == 42, f"the stored N base threshold is {threshold}, not 42")
        check(values.get("Lumicall signalStartPeak") == "second",
              f"Lumicall signalStartPeak is {values.get('Lumicall signalStartPeak')!r}, not 'second'")
        check(values.get("Lumicall proxy server") == "http://proxy.example",
              f"the proxy server is {values.get('Lumicall proxy server')!r}")
        check(values.get("Lumicall proxy port") == "3128", f"the proxy port is {values.get('Lumicall proxy port')!r}")
        check(values.get("Lumicall proxy username") == "ann", "the proxy user name was not kept")
        with open(session.settings_file(), "rb") as f:
            check(PASSWORD.encode() not in f.read(), "the proxy password is in the settings file in clear")
        check(values.get("Lumicall proxy password", "").startswith("@ByteArray("),
              f"the proxy password was not stored sealed: {values.get('Lumicall proxy password')!r}")
        print("lumicall_settings end-to-end: 1 passed, 0 failed")
        return 0
    except Failure as failure:
        return report_failure("lumicall_settings", failure, session)
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
