#!/usr/bin/env python3
"""The program on a synthetic game image whose entry point is the start-up code: under Xvfb with
the frame limiter on, the frame loop runs until the log shows the start-up steps and the first
frame statistics (about five seconds of frames); there is no fault, and closing the window ends
the program.

    real_use_test.py --program .../quillfang --xex-writer .../qf_write_game_xex

Exits 77 (skipped) when Xvfb cannot start.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import xserver  # noqa: E402

SKIP = 77
EXPECTED = ("initialisers done; entering the game", "[game] [info] start-up",
            "[game] [info] start-up done; frame loop running", "FPS:")
# The frame statistics line comes five seconds into the frame loop; a loaded machine may take a
# while to get there.
WAIT_SECONDS = 60


class OutputReader:
    """Collects a process's output on a thread, so that the script can wait for lines."""

    def __init__(self, stream):
        self.lines = []
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self.thread.start()

    def _read(self, stream):
        for line in stream:
            with self.lock:
                self.lines.append(line)

    def text(self):
        with self.lock:
            return "".join(self.lines)

    def wait_for(self, needles, proc, timeout):
        """Waits until every needle has appeared, the process has ended or `timeout` passed."""
        end = time.monotonic() + timeout
        while time.monotonic() < end and proc.poll() is None:
            if all(n in self.text() for n in needles):
                return True
            time.sleep(0.1)
        return all(n in self.text() for n in needles)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--xex-writer", required=True)
    args = parser.parse_args()
    xvfb = xserver.start_xvfb()
    if xvfb is None:
        print("SKIPPED: Xvfb could not start")
        return SKIP
    folder = tempfile.mkdtemp(prefix="qf-real-use-")
    failures = []
    try:
        program = os.path.join(folder, "quillfang")
        shutil.copy2(args.program, program)
        os.makedirs(os.path.join(folder, "game"))
        subprocess.run([args.xex_writer, os.path.join(folder, "game", "default.xex")], check=True)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "QF_NO_GPU")
               and not k.startswith("REX_")}
        env.update(DISPLAY=xvfb[1], SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=os.path.join(folder, "xdg"))
        proc = subprocess.Popen(
            [program, "--log_level=debug", "--qf_fps_cap=60",
             "--game_data_root=" + os.path.join(folder, "game")],
            cwd=folder, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        reader = OutputReader(proc.stdout)
        reader.wait_for(EXPECTED, proc, WAIT_SECONDS)
        if proc.poll() is not None:
            failures.append("the program ended by itself with %s" % proc.returncode)
        x11 = xserver.X11(xvfb[1])
        for window, name in x11.windows():
            if name == xserver.TITLE:
                x11.request_close(window)
        x11.close()
        try:
            proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            failures.append("the program did not end after its window was closed")
        reader.thread.join(timeout=10)
        out = reader.text()
        log_path = os.path.join(folder, "logs", "quillfang.log")
        log = open(log_path, encoding="utf-8", errors="replace").read() if os.path.exists(log_path) else ""
        text = out + "\n" + log
        for expected in EXPECTED:
            if expected not in text:
                failures.append("missing in the log: " + expected)
        for fault in ("Unhandled", "SIGSEGV", "crash", "trap", "start-up initialiser failed"):
            if fault in text:
                failures.append("fault in the log: " + fault)
        for line in text.splitlines():
            if "FPS:" in line:
                print(line)
        if failures:
            print(text[-6000:])
    finally:
        xserver.stop_xvfb(xvfb[0])
        shutil.rmtree(folder, ignore_errors=True)
    for f in failures:
        print("FAILED: " + f)
    print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
