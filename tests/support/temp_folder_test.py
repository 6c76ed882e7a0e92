#!/usr/bin/env python3
"""The test programs given, run whole with a temporary folder (TMPDIR) of this check's own: each
must pass and leave the folder as it found it, the helpers it starts (as another user, or to be
killed in the middle of a save) included.

    temp_folder_test.py PROGRAM...
"""
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip())
        return 2
    failed = 0
    for program in sys.argv[1:]:
        name = os.path.basename(program)
        folder = tempfile.mkdtemp(prefix="qf-temp-check-")
        try:
            # Open to every user, as the system's own is: a helper that becomes the user nobody
            # makes its folders here too.
            os.chmod(folder, 0o1777)
            run = subprocess.run([program], env=dict(os.environ, TMPDIR=folder),
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                 errors="replace", timeout=900)
            left = sorted(os.listdir(folder))
            if run.returncode != 0:
                print(run.stdout[-20000:])
                print("%s: ended with status %d" % (name, run.returncode))
                failed += 1
            if left:
                print("%s: left %d entries in its temporary folder: %s"
                      % (name, len(left), ", ".join(left)))
                failed += 1
            else:
                print("%s: its temporary folder is as it was" % name)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
