#!/usr/bin/env python3
"""The tree's scripts, run from a copy of scripts/ in a temporary tree with stand-ins for the
commands they drive (cmake, ctest, apt-get, sudo, dpkg-query, id and the built program), each of
which writes its command line to a log: their usage lines, the options they refuse, what
scripts/run.sh builds, and what scripts/setup.sh does as root, through sudo and without sudo.
The PATH the scripts see holds the stand-ins and the few real tools the scripts use, nothing else.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# The real tools the scripts use besides the commands stood in for.
REAL_TOOLS = ["bash", "sed", "grep", "dirname", "nproc", "env", "cat"]
# Every stand-in logs its command line; dpkg-query answers as FAKE_INSTALLED says, id -u prints
# FAKE_UID, sudo runs its command after logging it.
STAND_IN = '#!/bin/sh\necho "${0##*/} $*" >>"$FAKE_LOG"\n'
STAND_INS = {
    "cmake": STAND_IN,
    "ctest": STAND_IN,
    "apt-get": STAND_IN,
    "clang-format": STAND_IN,
    "git": STAND_IN,
    "dpkg-query": '#!/bin/sh\n[ "$FAKE_INSTALLED" = 1 ] && printf "install ok installed"\nexit 0\n',
    "id": '#!/bin/sh\necho "$FAKE_UID"\n',
}
SUDO = STAND_IN + 'exec "$@"\n'


class ScriptTest(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.mkdtemp(prefix="qf-scripts-")
        shutil.copytree(os.path.join(ROOT, "scripts"), os.path.join(self.tree, "scripts"))
        self.bin = os.path.join(self.tree, "bin")
        os.mkdir(self.bin)
        for tool in REAL_TOOLS:
            os.symlink(shutil.which(tool), os.path.join(self.bin, tool))
        for name, text in STAND_INS.items():
            self.write_program(os.path.join(self.bin, name), text)
        # The program a build would leave, standing in for the real one.
        self.write_program(os.path.join(self.tree, "build", "default", "src", "quillfang"), STAND_IN)
        self.log = os.path.join(self.tree, "commands.log")

    def tearDown(self):
        shutil.rmtree(self.tree, ignore_errors=True)

    @staticmethod
    def write_program(path, text):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)

    def run_script(self, script, *args, uid=1000, installed=True, sudo=True):
        """Runs a script with a fresh log, as the user `uid`, with or without sudo."""
        if os.path.exists(self.log):
            os.remove(self.log)
        sudo_path = os.path.join(self.bin, "sudo")
        if sudo:
            self.write_program(sudo_path, SUDO)
        elif os.path.exists(sudo_path):
            os.remove(sudo_path)
        env = {"PATH": self.bin, "FAKE_LOG": self.log, "FAKE_UID": str(uid),
               "FAKE_INSTALLED": "1" if installed else "0", "LANG": "C.UTF-8"}
        done = subprocess.run([os.path.join(self.tree, "scripts", script), *args], env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60)
        return done

    def commands(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return f.read().splitlines()


class Usage(ScriptTest):
    def test_help_prints_the_usage_and_runs_nothing(self):
        for script in ["build.sh", "setup.sh", "check-format.sh", "test.sh", "fuzz.sh",
                       "check-clean-machine.sh", "play-draws.sh"]:
            for flag in ["--help", "-h"]:
                with self.subTest(script=script, flag=flag):
                    done = self.run_script(script, flag, installed=False)
                    self.assertEqual(done.returncode, 0, done.stderr)
                    self.assertTrue(done.stdout.startswith("scripts/" + script + " "), done.stdout)
                    self.assertEqual(done.stderr, "")
                    self.assertEqual(self.commands(), [])

    def test_an_unknown_option_is_refused_with_the_way_to_the_usage(self):
        for script in ["build.sh", "setup.sh", "check-format.sh", "test.sh", "play-draws.sh"]:
            with self.subTest(script=script):
                done = self.run_script(script, "--bogus", installed=False)
                self.assertEqual(done.returncode, 2, done.stdout + done.stderr)
                self.assertIn("--bogus", done.stderr)
                self.assertIn("scripts/%s --help" % script, done.stderr)
                self.assertEqual(self.commands(), [])


class Building(ScriptTest):
    def test_what_each_script_builds(self):
        jobs = subprocess.run(["nproc"], stdout=subprocess.PIPE, text=True).stdout.strip()
        cases = [
            # The first run builds the program and the demo's image writer, nothing else.
            (("run.sh", "--vsync=false"),
             ["cmake --preset default",
              "cmake --build --preset default -j %s --target quillfang qf_write_game_xex" % jobs,
              "quillfang --vsync=false"]),
            (("build.sh",), ["cmake --preset default", "cmake --build --preset default -j " + jobs]),
            (("build.sh", "asan", "fuzz_xex_image"),
             ["cmake --preset asan", "cmake --build --preset asan -j %s --target fuzz_xex_image" % jobs]),
            (("test.sh", "ci"),
             ["cmake --preset ci", "cmake --build --preset ci -j " + jobs, "ctest --preset ci"]),
        ]
        for args, want in cases:
            with self.subTest(args=args):
                done = self.run_script(*args)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(self.commands(), want)

    def test_the_targets_run_sh_builds_are_the_trees(self):
        with open(os.path.join(ROOT, "scripts", "run.sh")) as f:
            build = re.search(r"^scripts/build\.sh default (.+)$", f.read(), re.M)
        self.assertIsNotNone(build, "scripts/run.sh builds no named targets")
        cmake_text = ""
        for folder, _, files in os.walk(ROOT):
            if os.path.relpath(folder, ROOT).split(os.sep)[0] in ("build", ".git"):
                continue
            if "CMakeLists.txt" in files:
                with open(os.path.join(folder, "CMakeLists.txt")) as f:
                    cmake_text += f.read()
        for target in build.group(1).split():
            with self.subTest(target=target):
                self.assertRegex(cmake_text, r"add_executable\(%s\s" % re.escape(target))


class Setup(ScriptTest):
    def test_setup_installs_or_says_what_to_do(self):
        # (uid, sudo there, packages installed) -> exit code, commands run, words on stderr
        cases = [
            ((1000, False, False), 1, [], ["run scripts/setup.sh as root", "apt-get install", "cmake"]),
            ((1000, True, False), 0, ["sudo apt-get update -qq", "apt-get update -qq", "sudo env"], []),
            ((0, False, False), 0, ["apt-get update -qq"], []),
            ((1000, False, True), 0, [], []),
        ]
        for (uid, sudo, installed), code, commands, words in cases:
            with self.subTest(uid=uid, sudo=sudo, installed=installed):
                done = self.run_script("setup.sh", uid=uid, sudo=sudo, installed=installed)
                self.assertEqual(done.returncode, code, done.stdout + done.stderr)
                self.assertNotIn("command not found", done.stderr)
                ran = self.commands()
                if not commands:
                    self.assertEqual(ran, [])
                for want in commands:
                    self.assertTrue(any(c.startswith(want) for c in ran), (want, ran))
                if installed or code:
                    self.assertFalse(any(c.startswith("apt-get install") for c in ran), ran)
                else:
                    self.assertTrue(any(c.startswith("apt-get install") and " cmake " in c + " "
                                        for c in ran), ran)
                for word in words:
                    self.assertIn(word, done.stderr)


if __name__ == "__main__":
    unittest.main()
