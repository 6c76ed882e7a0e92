"""What the tree's checks share: the sources they read, without comments and string literals, and
the way they report findings."""
import os
import re

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def strip_comments(text):
    """Blanks out comments and string literals, keeping line numbers."""
    def blank(m):
        return re.sub(r"[^\n]", " ", m.group(0))
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', blank, text, flags=re.S)


def sources(folders, suffixes):
    """(path from the root, text without comments) of every file of `folders` ending in `suffixes`."""
    for folder in folders:
        for directory, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(files):
                if name.endswith(suffixes):
                    path = os.path.join(directory, name)
                    with open(path, encoding="utf-8") as f:
                        yield os.path.relpath(path, ROOT), strip_comments(f.read())


def report(findings, what, clean):
    """Prints every finding and fails (status 1) when there is one; else prints `clean`."""
    for line in findings:
        print(line)
    if findings:
        print(f"{len(findings)} {what}")
        return 1
    print(clean)
    return 0
