#!/usr/bin/env python3
"""Starting the program while it runs, as a user does from a file manager
or a shell.

- A second start with two files hands both to the running program: the
  first fills its empty window, the second gets a window of its own, and
  the second start ends without a window.
- A start with -w800x600 is a program of its own with an 800 x 600 window.
- After the running program is killed, its stale lock does not keep a new
  start from opening its file.

Usage (under xvfb-run): single_instance_e2e.py TRACORA TRACE OUT_DIR
"""
import signal
import sys

from x11_session import report_failure, Failure, Session, geometry, run, wait_for, wait_for_window


def windows_of(pid):
    result = run("xdotool", "search", "--onlyvisible", "--pid", str(pid), check=False)
    return result.stdout.split()


def main():
    program, trace, _out = sys.argv[1:4]
    session = Session(program)
    try:
        files = [session.copy(trace, f"{name}.ab1") for name in ("a", "b", "c", "d")]
        first = session.start()
        wait_for_window("Tracora")
        second = session.start(files[0], files[1])
        if second.wait(timeout=20) != 0:
            raise Failure(f"the second start failed: {second.stderr.read()}")
        wait_for_window("a.ab1 - Tracora")
        wait_for_window("b.ab1 - Tracora")
        wait_for("two windows in the first program", lambda: len(windows_of(first.pid)) == 2)

        separate = session.start("-w800x600", files[2])
        window = wait_for_window("c.ab1 - Tracora")
        if separate.poll() is not None:
            raise Failure("the start with -w800x600 ended instead of running on its own")
        if geometry(window)[2:] != (800, 600):
            raise Failure(f"the separate window is {geometry(window)[2:]}, not 800 x 600")
        if len(windows_of(first.pid)) != 2:
            raise Failure("the start with -w800x600 handed its file to the running program")

        for process in (first, separate):
            process.send_signal(signal.SIGKILL)
            process.wait()
        late = session.start(files[3])
        wait_for_window("d.ab1 - Tracora")
        if late.poll() is not None:
            raise Failure("the start after a killed program ended")
        print("single instance end-to-end: 1 passed, 0 failed")
        return 0
    except Failure as failure:
        return report_failure("single instance", failure, session)
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
