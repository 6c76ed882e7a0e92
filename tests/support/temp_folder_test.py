#!/usr/bin/env python3
"""The test programs given, each run whole with a temporary folder (TMPDIR), a home (HOME, with
XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_STATE_HOME inside it) and a runtime folder
(XDG_RUNTIME_DIR) of its own: each must pass and leave all three as it found them, empty, the
helpers it starts (as another user, or to be killed in the middle of a save) included. A test that
reached a device of the host it does not test (the sound system's client makes its folders in the
home and the temporary folder) leaves something there.

    temp_folder_test.py [--jobs N] PROGRAM [--gtest_filter=...] PROGRAM...

A --gtest_filter argument belongs to the program before it. N programs run at a time (default 4).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor


def parse(args):
    jobs, programs = 4, []
    while args:
        arg = args.pop(0)
        if arg == "--jobs":
            jobs = int(args.pop(0))
        elif arg.startswith("--gtest_filter=") and programs:
            programs[-1].append(arg)
        else:
            programs.append([arg])
    return jobs, programs


def left_in(root, folders):
    left = []
    for folder in folders:
        for where, dirs, files in os.walk(folder):
            left.extend(os.path.relpath(os.path.join(where, n), root) for n in dirs + files)
    return sorted(left)


def run(command):
    """Runs one program in folders of its own: (name, failure text or None, seconds)."""
    name = os.path.basename(command[0])
    root = tempfile.mkdtemp(prefix="qf-temp-check-")
    try:
        os.chmod(root, 0o755)
        tmp, home, runtime = (os.path.join(root, n) for n in ("tmp", "home", "run"))
        for folder in (tmp, home, runtime):
            os.mkdir(folder)
        # Open to every user, as the system's own is: a helper that becomes the user nobody
        # makes its folders here too.
        os.chmod(tmp, 0o1777)
        os.chmod(runtime, 0o700)
        env = dict(os.environ, TMPDIR=tmp, HOME=home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_STATE_HOME=os.path.join(home, ".local", "state"))
        start = time.monotonic()
        done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True, errors="replace", timeout=900)
        seconds = time.monotonic() - start
        failures = []
        if done.returncode != 0:
            failures.append(done.stdout[-20000:])
            failures.append("%s: ended with status %d" % (name, done.returncode))
        left = left_in(root, (tmp, home, runtime))
        if left:
            failures.append("%s: left %d entries in its temporary folder, home or runtime folder: "
                            "%s" % (name, len(left), ", ".join(left)))
        return name, "\n".join(failures) or None, seconds
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    jobs, programs = parse(sys.argv[1:])
    if not programs:
        print(__doc__.strip())
        return 2
    start = time.monotonic()
    failed = 0
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for name, failure, seconds in pool.map(run, programs):
            if failure:
                print(failure)
                failed += 1
            else:
                print("%s: passed and left nothing (%.1f s)" % (name, seconds))
    print("%d of %d programs passed and left nothing, %d at a time, in %.0f s"
          % (len(programs) - failed, len(programs), jobs, time.monotonic() - start))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
