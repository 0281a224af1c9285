#!/usr/bin/env python3
"""Editing in the real program, driven with the mouse and keyboard.

Opens a copy of a trace at two pixels per sample, clicks a letter, types a
different base and saves: the file must hold the new base and nothing else
changed. Then drags that base's peak a few samples right and saves: the
peak must sit under the pointer. Then undoes once and saves: the peak must
be back where it was while the typed base stays, so the drag was one undo
step of its own. Every check reads the saved file with `tracora --dump`.

The letters are found from the trace itself: their columns from the peak
positions and the zoom, their row from a screenshot (the first pixels of
the letter's own colour above the curves).

Usage (under xvfb-run): edit_e2e.py TRACORA TRACE OUT_DIR
"""
import os
import sys

from x11_session import report_failure, Failure, Session, geometry, key, run, screenshot, wait_for, wait_for_window
from x11_session import check, dump_trace

X_ZOOM = 4096           # two pixels per sample
PIXELS_PER_SAMPLE = X_ZOOM // 2048
LEFT_STRIP = 26         # the vertical zoom slider's strip left of the view
DRAG_SAMPLES = 3        # how far the peak is dragged
# Letter colours of the default look; black (G) is left out, as the toolbar
# and the base numbers are black too.
LETTER_COLOURS = {"A": (0, 128, 64), "T": (255, 0, 0), "C": (0, 0, 255)}
REPLACEMENT = {"A": "G", "T": "G", "C": "G"}


def dump(program, path):
    return dump_trace(program, path)["edited"]


def pixels(png, left, width, height):
    """{(x, y): (r, g, b)} of a strip of a screenshot."""
    out = run("/usr/bin/convert", png, "-crop", f"{width}x{height}+{left}+0", "+repage",
              "-depth", "8", "txt:-").stdout
    result = {}
    for line in out.splitlines():
        if line.startswith("#"):
            continue
        place, _, rest = line.partition(":")
        hexcode = rest.split("#")[1][:6] if "#" in rest else ""
        if "," not in place or len(hexcode) < 6:
            continue
        x, y = (int(v) for v in place.split(","))
        result[(left + x, y)] = tuple(int(hexcode[i:i + 2], 16) for i in (0, 2, 4))
    return result


def near(rgb, target, tolerance=60):
    return all(abs(a - b) <= tolerance for a, b in zip(rgb, target))


def letter_rows(png, x, colour, height):
    """The rows, top down, of the first run of the letter's colour around column x."""
    strip = pixels(png, x - 4, 9, height)
    rows = sorted({y for (px, y), rgb in strip.items() if near(rgb, colour)})
    if not rows:
        return []
    run_rows = [rows[0]]
    for y in rows[1:]:
        if y - run_rows[-1] > 2:
            break
        run_rows.append(y)
    return run_rows


def choose_base(edited, view_width):
    """A base in the first screen whose letter has a colour of its own and
    whose neighbours are far enough off for a short drag and a clean hit."""
    bases, positions = edited["bases"], edited["positions"]
    for i in range(5, len(bases) - 1):
        x = positions[i] * PIXELS_PER_SAMPLE
        if x > view_width - 60:
            break
        if (bases[i] in LETTER_COLOURS and positions[i + 1] - positions[i] >= DRAG_SAMPLES + 6
                and positions[i] - positions[i - 1] >= 8 and x > 150):
            return i
    raise Failure("no base fit for the test in the first screen")


class SavedFile:
    """Saves with Ctrl+S and waits for the file on disk to change."""

    def __init__(self, program, window, path):
        self.program, self.window, self.path = program, window, path
        self.last = self.read()

    def read(self):
        with open(self.path, "rb") as f:
            return f.read()

    def save(self, what):
        key(self.window, "ctrl+s")
        wait_for(f"the saved file to change after {what}", lambda: self.read() != self.last, timeout=60)
        # A save replaces the file in one step; read it again until it is
        # stable so a slow disk never hands us a half-written state.
        wait_for("the saved file to settle", self.settled, timeout=30, step=0.3)
        return dump(self.program, self.path)

    def settled(self):
        data = self.read()
        if data == self.last:
            return True
        self.last = data
        return False


def click_at(x, y):
    run("xdotool", "mousemove", "--sync", str(x), str(y))
    run("xdotool", "click", "1")


def drag(x0, y, x1):
    run("xdotool", "mousemove", "--sync", str(x0), str(y))
    run("xdotool", "mousedown", "1")
    step = 1 if x1 > x0 else -1
    for x in range(x0 + step, x1 + step, step):
        run("xdotool", "mousemove", "--sync", str(x), str(y))
    run("xdotool", "mouseup", "1")


def main():
    program, trace, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    session = Session(program)
    try:
        os.makedirs(os.path.dirname(session.settings_file()), exist_ok=True)
        with open(session.settings_file(), "w") as f:
            f.write(f"[Settings]\nX%20Zoom={X_ZOOM}\nContinuous%20edit=false\nEnable%20drag=true\n")
        path = session.copy(trace, "edit" + os.path.splitext(trace)[1])
        original = dump(program, path)
        bases0, positions0 = original["bases"], original["positions"]

        process = session.start(path)
        window = wait_for_window(os.path.basename(path) + " - Tracora")
        wx, wy, width, height = geometry(window)
        i = choose_base(original, width - LEFT_STRIP)
        letter = bases0[i]
        column = LEFT_STRIP + positions0[i] * PIXELS_PER_SAMPLE
        shot = os.path.join(out, "opened.png")
        rows = wait_for("the letters to be drawn",
                        lambda: letter_rows(screenshot(shot, window), column, LETTER_COLOURS[letter],
                                            height), timeout=60, step=0.5)
        row = (rows[0] + rows[-1]) // 2
        check(row < height // 3, f"the letter {letter} of base {i + 1} was found at y {row}, "
                                 f"too low for the letter row (see {shot})")

        new = REPLACEMENT[letter]
        saved = SavedFile(program, window, path)
        click_at(wx + column, wy + row)
        key(window, new)
        typed = saved.save("typing a base")
        expected = bases0[:i] + new + bases0[i + 1:]
        check(typed["bases"] == expected,
              f"after clicking base {i + 1} ({letter}) and typing {new}, the file holds "
              f"{typed['bases'][max(0, i - 5):i + 6]!r} around it, not {expected[max(0, i - 5):i + 6]!r}")
        check(typed["positions"] == positions0, "typing a base moved peaks")

        # The pointer's sample is (x + 2) * 2048 / zoom at this zoom, with x
        # from the view's left edge.
        target = column + DRAG_SAMPLES * PIXELS_PER_SAMPLE
        drag(wx + column, wy + row, wx + target)
        moved = saved.save("dragging the peak")
        peak = (target - LEFT_STRIP + PIXELS_PER_SAMPLE // 2 + 1) * 2048 // X_ZOOM
        check(moved["positions"][i] == peak,
              f"after dragging base {i + 1} from {positions0[i]} to x {target - LEFT_STRIP}, its peak "
              f"is at {moved['positions'][i]}, not {peak}")
        others = moved["positions"][:i] + moved["positions"][i + 1:]
        check(others == positions0[:i] + positions0[i + 1:], "the drag moved other peaks")
        check(moved["bases"] == expected, "the drag changed the bases")

        key(window, "ctrl+z")
        undone = saved.save("undoing the drag")
        check(undone["positions"] == positions0,
              f"after one undo base {i + 1}'s peak is at {undone['positions'][i]}, "
              f"not back at {positions0[i]}")
        check(undone["bases"] == expected,
              "one undo after the drag also took back the typed base: the drag was not one step")
        screenshot(os.path.join(out, "undone.png"), window)
        if process.poll() is not None:
            raise Failure(f"the program ended with {process.returncode}")
        print("edit end-to-end: 1 passed, 0 failed")
        return 0
    except Failure as failure:
        return report_failure("edit", failure, session)
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
