#!/usr/bin/env python3
"""Disassembles the access probes (access_codegen_probe.cpp, built optimised) and fails when an
access helper turns a flag into a register (setcc: seta, setae, setne, ...): the address mapping
must be a conditional move or plain arithmetic, never a flag result that the next access waits on.

    access_codegen_test.py --objdump /usr/bin/objdump probe.o [more.o ...]

Exits 77 (skipped) when objdump is not there.
"""
import argparse
import re
import shutil
import subprocess
import sys

SKIP = 77
# Probes that must be found: a missing one means the check looked at nothing.
REQUIRED = ("qf_probe_load_u32", "qf_probe_store_u32", "qf_probe_load_f64", "qf_probe_sweep",
            "qf_probe_walk", "qf_probe_record_field", "qf_probe_call_virtual")
SETCC = re.compile(r"^set(n?(a|ae|b|be|c|e|g|ge|l|le|o|p|s|z)|pe|po)$")
FUNCTION = re.compile(r"^[0-9a-f]+ <(qf_probe_\w+)>:$")
INSTRUCTION = re.compile(r"^\s*[0-9a-f]+:\s+(\S+)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", default="objdump")
    parser.add_argument("objects", nargs="+")
    args = parser.parse_args()
    objdump = shutil.which(args.objdump)
    if not objdump:
        print("SKIPPED: no objdump")
        return SKIP
    bodies = {}
    for obj in args.objects:
        out = subprocess.run([objdump, "-d", "--no-show-raw-insn", obj], check=True,
                             capture_output=True, text=True).stdout
        current = None
        for line in out.splitlines():
            m = FUNCTION.match(line)
            if m:
                current = bodies.setdefault(m.group(1), [])
                continue
            if not line.strip():
                current = None
                continue
            m = INSTRUCTION.match(line)
            if current is not None and m:
                current.append(line.strip())
    failures = []
    for name in REQUIRED:
        if not bodies.get(name):
            failures.append("probe %s not found in the objects" % name)
    for name, body in sorted(bodies.items()):
        for line in body:
            mnemonic = INSTRUCTION.match(line).group(1)
            if SETCC.match(mnemonic):
                failures.append("%s: %s" % (name, line))
    print("%d access probes disassembled" % len(bodies))
    for f in failures:
        print("FAILED: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
