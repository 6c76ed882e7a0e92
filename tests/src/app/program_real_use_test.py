#!/usr/bin/env python3
"""The program used as a player would, under Xvfb: F1 opens the settings menu (a screenshot is
taken), Save writes quillfang.toml (read back by Python's TOML parser), F1 closes it, Q+E+X
opens it from the keyboard; a SIGSEGV sent with kill leaves a readable crash.txt, and none is
written with qf_crash_handler off; a second copy on the same folder or the same saves is refused
whatever stands in the folders, and one on a shared logs folder leaves the running copy's log alone (run as the unprivileged user nobody where a read-only folder or
another user's file must stop the copy, as they do not stop root).

    real_use_test.py --program <qf_program_harness> --xex-writer <qf_write_test_xex>
                     --screenshots <folder>

The harness is the real program with a stand-in for the game's entry point that keeps it running
(the game itself is not built yet). Exits 77 (skipped) only when Xvfb cannot start.
"""
import argparse
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import tomllib
import unittest
import zlib

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from xserver import TITLE, X11, start_xvfb, stop_xvfb, wait_until  # noqa: E402

SKIP = 77
SCREEN = (1280, 1024)
ARGS = None
DISPLAY = None

# Colours of ImGui's default dark style as they land on the screen.
TITLE_BAR = (41, 74, 122)      # the focused menu window's title bar
BUTTON = (34, 68, 108)         # a button at rest
STATUS_OK = (102, 230, 102)    # the green status text ("Saved")


class Screen:
    """Screenshots of the whole X screen."""

    def __init__(self, display):
        self.x11 = X11(display)

    def close(self):
        self.x11.close()

    def grab(self):
        return Shot(self.x11.grab_rows(*SCREEN))


class Shot:
    def __init__(self, rows):
        self.rows = rows

    def pixels(self, colour, tolerance=3):
        """(x, y) of every pixel within `tolerance` of `colour`."""
        out = []
        for y, row in enumerate(self.rows):
            for x in range(0, len(row), 3):
                if all(abs(row[x + i] - colour[i]) <= tolerance for i in range(3)):
                    out.append((x // 3, y))
        return out

    def count(self, colour):
        needle = bytes(colour)
        return sum(sum(1 for x in range(0, len(r), 3) if r[x:x + 3] == needle) for r in self.rows)

    def save_png(self, path):
        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
        width, height = len(self.rows[0]) // 3, len(self.rows)
        data = zlib.compress(b"".join(b"\0" + r for r in self.rows))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" +
                    chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                    chunk(b"IDAT", data) + chunk(b"IEND", b""))


def program_env(folder, **extra):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "QF_NO_GPU")
           and not k.startswith("REX_")}
    env.update(DISPLAY=DISPLAY, SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=os.path.join(folder, "xdg"))
    env.update(extra)
    return env


def install(folder):
    """A copy of the harness with a game image in `folder`; its path."""
    program = os.path.join(folder, "quillfang")
    if not os.path.exists(program):
        os.makedirs(os.path.join(folder, "assets"), exist_ok=True)
        shutil.copy2(ARGS.program, program)
        subprocess.run([ARGS.xex_writer, os.path.join(folder, "assets", "default.xex"),
                        "loads"], check=True)
    return program


NOBODY = (65534, 65534)


def as_nobody():
    """The command prefix that runs a copy as the unprivileged user nobody, or (None, why not)."""
    if os.geteuid() != 0:
        return None, "only root can run a copy as another user"
    if not shutil.which("setpriv"):
        return None, "setpriv is missing"
    return ["setpriv", "--reuid=%d" % NOBODY[0], "--regid=%d" % NOBODY[1], "--clear-groups",
            "--"], None


def clear(path):
    """Removes whatever stands at `path` (a link, a file, an empty folder)."""
    if os.path.isdir(path) and not os.path.islink(path):
        os.rmdir(path)
    elif os.path.lexists(path):
        os.remove(path)


def chown_tree(top, owner):
    for root, dirs, files in os.walk(top):
        for name in [root] + [os.path.join(root, n) for n in dirs + files]:
            os.lchown(name, *owner)


class Program:
    """A copy of the harness in a folder of its own (or in one that has it already), running
    under Xvfb (`prefix`: the command that runs it as another user)."""

    def __init__(self, folder, *args, prefix=()):
        self.folder = folder
        program = install(folder)
        self.proc = subprocess.Popen([*prefix, program, "--log_level=debug", *args], cwd=folder,
                                     env=program_env(folder), stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True)
        # The console output as it comes (the log file is written in the background).
        self.output = []
        self.reader = threading.Thread(target=lambda: self.output.extend(self.proc.stdout),
                                       daemon=True)
        self.reader.start()
        self.window = wait_until("the window", self._find_window)
        # The game's entry point runs once the UI loop has started.
        wait_until("the launch", lambda: "guest main thread" in self.console())
        self.xdotool("windowfocus", "--sync", self.window)

    def _find_window(self):
        if self.proc.poll() is not None:
            self.reader.join(5)
            raise AssertionError("the program ended early:\n" + self.console())
        found = subprocess.run(["xdotool", "search", "--name", "^%s$" % TITLE.replace("[", "\\[")
                                .replace("]", "\\]")], env={"DISPLAY": DISPLAY},
                               capture_output=True, text=True).stdout.split()
        return found[0] if found else None

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env={"DISPLAY": DISPLAY}, check=True)

    def console(self):
        return "".join(self.output)

    def log(self):
        path = os.path.join(self.folder, "logs", "quillfang.log")
        if not os.path.exists(path):
            return ""
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def path(self, name):
        return os.path.join(self.folder, name)

    def end(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        self.reader.join(5)


class RealUseTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="qf-real-use-")
        self.screen = Screen(DISPLAY)
        self.program = None

    def tearDown(self):
        if self.program:
            self.program.end()
        self.screen.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def menu_visible(self):
        return self.screen.grab().count(TITLE_BAR) > 500

    def test_f1_opens_the_menu_save_writes_the_file_and_f1_closes_it(self):
        self.program = p = Program(self.dir)
        with open(p.path("quillfang.toml"), "w") as f:
            f.write("# my own notes\nlog_level = \"debug\"\n\n[log_levels]\ncore = \"debug\"\n")
        self.assertFalse(self.menu_visible())

        p.xdotool("key", "F1")
        wait_until("the menu", self.menu_visible)
        shot = self.screen.grab()
        shot.save_png(os.path.join(ARGS.screenshots, "settings_menu.png"))

        # Save: the left one of the two buttons at the bottom of the window.
        buttons = shot.pixels(BUTTON, tolerance=2)
        self.assertTrue(buttons, "no button on the screen")
        bottom = max(y for _, y in buttons)
        row = [x for x, y in buttons if y == bottom - 4]
        p.xdotool("mousemove", str(min(row) + 12), str(bottom - 4), "click", "1")
        saved = wait_until("the saved file",
                           lambda: os.path.exists(p.path("quillfang.toml")) and
                           "Set from the in-game menu" in open(p.path("quillfang.toml")).read())
        self.assertTrue(saved)
        wait_until("the status line", lambda: self.screen.grab().count(STATUS_OK) > 20)
        self.screen.grab().save_png(os.path.join(ARGS.screenshots, "settings_menu_saved.png"))

        with open(p.path("quillfang.toml"), "rb") as f:
            text = f.read().decode()
        self.assertTrue(text.startswith("# my own notes\nlog_level = \"debug\"\n"), text)
        with open(p.path("quillfang.toml"), "rb") as f:
            values = tomllib.load(f)
        # The menu's block stands above the [log_levels] table, so its keys are top-level.
        self.assertEqual(values["log_levels"], {"core": "debug"})
        for key, want in (("resolution_scale", 1), ("vsync", True), ("fullscreen", False),
                          ("qf_keyboard", True), ("qf_fps_cap", 0), ("qf_menu_size", 0),
                          ("qf_all_controllers_player1", False)):
            self.assertEqual(values[key], want, key)
        saved = "[menu] [info] settings saved to " + p.path("quillfang.toml")
        wait_until("the log line", lambda: saved in p.console())

        p.xdotool("key", "F1")
        wait_until("the menu to close", lambda: not self.menu_visible())

        # Q + E + X on the keyboard opens it like the controller chord.
        p.xdotool("keydown", "q", "keydown", "e")
        time.sleep(0.2)
        p.xdotool("keydown", "x")  # held for a few frames, as a person would
        time.sleep(0.2)
        p.xdotool("keyup", "x", "keyup", "e", "keyup", "q")
        wait_until("the menu from Q+E+X", self.menu_visible)
        self.assertIsNone(p.proc.poll())
        # Real controllers would arrive through the runtime's SDL driver.
        self.assertIn("[input] [debug] game controllers through SDL (0 connected)", p.console())

    def test_a_sigsegv_sent_with_kill_leaves_a_readable_crash_report(self):
        self.program = p = Program(self.dir)
        os.kill(p.proc.pid, signal.SIGSEGV)
        p.proc.wait(timeout=15)
        self.assertEqual(p.proc.returncode, -signal.SIGSEGV)
        with open(p.path("crash.txt"), encoding="utf-8") as f:
            report = f.read()
        lines = report.split("\n")
        self.assertEqual(lines[0:2], ["Quillfang crashed", ""])
        self.assertTrue(lines[2].startswith("Exception 0xC0000005 at   "), report)
        self.assertIn("Thread id ", report)
        # The frame lines, then a blank line and the report's end line.
        self.assertTrue(report.endswith("\n\n(end of the report)\n"), report)
        stack = report.split("Call stack:\n", 1)[1][:-len("\n(end of the report)\n")]
        stack = stack.rstrip("\n").split("\n")
        self.assertTrue(1 <= len(stack) <= 48, report)
        self.assertTrue(all(line.startswith("  ") and "+0x" in line for line in stack), report)
        self.assertTrue(any(line.startswith("  quillfang+0x") for line in stack), report)
        # The log was flushed: its last lines are on disk, then the line that says where the
        # report is, which standard error shows too.
        log = p.log()
        self.assertIn("guest main thread", log)
        where = "Quillfang crashed. The crash report is in %s\n" % p.path("crash.txt")
        self.assertTrue(log.endswith(where), log[-500:])
        p.reader.join(5)
        self.assertIn(where, p.console())
        self.assertTrue(report.endswith("\n"))

    def test_a_second_copy_on_the_same_folder_is_refused_and_leaves_the_first_alone(self):
        self.program = p = Program(self.dir)
        with open(p.path("quillfang.toml"), "w") as f:
            f.write("# the first copy's settings\n")
        log_before = p.log()  # what of it is on disk yet
        # The second copy, without a display for its message box: the message goes to standard
        # error, once. It ends at once, before it opens the log.
        second = subprocess.run([os.path.join(self.dir, "quillfang"), "--log_level=debug"],
                                cwd=self.dir, env=program_env(self.dir, SDL_VIDEODRIVER="dummy"),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                timeout=30)
        self.assertEqual(second.returncode, 1, second.stdout)
        message = ("quillfang is already running from this folder:\n    %s\n\n"
                   "Only one copy runs per folder" % self.dir)
        self.assertIn("[error] " + message, second.stdout)
        self.assertEqual(second.stdout.count(message), 1, second.stdout)
        self.assertIsNone(p.proc.poll())
        # The first copy's whole log, flushed by its crash handler: one run's lines, from the
        # start, none of the second's.
        os.kill(p.proc.pid, signal.SIGSEGV)
        p.proc.wait(timeout=15)
        log_after = p.log()
        self.assertTrue(log_after.startswith(log_before), log_after)
        self.assertEqual(log_after.count("quillfang starting"), 1, log_after)
        self.assertIn("guest main thread", log_after)
        self.assertNotIn("already running", log_after)
        with open(p.path("quillfang.toml")) as f:
            self.assertEqual(f.read(), "# the first copy's settings\n")

    def test_a_copy_from_another_folder_on_the_same_saves_is_refused(self):
        self.program = p = Program(self.dir)
        other = os.path.join(self.dir, "other")
        os.makedirs(os.path.join(other, "assets"))
        shutil.copy2(ARGS.program, os.path.join(other, "quillfang"))
        subprocess.run([ARGS.xex_writer, os.path.join(other, "assets", "default.xex"), "loads"],
                       check=True)
        # Its own folder, the first copy's saves (the same XDG_DATA_HOME).
        second = subprocess.run([os.path.join(other, "quillfang"), "--log_level=debug"],
                                cwd=other, env=program_env(self.dir, SDL_VIDEODRIVER="dummy"),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                timeout=30)
        self.assertEqual(second.returncode, 1, second.stdout)
        saves = os.path.join(self.dir, "xdg", "quillfang", "content")
        message = "quillfang is already running on the same saves:\n    %s\n\n" % saves
        self.assertEqual(second.stdout.count(message), 1, second.stdout)
        # Its own log (its folder is its own) says where the saves are and why it stopped.
        with open(os.path.join(other, "logs", "quillfang.log"), encoding="utf-8") as f:
            log = f.read()
        self.assertIn("[core] [info] Saved games: %s\n" % saves, log)
        self.assertIn("[core] [error] " + message, log)
        self.assertNotIn("guest main thread", log)
        self.assertIsNone(p.proc.poll())
        # With saves of its own, the copy in the other folder runs beside the first.
        third = Program(other)
        try:
            self.assertIsNone(third.proc.poll())
            self.assertIsNone(p.proc.poll())
        finally:
            third.end()

    def test_a_copy_sharing_the_logs_folder_leaves_the_running_copys_log_alone(self):
        # Two program folders whose logs folder is one (a link the player made), each copy on its
        # own saves: the second copy, started twice while the first runs, logs under a name of its
        # own each time and sets nothing aside.
        self.program = p = Program(self.dir)
        logs = os.path.join(self.dir, "logs")
        other = os.path.join(self.dir, "other")
        os.makedirs(other)
        os.symlink(logs, os.path.join(other, "logs"))
        for start in range(2):
            with self.subTest(start=start):
                second = Program(other)
                try:
                    own = "quillfang.%d.log" % second.proc.pid
                    line = ("[core] [warning] the logs folder %s is in use by another running copy, "
                            "whose log is quillfang.log; this run's lines are in %s\n"
                            % (os.path.join(other, "logs"), own))
                    self.assertIn(line, second.console())
                    self.assertTrue(os.path.isfile(os.path.join(logs, own)))
                    self.assertFalse(os.path.exists(os.path.join(logs, "quillfang.1.log")),
                                     "the running copy's log was set aside")
                    self.assertIsNone(p.proc.poll())
                finally:
                    second.end()
        # The first copy's whole log, flushed by its crash handler: its own run, from the start.
        os.kill(p.proc.pid, signal.SIGSEGV)
        p.proc.wait(timeout=15)
        log = p.log()
        self.assertEqual(log.count("quillfang starting"), 1, log)
        self.assertNotIn(other, log)
        self.assertNotIn("in use by another running copy", log)
        self.assertTrue(log.endswith("The crash report is in %s\n" % p.path("crash.txt")), log)
        # With the first copy gone, the next start sets its log aside as the last run's.
        self.program = Program(other)
        with open(os.path.join(logs, "quillfang.1.log"), encoding="utf-8") as f:
            self.assertEqual(f.read(), log)

    def test_a_killed_copy_does_not_block_the_next_start(self):
        first = Program(self.dir)
        os.kill(first.proc.pid, signal.SIGKILL)
        first.end()
        # The system dropped its locks on both folders with the process; a lock file an earlier
        # version left behind means nothing.
        with open(os.path.join(self.dir, "quillfang.lock"), "w"):
            pass
        self.program = Program(self.dir)  # waits for its window and its game
        self.assertIsNone(self.program.proc.poll())

    def second_copy(self, folder, prefix=()):
        """A copy started from `folder` on the first copy's saves, without a display (its message
        goes to standard error); refused, it ends at once."""
        proc = subprocess.Popen([*prefix, install(folder), "--log_level=debug"], cwd=folder,
                                env=program_env(self.dir, SDL_VIDEODRIVER="dummy"),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        try:
            out = proc.communicate(timeout=15)[0]
        except subprocess.TimeoutExpired:
            proc.kill()
            self.fail("a second copy from %s ran on beside the first:\n%s"
                      % (folder, proc.communicate()[0]))
        return subprocess.CompletedProcess(proc.args, proc.returncode, out)

    def expect_both_refused(self, first, prefix=()):
        """A second copy from the first one's folder and a third from another folder on the same
        saves each exit with 1, saying which is held, and the first runs on."""
        other = os.path.join(self.dir, "other")
        for folder, held in ((self.dir, "is already running from this folder"),
                             (other, "is already running on the same saves")):
            run = self.second_copy(folder, prefix)
            self.assertEqual(run.returncode, 1, run.stdout)
            self.assertIn("quillfang " + held, run.stdout)
            self.assertIsNone(first.proc.poll(), first.console())

    def test_whatever_stands_where_a_lock_file_was_a_second_copy_is_refused(self):
        # The folders themselves are locked: no entry in them can let a second copy in, neither
        # in the program folder nor in the user data folder beside the saves.
        saves_home = os.path.join(self.dir, "xdg", "quillfang")
        layouts = {
            "a folder": lambda lock: os.makedirs(lock),
            "a link to a file": lambda lock: os.symlink(os.path.join(self.dir, "a_file"), lock),
            "a dangling link": lambda lock: os.symlink(os.path.join(self.dir, "nothing"), lock),
            "a link loop": lambda lock: os.symlink(lock, lock),
            "a link to /dev/null": lambda lock: os.symlink("/dev/null", lock),
        }
        with open(os.path.join(self.dir, "a_file"), "w") as f:
            f.write("not a lock\n")
        for kind, make in layouts.items():
            with self.subTest(lock=kind):
                for folder in (self.dir, saves_home):
                    os.makedirs(folder, exist_ok=True)
                    clear(os.path.join(folder, "quillfang.lock"))
                    make(os.path.join(folder, "quillfang.lock"))
                first = Program(self.dir)
                try:
                    self.expect_both_refused(first)
                finally:
                    first.end()
        with open(os.path.join(self.dir, "a_file")) as f:
            self.assertEqual(f.read(), "not a lock\n")

    def test_a_read_only_user_data_folder_or_another_users_file_lets_no_second_copy_in(self):
        prefix, why_not = as_nobody()
        if prefix is None:
            self.skipTest(why_not)
        os.chmod(self.dir, 0o755)  # nobody must reach the folders below
        saves_home = os.path.join(self.dir, "xdg", "quillfang")
        for layout in ("read-only user data folder", "another user's file"):
            with self.subTest(layout=layout):
                if os.path.isdir(saves_home):
                    os.chmod(saves_home, 0o755)
                for folder in (self.dir, saves_home):
                    clear(os.path.join(folder, "quillfang.lock"))
                install(self.dir)
                install(os.path.join(self.dir, "other"))
                os.makedirs(os.path.join(saves_home, "content"), exist_ok=True)
                chown_tree(self.dir, NOBODY)
                if layout == "read-only user data folder":
                    os.chmod(saves_home, 0o555)  # content/ below it stays writable
                else:
                    for folder in (self.dir, saves_home):
                        lock = os.path.join(folder, "quillfang.lock")
                        with open(lock, "w") as f:
                            f.write("root's\n")
                        os.chown(lock, 0, 0)
                        os.chmod(lock, 0o600)
                first = Program(self.dir, prefix=prefix)
                try:
                    self.assertEqual(os.stat("/proc/%d" % first.proc.pid).st_uid, NOBODY[0])
                    self.expect_both_refused(first, prefix)
                finally:
                    first.end()

    def test_no_report_with_the_crash_handler_off(self):
        self.program = p = Program(self.dir, "--qf_crash_handler=false")
        os.kill(p.proc.pid, signal.SIGSEGV)
        p.proc.wait(timeout=15)
        # The signal's default action (or, in a sanitizer build, the sanitizer's own report).
        self.assertNotEqual(p.proc.returncode, 0)
        self.assertFalse(os.path.exists(p.path("crash.txt")))


def main():
    global ARGS, DISPLAY
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--xex-writer", required=True)
    parser.add_argument("--screenshots", required=True)
    ARGS, rest = parser.parse_known_args()
    os.makedirs(ARGS.screenshots, exist_ok=True)
    if not shutil.which("xdotool"):
        print("SKIPPED: xdotool is missing")
        return SKIP
    xvfb = start_xvfb(SCREEN)
    if xvfb is None:
        print("SKIPPED: Xvfb could not start")
        return SKIP
    DISPLAY = xvfb[1]
    try:
        suite = unittest.TestLoader().loadTestsFromTestCase(RealUseTest)
        result = unittest.TextTestRunner(verbosity=2).run(suite)
        return 0 if result.wasSuccessful() else 1
    finally:
        stop_xvfb(xvfb[0])


if __name__ == "__main__":
    sys.exit(main())
