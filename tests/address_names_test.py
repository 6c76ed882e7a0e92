#!/usr/bin/env python3
"""One name per guest address: fails when two names in the tree's headers stand for one address.

The compiler pools equal constants of the game image, so routines of different modules read the
same word for different reasons; such a word gets one name (in the image-constants header) and a
comment with its roles, never a second name in another module's header.
"""
import collections
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
FOLDERS = ["generated", "platform", "rex", "src"]
# A named guest address in the game image or its data: constexpr 32-bit value from 0x82000000 up.
DEFINITION = re.compile(
    r"constexpr\s+(?:uint32_t|(?:rex::)?GuestAddr)\s+(k\w+)\s*=\s*(0x[0-9A-Fa-f]{8})\s*;")


def scan(root):
    names = collections.defaultdict(set)
    for folder in FOLDERS:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if not name.endswith(".h"):
                    continue
                path = os.path.join(directory, name)
                with open(path, encoding="utf-8") as f:
                    for m in DEFINITION.finditer(f.read()):
                        value = int(m.group(2), 16)
                        if value >= 0x82000000:
                            names[value].add((m.group(1), os.path.relpath(path, root)))
    return {v: s for v, s in names.items() if len({n for n, _ in s}) > 1}


def main():
    clashes = scan(ROOT)
    for value, where in sorted(clashes.items()):
        listed = ", ".join(f"{n} ({p})" for n, p in sorted(where))
        print(f"0x{value:08X} has {len({n for n, _ in where})} names: {listed}")
    if clashes:
        return 1
    print("every named guest address has one name")
    return 0


if __name__ == "__main__":
    sys.exit(main())
