#!/usr/bin/env python3
"""Includes run down the layer table: fails when a header or source of core/ or world/ includes a
module that the table in docs/layers.md does not let its module include.

A module is a folder of core/ or world/ (`core/flow`, `world/collision`); a file directly in
core/ is a module of its own (`core/image_constants.h`). The table gives each module a floor and
the modules it may include (a row with no floor and no module goes on with the list above it), and
the table is itself checked: a module may include only modules on
lower floors, so the table cannot let an include run up or sideways. Includes of the runtime
(`rex/`), the platform (`platform/`) and the precompiled header are below every floor; an include
of the folders above (stages/, fighters/, scenes/, ui/) or of the game's joined lists from core/
or world/ runs up. The folders above are not sources of this check: whatever they include of
core/ and world/ runs down.

The doc's second table names single includes (a file and the header it includes) that are allowed
although they run up, each with the reason it stays for now; a row that no longer matches an
include is a finding too, so that the row goes when its include goes. Before the tree, the same
check runs on a planted table and planted sources with one fault of each kind, and must find each.
"""
import os
import re
import sys

from tree_sources import GAME, ROOT, check_planted_then_tree, commented_sources, game_includes, strip_comments

DOC = "docs/layers.md"
# Below every floor: the runtime, the platform layer and the precompiled header.
BELOW = ("rex/", "platform/", "quillfang_pch.h")
LAYERED = ("core", "world")
ROW = re.compile(r"^\|(?P<cells>.*)\|\s*$")


def module_of(path):
    """The module of a path below generated/default/: `core/flow` for core/flow/system_flow.h,
    `core/image_constants.h` for a file directly in core/, the top folder for the folders above."""
    parts = path.split("/")
    if parts[0] in LAYERED and len(parts) > 2:
        return f"{parts[0]}/{parts[1]}"
    if parts[0] in LAYERED:
        return path
    return parts[0]


def table_rows(doc, heading):
    """The rows (lists of cells) of the first table under `## heading` in the doc's text."""
    rows, inside = [], False
    for line in doc.splitlines():
        if line.startswith("## "):
            if inside and rows:
                break
            inside = line[3:].strip() == heading
            continue
        m = ROW.match(line)
        if inside and m:
            cells = [c.strip().strip("`").strip() for c in m.group("cells").split("|")]
            if not set("".join(cells)) <= set("-: "):
                rows.append(cells)
    return rows[1:]  # the header row


def names(cell):
    """The module names of a "may include" cell: `core/shared`, `core/maths`; a dash for none."""
    return [n.strip("` ") for n in re.split(r"[,\s]+", cell) if n.strip("` ") and n.strip("` ") != "-"]


def read_table(doc):
    """{module: (floor, [modules it may include])}, {(file, header)} allowed upward, findings."""
    findings, table = [], {}
    last = None
    for cells in table_rows(doc, "The table"):
        if len(cells) >= 3 and not cells[0] and not cells[1] and last:
            table[last][1].extend(names(cells[2]))  # a long list goes on in the next row
            continue
        if len(cells) < 3 or not cells[0].isdigit():
            findings.append(f"{DOC}: a row of the table is not `| floor | module | may include |`: {cells}")
            continue
        if cells[1] in table:
            findings.append(f"{DOC}: {cells[1]} has two rows")
        table[cells[1]] = (int(cells[0]), names(cells[2]))
        last = cells[1]
    for module, (floor, allowed) in table.items():
        for lower in allowed:
            if lower not in table:
                findings.append(f"{DOC}: {module} may include {lower}, which has no row")
            elif table[lower][0] >= floor:
                findings.append(f"{DOC}: {module} (floor {floor}) may include {lower} (floor {table[lower][0]}), "
                                "which is not below it")
    allowances = {(GAME + cells[0] if not cells[0].startswith(GAME) else cells[0], cells[1])
                  for cells in table_rows(doc, "Upward includes still allowed") if len(cells) >= 2}
    return table, allowances, findings


def check(files):
    files = list(files)
    doc = next((text for path, _, text in files if path == DOC), None)
    if doc is None:
        return [f"{DOC} is missing"]
    table, allowances, findings = read_table(doc)
    used = set()
    for path, stripped, text in files:
        if not path.startswith(GAME) or not path.endswith((".h", ".cpp", ".inc")):
            continue
        module = module_of(path[len(GAME):])
        if not module.startswith(LAYERED):
            continue
        if module not in table:
            findings.append(f"{path}: its module {module} has no row in {DOC}")
            continue
        for line, header in game_includes(stripped, text):
            target = module_of(header)
            if header.startswith(BELOW) or target == module or target in table[module][1]:
                continue
            if (path, header) in allowances:
                used.add((path, header))
                continue
            findings.append(f"{path}:{line}: {module} -> {target} (#include \"{header}\") is not in the layer table")
    for path, header in sorted(allowances - used):
        findings.append(f"{DOC}: the allowed upward include {path} -> {header} is not in the tree any more")
    return findings


PLANTED_DOC = """# Layers
## The table
| Floor | Module | May include |
|------:|--------|-------------|
| 0 | core/shared | - |
| 1 | core/timing | core/shared |
| 2 | core/text | core/shared, |
|   |           | core/timing |
| 2 | core/sound | core/text |
| 3 | world/lists | core/timing |

## Upward includes still allowed
| File | Includes | Why |
|------|----------|-----|
| core/text/font.cpp | ui/panel.h | planted |
| core/text/gone.cpp | ui/panel.h | planted |
"""
PLANTED = [(path, strip_comments(text), text) for path, text in [
    (DOC, PLANTED_DOC),
    (GAME + "core/timing/latch.h", '#include "core/shared/x.h"\n#include "rex/ppc/guest.h"\n'),
    (GAME + "core/text/font.cpp",
     '#include "core/text/font.h"\n#include "generated/default/core/timing/latch.h"\n'
     '#include "ui/panel.h"\n// #include "ui/menu.h"\n#include "world/lists/node.h"\n'),
    (GAME + "core/movie/movie.cpp", ""),
]]
PLANTED_FAULTS = [
    "docs/layers.md: core/sound (floor 2) may include core/text (floor 2), which is not below it",
    "generated/default/core/text/font.cpp:5: core/text -> world/lists (#include \"world/lists/node.h\")",
    "its module core/movie has no row",
    "the allowed upward include generated/default/core/text/gone.cpp -> ui/panel.h is not in the tree",
]


def main():
    files = list(commented_sources(["generated"], (".h", ".cpp", ".inc")))
    with open(os.path.join(ROOT, DOC), encoding="utf-8") as f:
        doc = f.read()
    files.append((DOC, doc, doc))
    return check_planted_then_tree(
        check, PLANTED, PLANTED_FAULTS, files, "includes the layer table does not allow",
        "every include of core/ and world/ runs down the layer table")


if __name__ == "__main__":
    sys.exit(main())
