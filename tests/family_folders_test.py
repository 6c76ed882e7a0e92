#!/usr/bin/env python3
"""Each family's folders keep to themselves: fails when a header or source of one fighter kind's
folder (`fighters/kind45/`) includes a header of another kind's folder (`fighters/kind33/`), or one
of a stage range folder (`stages/types_00_06/`) includes a header of another range folder
(`stages/types_07_13/`).

What two kinds share lives in `fighters/kind_shapes/`, and what two stage types of different ranges
share in `stages/shape/`: a kind or a type reaches another's code only through those. Includes of
the shape folders and of everything outside the two families (core/, world/, scenes/, the runtime)
are not this check's business; the layer check reads those of core/ and world/. Before the tree,
the same check runs on planted sources with one fault of each kind, and must find each.
"""
import re
import sys

from tree_sources import GAME, check_planted_then_tree, commented_sources, game_includes, strip_comments

# A family's folder: a fighter kind's (`fighters/kind45`) or a stage range's (`stages/types_00_06`).
FOLDER = re.compile(r"^(?P<folder>fighters/kind\d+|stages/types_\d+_\d+)/")


def folder_of(path):
    """The family folder of a path below generated/default/, or None (the shape folders, the rest)."""
    m = FOLDER.match(path)
    return m.group("folder") if m else None


def check(files):
    findings = []
    for path, stripped, text in files:
        if not path.startswith(GAME) or not path.endswith((".h", ".cpp", ".inc")):
            continue
        own = folder_of(path[len(GAME):])
        if own is None:
            continue
        for line, header in game_includes(stripped, text):
            other = folder_of(header)
            if other is None or other == own or other.split("/")[0] != own.split("/")[0]:
                continue  # its own folder, a shape folder, or the other family (stages name kinds)
            findings.append(f"{path}:{line}: {own} -> {other} (#include \"{header}\"): what both use "
                            "belongs in the family's shape folder")
    return findings


PLANTED = [(path, strip_comments(text), text) for path, text in [
    (GAME + "fighters/kind33/kind33_actions.cpp",
     '#include "fighters/kind33/fighter_kind33.h"\n#include "fighters/kind_shapes/scale_pulse.h"\n'
     '#include "fighters/kind45/fighter_kind45.h"\n// #include "fighters/kind44/fighter_kind44.h"\n'
     '#include "stages/types_00_06/stage_type_05.h"\n'),
    (GAME + "stages/types_00_06/stage_type_05.h",
     '#include "stages/shape/wave_stage.h"\n#include "fighters/kind45/fighter_kind45.h"\n'
     '#include "generated/default/stages/types_07_13/stage_type_11.h"\n'),
    (GAME + "stages/shape/wave_stage.h", '#include "stages/types_07_13/stage_type_11.h"\n'),
    (GAME + "fighters/kind_shapes/kind_motion.h", '#include "fighters/kind45/fighter_kind45.h"\n'),
    ("tests/fighters/kind47/kind53_test.cpp", '#include "fighters/kind44/fighter_kind44.h"\n'),
]]
PLANTED_FAULTS = [
    "generated/default/fighters/kind33/kind33_actions.cpp:3: fighters/kind33 -> fighters/kind45",
    "generated/default/stages/types_00_06/stage_type_05.h:3: stages/types_00_06 -> stages/types_07_13",
]


def main():
    files = list(commented_sources(["generated"], (".h", ".cpp", ".inc")))
    return check_planted_then_tree(
        check, PLANTED, PLANTED_FAULTS, files, "includes from one family folder into another",
        "no kind folder includes another kind's, no stage range folder another range's")


if __name__ == "__main__":
    sys.exit(main())
