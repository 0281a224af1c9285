"""Start-to-painted-window time of tracora against trev, and tracora's memory."""
import os
import signal
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "e2e"))
from x11_session import Session, colour_counts, run, screenshot, wait_for  # noqa: E402

COLOURS = [(0, 128, 64), (255, 0, 0), (0, 0, 255)]


def painted(shot):
    counts = colour_counts(shot)
    return all(counts.get(c, 0) > 20 for c in COLOURS)


def window_named(title):
    # Tk does not name the process of its windows, so both are found by title.
    result = run("xdotool", "search", "--onlyvisible", "--name", title, check=False)
    ids = result.stdout.split()
    return int(ids[-1]) if ids else None


def time_to_window(session, command, title, shot_path, needs_colours):
    """Seconds to the window being mapped, and to its trace being painted."""
    start = time.monotonic()
    # A group of its own: trev is a script that starts the real program as a
    # child, and every round must end with no window of the last one left.
    process = subprocess.Popen(command, env=session.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        window = wait_for("a window", lambda: window_named(title), timeout=60, step=0.005)
        mapped = time.monotonic() - start
        if needs_colours:
            wait_for("the painted trace", lambda: painted(screenshot(shot_path, window)),
                     timeout=60, step=0.005)
        return mapped, time.monotonic() - start
    finally:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
        wait_for("the window to go", lambda: not window_named(title), timeout=30)


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def memory(session, trace, windows):
    files = [session.copy(trace, f"m{i}.ab1") for i in range(windows)]
    process = subprocess.Popen([session.program, *files], env=session.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_for(f"{windows} windows", lambda: len(run("xdotool", "search", "--onlyvisible", "--pid",
                                                       str(process.pid), check=False).stdout.split())
                 >= windows, timeout=120)
        time.sleep(1.0)
        return rss_kib(process.pid)
    finally:
        process.kill()
        process.wait()


def main():
    program, trace, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
    session = Session(program)
    try:
        file = session.copy(trace, "bench.ab1")
        shot = session.path("shot.png")
        ours, painted_ours, theirs = [], [], []
        for _ in range(rounds):
            # trev draws its curves in its own colours; its window being
            # mapped with the trace is what it offers to time. Ours is timed
            # to the mapped window too, and to the first screenshot that
            # shows the curves (which adds the screenshot's own time).
            mapped, shown = time_to_window(session, [program, file], "bench.ab1 - Tracora", shot, True)
            ours.append(mapped)
            painted_ours.append(shown)
            theirs.append(time_to_window(session, ["trev", file], "Trev.*bench.ab1", shot, False)[0])
        t_ours, t_theirs = statistics.median(ours), statistics.median(theirs)
        print(f"start to mapped window: tracora {t_ours * 1000:.0f} ms, trev {t_theirs * 1000:.0f} ms "
              f"(ratio {t_ours / t_theirs:.2f}); tracora's painted trace seen after "
              f"{statistics.median(painted_ours) * 1000:.0f} ms")
        one = memory(session, trace, 1)
        twenty = memory(session, trace, 20)
        print(f"resident memory: 1 window {one / 1024:.1f} MiB, 20 windows {twenty / 1024:.1f} MiB "
              f"(goal for one window: under 40 MB)")
    finally:
        session.close()


if __name__ == "__main__":
    main()
