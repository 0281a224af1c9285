"""Driving the real program in an X server: start it, find its windows,
type and click with xdotool, and take screenshots with xwd.

Used by the end-to-end tests, which run under xvfb-run with a scratch
configuration and data folder, so the user's settings are never touched."""
import json
import os
import sys
import shutil
import subprocess
import tempfile
import time

CONVERT = "/usr/bin/convert"  # ImageMagick's, not a stand-in earlier on PATH


class Failure(Exception):
    pass


def run(*args, check=True, timeout=30):
    result = subprocess.run(args, capture_output=True, text=True, timeout=timeout)
    if check and result.returncode != 0:
        raise Failure(f"{' '.join(args)} failed ({result.returncode}): {result.stderr.strip()}")
    return result


def check(condition, message):
    if not condition:
        raise Failure(message)


def dump_trace(program, path):
    """What `tracora --dump` reads from one trace file."""
    out = run(program, "--dump", path, timeout=60).stdout
    return json.loads(out.strip().splitlines()[0])


def settings_values(path):
    """{name: value} of a settings file; values with characters such as ";"
    in them are written quoted."""
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            name, sep, value = line.rstrip("\n").partition("=")
            if sep:
                if len(value) >= 2 and value[0] == value[-1] == '"':
                    value = value[1:-1]
                values[name.replace("%20", " ")] = value
    return values


def wait_for(what, condition, timeout=20.0, step=0.1):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(step)


class Session:
    """A scratch home for one run of the program: its own XDG folders."""

    def __init__(self, program):
        self.program = program
        self.root = tempfile.mkdtemp(prefix="tracora-e2e-")
        self.env = dict(os.environ)
        for name, sub in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                          ("XDG_RUNTIME_DIR", "runtime"), ("XDG_CACHE_HOME", "cache")):
            path = os.path.join(self.root, sub)
            os.makedirs(path, mode=0o700)
            self.env[name] = path
        self.env.pop("QT_QPA_PLATFORM", None)
        self.processes = []

    def path(self, name):
        return os.path.join(self.root, name)

    def copy(self, source, name=None):
        target = self.path(name or os.path.basename(source))
        shutil.copyfile(source, target)
        return target

    def settings_file(self):
        return os.path.join(self.env["XDG_CONFIG_HOME"], "Ornivale", "Tracora.conf")

    def start(self, *args):
        process = subprocess.Popen([self.program, *args], env=self.env, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        self.processes.append(process)
        return process

    def close(self):
        for process in self.processes:
            if process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(self.root, ignore_errors=True)


def windows_named(title):
    result = run("xdotool", "search", "--onlyvisible", "--name", title, check=False)
    return [int(w) for w in result.stdout.split()]


def wait_for_window(title, timeout=40.0):
    return wait_for(f"a window named {title!r}", lambda: windows_named(title), timeout)[0]


def geometry(window):
    out = run("xdotool", "getwindowgeometry", "--shell", str(window)).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def focus(window):
    run("xdotool", "windowfocus", "--sync", str(window))


def key(window, *keys):
    focus(window)
    run("xdotool", "key", "--clearmodifiers", *keys)


def screenshot(path, window=None):
    """A PNG of the whole screen, or of one window's area."""
    xwd = path + ".xwd"
    run("xwd", "-silent", "-root", "-out", xwd)
    args = [CONVERT, xwd]
    if window is not None:
        x, y, w, h = geometry(window)
        args += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
    run(*args, path)
    os.remove(xwd)
    return path


def window_shot(window, path):
    """A PNG of one window, taken from the window itself: a capture of the
    whole screen shows popups and dialogs black without a window manager.
    A window just mapped may not have painted yet, so the shot is taken
    again until it shows more than a plain fill."""
    def take():
        xwd = path + ".xwd"
        run("xwd", "-silent", "-id", str(window), "-out", xwd)
        run(CONVERT, xwd, path)
        os.remove(xwd)
        return len(colour_counts(path)) > 2
    wait_for(f"{os.path.basename(path)} to show the window drawn", take, timeout=10, step=0.3)
    return path


def colour_counts(png):
    """Pixel counts by colour, as ImageMagick's histogram lists them."""
    out = run(CONVERT, png, "-format", "%c", "histogram:info:-").stdout
    counts = {}
    for line in out.splitlines():
        count, _, rest = line.strip().partition(":")
        start = rest.find("(")
        end = rest.find(")", start)
        if not count.isdigit() or start < 0 or end < 0:
            continue
        channels = [float(v) for v in rest[start + 1:end].split(",")[:3]]
        counts[tuple(int(round(v)) for v in channels)] = int(count)
    return counts


def differing_pixels(a, b):
    result = run(CONVERT, a, b, "-compose", "difference", "-composite", "-threshold", "0",
                 "-format", "%[fx:mean*w*h]", "info:-")
    return int(float(result.stdout.strip() or 0))


def report_failure(name, failure, session):
    """The failing test's closing line, then what each program it started
    said on standard error; returns the exit status of a failed test."""
    print(f"{name} end-to-end: 0 passed, 1 failed: {failure}")
    for process in session.processes:
        if process.poll() is None:
            process.kill()
        err = process.stderr.read() if process.stderr else ""
        if err:
            print(process.args, process.returncode, err, file=sys.stderr)
    return 1
