#!/usr/bin/env python3
"""What the program costs a user's machine while it runs: the program on the synthetic game image
(its entry point is the game's own start-up code, so the real frame loop runs) under an X server
of its own, for ten seconds in each of three set-ups, with its CPU use in per cent of one core:

  default settings, no overlay open      goal: under 10%
  default settings, F4 (settings) open   goal: under 25%
  --qf_fps_cap=60                        goal: under 10%

    qf_cpu_use_bench [--seconds N]
    cpu_use_bench.py --program .../quillfang --xex-writer .../qf_write_game_xex [--seconds N]

The build writes qf_cpu_use_bench next to the other benchmarks with the two paths filled in.
Sound goes to SDL's dummy driver, so that the figures do not depend on the machine's sound server.
Needs Xvfb and xdotool (scripts/setup.sh installs both). Exit code 0 when every goal is met.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "support"))
import xserver  # noqa: E402

SCREEN = (1280, 1024)
# The title bar of a focused ImGui window, as it lands on the screen.
TITLE_BAR = (41, 74, 122)
CASES = (
    # name, extra arguments, key pressed before measuring, goal in per cent of one core
    ("default settings, no overlay", [], None, 10.0),
    ("default settings, F4 open", [], "F4", 25.0),
    ("--qf_fps_cap=60", ["--qf_fps_cap=60"], None, 10.0),
)


def cpu_ticks(pid):
    """Clock ticks of CPU time of the whole process, and of each thread by name."""
    def ticks(stat_path):
        with open(stat_path) as f:
            text = f.read()
        name = text[text.index("(") + 1:text.rindex(")")]
        fields = text[text.rindex(")") + 2:].split()
        return name, int(fields[11]) + int(fields[12])  # utime + stime
    threads = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        try:
            name, t = ticks("/proc/%d/task/%s/stat" % (pid, tid))
        except (OSError, ValueError):
            continue  # the thread ended meanwhile
        threads[tid] = ("UI thread" if tid == str(pid) else name, t)
    return ticks("/proc/%d/stat" % pid)[1], threads


class Program:
    """A copy of the program in a folder of its own (its log, its absent configuration file)."""

    def __init__(self, args, display, extra):
        self.folder = tempfile.mkdtemp(prefix="qf-cpu-bench-")
        program = os.path.join(self.folder, "quillfang")
        shutil.copy2(args.program, program)
        game = os.path.join(self.folder, "game")
        os.makedirs(game)
        subprocess.run([args.xex_writer, os.path.join(game, "default.xex")], check=True)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "QF_NO_GPU")
               and not k.startswith("REX_")}
        env.update(DISPLAY=display, SDL_AUDIODRIVER="dummy",
                   XDG_DATA_HOME=os.path.join(self.folder, "xdg"))
        self.display = display
        self.proc = subprocess.Popen([program, "--game_data_root=" + game, *extra], cwd=self.folder,
                                     env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)

    def log(self):
        try:
            with open(os.path.join(self.folder, "logs", "quillfang.log"), encoding="utf-8",
                      errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env={"DISPLAY": self.display}, check=True,
                              capture_output=True, text=True).stdout

    def end(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def overlay_visible(x11):
    return sum(row.count(bytes(TITLE_BAR)) for row in x11.grab_rows(*SCREEN)) > 500


def measure(args, display, x11, name, extra, key, goal):
    p = Program(args, display, extra)
    try:
        xserver.wait_until("the frame loop", lambda: p.proc.poll() is not None or
                   "frame loop running" in p.log())
        if p.proc.poll() is not None:
            raise RuntimeError("the program ended early:\n" + p.log()[-3000:])
        if key:
            window = xserver.wait_until("the window", lambda: [w for w, n in x11.windows()
                                                       if n == xserver.TITLE])[0]
            p.xdotool("windowfocus", "--sync", str(window))
            p.xdotool("key", key)
            xserver.wait_until("the overlay", lambda: overlay_visible(x11))
        time.sleep(1.0)  # past start-up and the overlay's first frames
        before_total, before = cpu_ticks(p.proc.pid)
        start = time.monotonic()
        time.sleep(args.seconds)
        after_total, after = cpu_ticks(p.proc.pid)
        wall = time.monotonic() - start
        if p.proc.poll() is not None:
            raise RuntimeError("the program ended while measured:\n" + p.log()[-3000:])
        hz = os.sysconf("SC_CLK_TCK")
        total = (after_total - before_total) / hz / wall * 100.0
        by_thread = {}
        for tid, (thread, t) in after.items():
            used = (t - before.get(tid, (thread, 0))[1]) / hz / wall * 100.0
            by_thread[thread] = by_thread.get(thread, 0.0) + used
        fps = [line.split("FPS: ")[1].split(" ")[0] for line in p.log().splitlines()
               if "FPS: " in line]
        return total, by_thread, fps[-1] if fps else "?"
    finally:
        p.end()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--xex-writer", required=True)
    parser.add_argument("--seconds", type=float, default=10.0)
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print("%s is missing: scripts/setup.sh installs it" % tool)
            return 2
    xvfb = xserver.start_xvfb(SCREEN)
    if xvfb is None:
        print("Xvfb could not start")
        return 2
    x11 = xserver.X11(xvfb[1])
    met = True
    try:
        print("CPU use of the program on the synthetic game image, %.0f s each, in per cent of "
              "one core (%d cores here)" % (args.seconds, os.cpu_count()))
        for name, extra, key, goal in CASES:
            total, by_thread, fps = measure(args, xvfb[1], x11, name, extra, key, goal)
            ok = total < goal
            met = met and ok
            busiest = sorted(by_thread.items(), key=lambda kv: -kv[1])[:3]
            print("  %-30s %6.1f%%   goal < %2.0f%%  %-8s frames/s %-6s  busiest: %s" % (
                name, total, goal, "met" if ok else "NOT MET", fps,
                ", ".join("%s %.1f%%" % kv for kv in busiest)))
    finally:
        x11.close()
        xserver.stop_xvfb(xvfb[0])
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
