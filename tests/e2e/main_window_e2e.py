#!/usr/bin/env python3
"""The real program in a real X server, driven as a user would.

Opens a trace, checks that the window shows the four trace colours, starts
the program a second time with another file (which must open in the first
program, in a window of its own, while the second start ends at once),
presses F6 and sees the view change, leaves through File > Exit and finds
the last window's place in the saved settings.

Usage (under xvfb-run): main_window_e2e.py TRACORA TRACE_A TRACE_B OUT_DIR
"""
import configparser
import os
import sys

from x11_session import (report_failure, Failure, Session, colour_counts, differing_pixels, geometry, key,
                         screenshot, wait_for, wait_for_window)

# The default trace colours: G, A, T, C.
TRACE_COLOURS = {"G": (0, 0, 0), "A": (0, 128, 64), "T": (255, 0, 0), "C": (0, 0, 255)}


def check_trace_colours(png):
    counts = colour_counts(png)
    missing = [letter for letter, rgb in TRACE_COLOURS.items() if counts.get(rgb, 0) < 50]
    if missing:
        raise Failure(f"{png}: no curve drawn for {', '.join(missing)}")


def main():
    program, trace_a, trace_b, out = sys.argv[1:5]
    os.makedirs(out, exist_ok=True)
    session = Session(program)
    try:
        a = session.copy(trace_a, "first.ab1")
        b = session.copy(trace_b, "second" + os.path.splitext(trace_b)[1])
        first = session.start(a)
        window_a = wait_for_window("first.ab1 - Tracora")
        shot = screenshot(os.path.join(out, "window.png"), window_a)
        check_trace_colours(shot)

        second = session.start(b)
        status = second.wait(timeout=20)
        if status != 0:
            raise Failure(f"the second start ended with {status}: {second.stderr.read()}")
        window_b = wait_for_window(os.path.basename(b) + " - Tracora")
        if first.poll() is not None:
            raise Failure("the first program ended")
        xa, ya, wa, ha = geometry(window_a)
        xb, yb, wb, hb = geometry(window_b)
        if (xb, wb, hb) != (xa, wa, ha) or yb <= ya:
            raise Failure(f"the second window is at {(xb, yb, wb, hb)}, not below {(xa, ya, wa, ha)}")

        before = screenshot(os.path.join(out, "before-f6.png"), window_a)
        key(window_a, "F6")
        wait_for("the view to change after F6",
                 lambda: differing_pixels(before, screenshot(os.path.join(out, "after-f6.png"),
                                                             window_a)) > 500)

        last = geometry(window_a)
        key(window_a, "alt+f")
        key(window_a, "x")
        wait_for("the program to end", lambda: first.poll() is not None)
        if first.returncode != 0:
            raise Failure(f"the program ended with {first.returncode}: {first.stderr.read()}")
        stored = configparser.ConfigParser()
        stored.read(session.settings_file())
        values = stored["Settings"] if stored.has_section("Settings") else {}
        place = tuple(int(values.get(k, -1)) for k in ("winposx", "winposy", "winsizex", "winsizey"))
        if place[0] != last[0] or place[2] != last[2] or place[3] < last[3]:
            raise Failure(f"saved window place {place}, the last window was at {last}")
        print("main window end-to-end: 1 passed, 0 failed")
        return 0
    except Failure as failure:
        return report_failure("main window", failure, session)
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
