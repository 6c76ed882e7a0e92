#!/usr/bin/env python3
"""The built program run as a process against temporary folders: under Xvfb with a real SDL
window, and with SDL's dummy video driver. Checks exit codes and the texts of start-up failures,
the successful launch, the dashboard exit and closing the window.

    e2e_test.py --program build/.../quillfang --xex-writer build/.../qf_write_test_xex

Exits 77 (skipped) only when Xvfb cannot start at all.
"""
import argparse
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from xserver import TITLE, X11, start_xvfb, stop_xvfb  # noqa: E402

SKIP = 77
# Message boxes carry the program's name.
BOX_TITLE = "quillfang"
ARGS = None
XVFB = None  # (process, display name)


# ---- running the program ---------------------------------------------------------------------

class Run:
    def __init__(self, code, out, log, boxes, closed_window=None):
        self.code, self.out, self.log, self.boxes = code, out, log, boxes
        self.closed_window = closed_window

    def text(self):
        return self.out + "\n" + self.log


# The core fonts SDL's X11 message box asks the X server for.
MESSAGE_BOX_FONTS = "-*-*-medium-r-normal--*-120-*-*-*-*-*-*"


def no_box_reason(out, x11):
    """Why the program showed no message box where one was expected, for the failure message."""
    match = re.search(r"\(no message box could be shown: (.*); the message above", out)
    why = ("the program could not show its message box (SDL: %s)." % match.group(1) if match
           else "no message box was shown, and the program did not say why.")
    if x11.font_count(MESSAGE_BOX_FONTS) == 0:
        why += (" The X server has none of the core fonts SDL's message box needs: "
                "scripts/setup.sh installs them (Debian package xfonts-base).")
    return why


class ProgramTest(unittest.TestCase):
    """One temporary folder per test, with a copy of the program in it (so that the program's own
    folder, its "assets" folder and its logs folder are the test's)."""

    video = "x11"

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="qf-e2e-")
        self.program = os.path.join(self.dir, "quillfang")
        shutil.copy2(ARGS.program, self.program)
        self.x11 = X11(XVFB[1]) if self.video == "x11" else None

    def tearDown(self):
        if self.x11:
            self.x11.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def write_xex(self, where, kind="loads"):
        os.makedirs(os.path.dirname(where), exist_ok=True)
        subprocess.run([ARGS.xex_writer, where, kind], check=True)

    def env(self, extra=None):
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "QF_NO_GPU")
               and not k.startswith("REX_")}
        env["XDG_DATA_HOME"] = self.path("xdg")
        # Under the sanitizer build: what system libraries keep for the whole process is theirs.
        env["LSAN_OPTIONS"] = "suppressions=" + os.path.join(
            os.path.dirname(os.path.abspath(__file__)), "lsan_suppressions.txt")
        env["SDL_AUDIODRIVER"] = "dummy"
        if self.video == "x11":
            env["DISPLAY"] = XVFB[1]
        else:
            env["SDL_VIDEODRIVER"] = "dummy"
        env.update(extra or {})
        return env

    def run_program(self, *args, close_window=False, timeout=30, env=None, file_size_limit=None):
        def limit_file_size():
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
        # SIGXFSZ at its default in the program, as a shell leaves it (subprocess's
        # restore_signals).
        proc = subprocess.Popen([self.program, "--log_level=debug", *args], cwd=self.dir,
                                env=self.env(env), stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, encoding="utf-8", errors="replace",
                                preexec_fn=limit_file_size if file_size_limit is not None
                                else None)
        boxes, closed = [], None
        deadline = time.monotonic() + timeout
        while proc.poll() is None:
            if time.monotonic() > deadline:
                proc.kill()
                out = proc.communicate()[0]
                self.fail("the program did not end in %d s; output:\n%s" % (timeout, out))
            if self.x11:
                for window, name in self.x11.windows():
                    if name == BOX_TITLE and window not in [b[0] for b in boxes]:
                        # A person reads the message and presses OK (here: closes the box).
                        boxes.append((window, name))
                        self.x11.request_close(window)
                    elif close_window and closed is None and name == TITLE:
                        closed = name
                        self.x11.request_close(window)
            time.sleep(0.001 if close_window and closed is None else 0.02)
        out = proc.communicate()[0]
        log = ""
        log_file = self.path("logs", "quillfang.log")
        if os.path.exists(log_file):
            with open(log_file, encoding="utf-8", errors="replace") as f:
                log = f.read()
        return Run(proc.returncode, out, log, boxes, closed)

    def expect_failure(self, run, message):
        self.assertEqual(run.code, 1, run.text())
        # Failures found before the log file exists are on standard error only.
        self.assertIn(message, run.text(), run.text())
        # Standard error holds the message once: the log line (the box, or where there is none
        # the line after it, says the rest).
        self.assertIn("[error] " + message, run.out)
        self.assertEqual(run.out.count(message.split("\n")[0]), 1, run.out)
        if self.video == "x11":
            if not run.boxes:
                self.fail(no_box_reason(run.out, self.x11) + "\n" + run.text())
            self.assertEqual(len(run.boxes), 1, "one message box: " + run.text())
        else:
            self.assertIn("(no message box could be shown: there is no display here",
                          run.out[run.out.index(message):])

    def expect_startup_failure(self, run, message):
        """A failure of the game's folder or image: its message, whose first line is the system's
        own text, opens both the box and the log line."""
        self.expect_failure(run, message)
        self.assertIn("[error] " + message, run.log, run.text())

    # ---- start-up failures ----

    def test_no_game_anywhere_names_every_place_searched(self):
        # Nothing next to the program, then an empty assets folder: both places are named. The
        # system's own line would blame --game_data_root, never given, when there is no assets
        # folder; once there is one, its line names the image looked for there.
        for make_assets in (False, True):
            with self.subTest(assets_folder=make_assets):
                first = ""
                if make_assets:
                    os.makedirs(self.path("assets"))
                    first = "Entrypoint XEX not found: %s\n\n" % self.path("assets", "default.xex")
                run = self.run_program()
                self.expect_startup_failure(
                    run, first + "No game found: there is no default.xex in\n    %s\n    %s\n\n"
                    "Put default.xex in one of these folders, or pass --game_data_root=<folder> "
                    "with the folder that holds it." % (self.path("assets"), self.dir))
                shutil.rmtree(self.path("logs"), ignore_errors=True)

    def test_a_long_folder_with_letters_outside_ascii_is_named_whole(self):
        # What the box and the log are for is the folder looked in: a program folder of 121
        # characters, some outside ASCII, is named whole in both, and so are the saved games
        # under it.
        top = self.path("Jeux vidéo — édition intégrale")
        folder = top + "/" + "ü" * (121 - len(top) - 1)
        self.assertEqual(len(folder), 121)
        os.makedirs(folder)
        shutil.copy2(ARGS.program, os.path.join(folder, "quillfang"))
        base, program = self.dir, self.program
        self.dir, self.program = folder, os.path.join(folder, "quillfang")
        try:
            run = self.run_program()
            self.expect_startup_failure(
                run, "No game found: there is no default.xex in\n    %s\n    %s\n\n"
                "Put default.xex in one of these folders" % (self.path("assets"), folder))
            self.write_xex(self.path("assets", "default.xex"))
            run = self.run_program(env={"XDG_DATA_HOME": self.path("xdg")})
            self.assertEqual(run.code, 0, run.text())
            self.assertIn("[core] [info] Saved games: %s\n"
                          % self.path("xdg", "quillfang", "content"), run.log)
        finally:
            self.dir, self.program = base, program

    def test_a_folder_given_that_does_not_exist(self):
        run = self.run_program("--game_data_root=" + self.path("nowhere"))
        self.expect_startup_failure(
            run, "--game_data_root does not exist: %s\n\nThere is no such folder. Pass "
            "--game_data_root=<folder> with the folder that holds default.xex."
            % self.path("nowhere"))

    def test_a_file_given_as_the_folder(self):
        # The image itself (a common slip: the folder that holds it is suggested), or any file.
        self.write_xex(self.path("game", "default.xex"))
        with open(self.path("not_a_folder"), "w") as f:
            f.write("x")
        for given, suggested in ((self.path("game", "default.xex"), self.path("game")),
                                 (self.path("not_a_folder"), "<folder>")):
            with self.subTest(given=given):
                run = self.run_program("--game_data_root=" + given)
                self.expect_startup_failure(
                    run, "--game_data_root does not exist: %s\n\nThat is a file, not a folder. "
                    "Pass the folder that holds default.xex instead: --game_data_root=%s"
                    % (given, suggested))
                shutil.rmtree(self.path("logs"), ignore_errors=True)

    def test_a_pipe_or_a_device_given_in_the_settings_file(self):
        # They exist: the text says what they are and mends the file that gave them.
        os.mkfifo(self.path("pipe"))
        settings = self.path("quillfang.toml")
        for given, what in ((self.path("pipe"), "a named pipe (FIFO)"), ("/dev/zero", "a device")):
            with self.subTest(given=given):
                with open(settings, "w") as f:
                    f.write('game_data_root = "%s"\n' % given)
                run = self.run_program()
                self.expect_startup_failure(
                    run, "--game_data_root does not exist: %s\n\nThat is %s, not a folder. Set "
                    "game_data_root in %s to the folder that holds default.xex instead: "
                    "game_data_root = \"<folder>\"" % (given, what, settings))
                shutil.rmtree(self.path("logs"), ignore_errors=True)

    def test_missing_default_xex(self):
        os.makedirs(self.path("game"))
        run = self.run_program("--game_data_root=" + self.path("game"))
        self.expect_startup_failure(
            run, "Entrypoint XEX not found: %s\n\nThere is no default.xex in the game folder\n"
            "    %s\n(given with --game_data_root)\n\nPut default.xex in that folder, or pass "
            "--game_data_root=<folder> with the folder that holds it."
            % (self.path("game", "default.xex"), self.path("game")))

    def test_image_that_cannot_load_shows_the_reason(self):
        # The status in the first line, the loader's reason after it.
        # Then what would help: a new copy of an encrypted image would be encrypted too.
        for kind, status, reason, advice in (
                ("encrypted", "C00000BB",
                 "the image is encrypted; this loader reads only unencrypted images",
                 "This program reads only decrypted images"),
                # Encrypted first: what its headers say of the entry point is no damage.
                ("encrypted-entry-outside", "C00000BB",
                 "the image is encrypted; this loader reads only unencrypted images",
                 "This program reads only decrypted images"),
                ("garbage", "C000007B", "not an XEX2 image (wrong magic)",
                 "It may be damaged or of a kind this program does not read; copy it again")):
            with self.subTest(kind=kind):
                self.write_xex(self.path("game", "default.xex"), kind)
                run = self.run_program("--game_data_root=" + self.path("game"))
                self.expect_startup_failure(
                    run, "Failed to load XEX (game:\\default.xex): %s\n\nThe game image cannot "
                    "be loaded:\n    %s\n%s\n\n%s" % (status, self.path("game", "default.xex"),
                                                     reason, advice))
                shutil.rmtree(self.path("logs"), ignore_errors=True)

    def test_the_game_file_in_capitals_is_found(self):
        # As copied from a disc: DEFAULT.XEX, in the folder given and in the one searched.
        for args, folder in ((("--game_data_root=" + self.path("game"),), "game"), ((), "assets")):
            with self.subTest(folder=folder):
                self.write_xex(self.path(folder, "DEFAULT.XEX"))
                run = self.run_program(*args)
                self.assertEqual(run.code, 0, run.text())
                self.assertIn("Loaded game:\\DEFAULT.XEX", run.log)
                self.assertIn("Execution complete", run.log)
                shutil.rmtree(self.path("logs"), ignore_errors=True)

    def test_a_configuration_file_that_is_a_link_loop_is_reported_and_skipped(self):
        # quillfang.toml as a symbolic link loop cannot be read, as a file without permission
        # cannot: the log says so and the start goes on without it.
        self.write_xex(self.path("assets", "default.xex"))
        os.symlink("quillfang.toml", self.path("quillfang.toml"))
        run = self.run_program()
        self.assertEqual(run.code, 0, run.text())
        self.assertIn("cannot read configuration file %s: Too many levels of symbolic links; "
                      "it is skipped" % self.path("quillfang.toml"), run.log)
        self.assertIn("Execution complete", run.log)
        self.assertEqual(run.boxes, [])

    def test_bad_gpu_plugin_names(self):
        for name, why in (("other", "Unknown GPU plugin 'other'"),
                          ("../libevil.so", "looks like a path")):
            with self.subTest(name=name):
                run = self.run_program("--gpu_plugin=" + name)
                # The system's line, then the plugins there are and the way back to the default.
                self.expect_failure(run, "Failed to load GPU plugin '%s'. See log for details.\n\n"
                                    "The GPU plugins this program has: xenos (the default).\n"
                                    "'%s' was given on the command line (--gpu_plugin=%s); to "
                                    "start with the default, leave --gpu_plugin out.\n\nThe log: %s"
                                    % (name, name, name, self.path("logs", "quillfang.log")))
                self.assertIn(why, run.log)
                shutil.rmtree(self.path("logs"), ignore_errors=True)

    def test_a_mistyped_option_is_named_in_the_box(self):
        # A misspelt name, and a value after a space instead of "=": the box that says no game
        # was found names the arguments that were ignored, which is why it was not found.
        self.write_xex(self.path("game", "default.xex"))
        for args, ignored in (
                (("--game_data_rot=" + self.path("game"),),
                 "--game_data_rot=%s: no setting has that name" % self.path("game")),
                (("--game_data_root", self.path("game")),
                 "--game_data_root: needs a value (--game_data_root=...)\n    %s: not an option "
                 "(options are --name=value)" % self.path("game")),
                # A bool that is none keeps its value, as a number that is none does.
                (("--vsync=maybe",),
                 "--vsync=maybe: not a value that setting takes (the log says why)")):
            with self.subTest(args=args):
                run = self.run_program(*args)
                self.expect_startup_failure(
                    run, "No game found: there is no default.xex in\n    %s\n    %s\n\nPut "
                    "default.xex in one of these folders, or pass --game_data_root=<folder> with "
                    "the folder that holds it.\n\nIgnored on the command line:\n    %s"
                    % (self.path("assets"), self.dir, ignored))
                shutil.rmtree(self.path("logs"), ignore_errors=True)
        self.assertIn("command line: 'maybe' is not a bool (true or false) for setting 'vsync'; "
                      "keeping true", run.log)

    def test_configuration_file_with_bad_lines_still_starts(self):
        self.write_xex(self.path("assets", "default.xex"))
        with open(self.path("quillfang.toml"), "w") as f:
            f.write("this is not toml\nno_such_setting = 3\nqf_fps_cap = \"fast\"\n")
        run = self.run_program()
        self.assertEqual(run.code, 0, run.text())
        self.assertIn("Loaded config: quillfang.toml", run.log)
        self.assertIn("Execution complete", run.log)
        # Each bad line is named in the log, and start-up goes on.
        self.assertIn("quillfang.toml:1: line not understood", run.log)
        self.assertIn("unknown setting 'no_such_setting'", run.log)
        self.assertIn("for setting 'qf_fps_cap'", run.log)

    def test_the_game_folder_from_the_settings_file(self):
        # Read before the folders are decided: the file's game folder is the one used, a wrong
        # one is named with the file that gave it, and the command line and the environment
        # still win over the file.
        self.write_xex(self.path("game", "default.xex"))
        settings = self.path("quillfang.toml")
        for folder in (self.path("game"), self.path("nowhere")):
            with self.subTest(folder=folder):
                with open(settings, "w") as f:
                    f.write('game_data_root = "%s"\n' % folder)
                run = self.run_program()
                if folder == self.path("game"):
                    self.assertEqual(run.code, 0, run.text())
                    self.assertIn("  Game directory: %s\n" % folder, run.log)
                    self.assertIn("Execution complete", run.log)
                else:
                    self.expect_startup_failure(
                        run, "--game_data_root does not exist: %s\n\nThere is no such folder. "
                        "Set game_data_root in %s to the folder that holds default.xex."
                        % (folder, settings))
        for args, env in ((("--game_data_root=" + self.path("game"),), None),
                          ((), {"REX_GAME_DATA_ROOT": self.path("game")})):
            with self.subTest(args=args, env=env):
                run = self.run_program(*args, env=env)
                self.assertEqual(run.code, 0, run.text())
                self.assertIn("  Game directory: %s\n" % self.path("game"), run.log)

    def test_each_start_keeps_the_last_runs_log(self):
        # Three failed starts, each naming its own folder: the newest log and the one before it
        # are there, nothing older.
        for n in range(3):
            run = self.run_program("--game_data_root=" + self.path("try%d" % n))
            self.assertEqual(run.code, 1, run.text())
        self.assertEqual(sorted(os.listdir(self.path("logs"))),
                         ["quillfang.1.log", "quillfang.log"])
        with open(self.path("logs", "quillfang.1.log"), encoding="utf-8") as f:
            previous = f.read()
        self.assertIn("does not exist: %s\n" % self.path("try1"), previous)
        self.assertNotIn(self.path("try0"), previous)
        self.assertIn("does not exist: %s\n" % self.path("try2"), run.log)
        self.assertNotIn(self.path("try1"), run.log)

    def test_a_start_takes_up_the_reports_a_copy_that_ended_left_unfinished(self):
        # A copy killed (or stopped by its crash handler's time limit) after it wrote its report,
        # its profile and its settings but before it put them in place: the next start puts the
        # whole ones at their names, keeps a report without its end line (as reports were written
        # before they had one) beside crash.txt, and removes the one cut short and the settings,
        # each with a line.
        report = ("Quillfang crashed\n\nException 0xC0000005 at   quillfang+0x10\nThread id 7\n\n"
                  "Call stack:\n  quillfang+0x10\n\n(end of the report)\n")
        profile = ("Quillfang profile: 10.0 s, 10000 ticks, 0 samples\nframes: 0, overlay fps 0.0\n"
                   "\n[inclusive] (on the call stack)\n\n(end of the profile)\n")
        no_end = report[:-len("\n(end of the report)\n")]
        settings = self.path("quillfang.toml")
        with open(settings, "w", encoding="utf-8") as f:
            f.write("vsync = false\n")
        left = {"crash.txt.tmp.4000001.0": report, "crash.txt.tmp.4000002.0": no_end,
                "crash.txt.tmp.4000003.0": "Quillfang cr", "profile.txt.tmp.4000001.1": profile,
                "quillfang.toml.tmp.4000004.0": "vsync = true\n"}
        for name, text in left.items():
            with open(self.path(name), "w", encoding="utf-8") as f:
                f.write(text)
        run = self.run_program("--game_data_root=" + self.path("none"))
        self.assertEqual(run.code, 1, run.text())
        for name, text in (("crash.txt", report), ("profile.txt", profile),
                           ("crash.4000002.txt", no_end), ("quillfang.toml", "vsync = false\n")):
            with open(self.path(name), encoding="utf-8") as f:
                self.assertEqual(f.read(), text)
        self.assertEqual([n for n in os.listdir(self.dir) if ".tmp." in n], [])
        for line in ("the crash report of process 4000001, which ended before it put it in place, "
                     "is now " + self.path("crash.txt"),
                     "the crash report of process 4000002, which ended before it put it in place, "
                     "is kept as %s (it has no end line, so it may be cut short)"
                     % self.path("crash.4000002.txt"),
                     "removed %s, the crash report of process 4000003 cut short when it ended"
                     % self.path("crash.txt.tmp.4000003.0"),
                     "the profile of process 4000001, which ended before it put it in place, is "
                     "now " + self.path("profile.txt"),
                     "removed %s, the settings file that process 4000004 did not put in place "
                     "before it ended; %s keeps the settings it had"
                     % (self.path("quillfang.toml.tmp.4000004.0"), settings)):
            self.assertIn(line + "\n", run.log)

    # ---- launches ----

    def test_synthetic_image_runs_until_its_main_thread_ends(self):
        self.write_xex(self.path("game", "default.xex"))
        run = self.run_program("--game_data_root=" + self.path("game"))
        self.assertEqual(run.code, 0, run.text())
        self.assertIn("Execution complete", run.log)
        self.assertIn("quillfang starting", run.log)
        self.assertIn("  Game directory: " + self.path("game"), run.log)
        # Where the saves are, at the default level.
        self.assertIn("[core] [info] Saved games: %s\n" % self.path("xdg", "quillfang", "content"),
                      run.log)
        self.assertEqual(run.boxes, [])

    def test_assets_folder_wins_over_the_program_folder(self):
        for layout, expected in ((("assets", "."), "assets"), ((".",), None)):
            with self.subTest(layout=layout):
                for where in layout:
                    self.write_xex(self.path(where, "default.xex"))
                run = self.run_program()
                self.assertEqual(run.code, 0, run.text())
                folder = self.path(expected) if expected else self.dir
                self.assertIn("  Game directory: %s\n" % folder, run.log)
                shutil.rmtree(self.path("assets"), ignore_errors=True)
                shutil.rmtree(self.path("logs"), ignore_errors=True)
                os.remove(self.path("default.xex"))

    def test_return_to_dashboard_quits_at_once(self):
        self.write_xex(self.path("game", "default.xex"), "dashboard")
        run = self.run_program("--game_data_root=" + self.path("game"))
        self.assertEqual(run.code, 0, run.text())
        self.assertIn("[core] [warning] game asked to quit (return to dashboard); closing", run.log)
        self.assertNotIn("Execution complete", run.log)


class DummyVideoTest(ProgramTest):
    """The same program and cases with SDL's dummy video driver and no display: message boxes
    fall back to standard error."""
    video = "dummy"

    def test_the_clean_machine_check_passes_a_run_without_a_game(self):
        # scripts/check-clean-machine.sh checks the first README command's run without a game (SDL's
        # dummy video driver there too) by its output: the same checks on this program's output.
        run = self.run_program()
        with open(self.path("run.log"), "w") as f:
            f.write(run.out)
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                              "scripts", "check-clean-machine.sh")
        check = subprocess.run([script, "--check-run-output=%d" % run.code, self.path("run.log")],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.assertEqual(check.returncode, 0, check.stdout + "\n" + run.text())
        # And it fails a run that ends otherwise.
        check = subprocess.run([script, "--check-run-output=0", self.path("run.log")],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.assertEqual(check.returncode, 1, check.stdout)


    def test_a_file_size_limit_ends_no_run_without_a_word(self):
        # Past the limit a write fails and its writer says why; the program does not die of the
        # limit's signal at its first write past it.
        run = self.run_program(file_size_limit=600)
        self.assertEqual(run.code, 1, run.out)
        self.assertEqual(os.path.getsize(self.path("logs", "quillfang.log")), 600)
        self.assertEqual(run.out.count("the log file %s cannot be written: File too large; lines "
                                       "from here on may be missing from it\n"
                                       % self.path("logs", "quillfang.log")), 1, run.out)
        self.assertIn("No game found: there is no default.xex in", run.out)


class WindowTest(ProgramTest):
    """The real window under Xvfb."""

    def test_closing_the_window_hard_exits_through_the_watchdog_path(self):
        self.write_xex(self.path("game", "default.xex"))
        # The game here ends at once, so the close races the end of the game: the close is sent
        # as soon as the window exists, and a run where the game ended first is tried again.
        for attempt in range(5):
            run = self.run_program("--game_data_root=" + self.path("game"), close_window=True)
            self.assertEqual(run.closed_window, TITLE, "the window was titled: " + run.text())
            if "Window closing, shutting down..." in run.log:
                break
            shutil.rmtree(self.path("logs"), ignore_errors=True)
        else:
            self.fail("the game always ended before the window could be closed")
        self.assertEqual(run.code, 0, run.text())
        self.assertIn("Title terminated; hard-exiting process.", run.log)
        self.assertEqual(run.log.count("[core] [debug] shutdown watchdog armed"), 1, run.text())


def main():
    global ARGS, XVFB
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--xex-writer", required=True)
    ARGS, rest = parser.parse_known_args()
    XVFB = start_xvfb()
    if XVFB is None:
        print("SKIPPED: Xvfb could not start")
        return SKIP
    try:
        suite = unittest.TestSuite()
        loader = unittest.TestLoader()
        for case in (ProgramTest, DummyVideoTest, WindowTest):
            names = loader.getTestCaseNames(case)
            if case is WindowTest:
                names = [n for n in names if n.startswith("test_closing")]
            suite.addTests(case(n) for n in names)
        result = unittest.TextTestRunner(verbosity=2).run(suite)
        failed = len(result.failures) + len(result.errors)
        print("%d passed, %d failed" % (result.testsRun - failed, failed))
        return 0 if result.wasSuccessful() else 1
    finally:
        stop_xvfb(XVFB[0])


if __name__ == "__main__":
    sys.exit(main())
