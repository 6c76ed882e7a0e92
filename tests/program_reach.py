"""What a linked program reaches, routine by routine, read from the objects it was linked from.

The objects are compiled as the program is, so a translation unit's routines share one .text
section and the linker's --gc-sections cannot tell them apart. The graph here is finer: each
routine (a function symbol's range), each datum (an object symbol's range) and each unnamed stretch
of data that code points at (a jump table, a constant block) is a node, and a node reaches what the
relocations inside its range name and what its instructions reach without a relocation (a call, a
jump or an address taken of a routine of its own section; objdump shows where they go). From the
program's entry, its static initialisers and finalisers, its notes and the symbols it exports, the
nodes reached are those the program can run or read. Symbols resolve as the linker resolved them:
the files it linked in its order (its --trace), the first copy of a COMDAT group kept, a strong
definition over a weak one.

    graph = ProgramGraph.from_trace(trace_lines, link_dir, objdump)
    live = graph.reach(entry="_start", exported=names)
"""
import bisect
import concurrent.futures
import mmap
import os
import re
import struct
import subprocess
import tempfile

SHT_SYMTAB, SHT_RELA, SHT_NOBITS, SHT_REL, SHT_GROUP, SHT_SYMTAB_SHNDX, SHT_DYNSYM = 2, 4, 8, 9, 17, 18, 11
SHT_NOTE, SHT_INIT_ARRAY, SHT_FINI_ARRAY, SHT_PREINIT_ARRAY = 7, 14, 15, 16
SHF_ALLOC, SHF_EXECINSTR, SHF_GNU_RETAIN = 0x2, 0x4, 0x200000
STT_SECTION, STT_FILE, STT_FUNC, STT_GNU_IFUNC = 3, 4, 2, 10
STB_LOCAL, STB_GLOBAL, STB_WEAK = 0, 1, 2
SHN_UNDEF, SHN_XINDEX = 0, 0xFFFF
GRP_COMDAT = 1
# x86-64 relocations whose value is relative to the place: the target is the symbol plus the
# addend plus the distance from the place to the end of its instruction.
PC_RELATIVE = {2, 4, 9, 13, 15, 19, 20, 22, 24, 26, 29, 41, 42}
# Sections the linker keeps whatever references them.
KEPT_TYPES = {SHT_NOTE, SHT_INIT_ARRAY, SHT_FINI_ARRAY, SHT_PREINIT_ARRAY}
KEPT_NAME = re.compile(r"^\.(?:init|fini|ctors|dtors|jcr|init_array|fini_array|preinit_array)(?:\..*)?$")
C_IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")
# objdump -d: an instruction line, and the address a branch or a %rip-relative operand names.
INSN = re.compile(r"^ *([0-9a-f]+):\s")
TARGET = re.compile(r"\b(?:0x)?([0-9a-f]+) <[^<>]*>$")
SECTION_HEADER = re.compile(r"^Disassembly of section (.*):$")
FILE_HEADER = re.compile(r"^(.*):\s+file format \S+$", re.M)
# An archive member as the linker names it: <archive>(<member>).
MEMBER = re.compile(r"^(?P<archive>[^()]+)\((?P<member>[^()]+)\)$")


class Elf:
    """The parts of an ELF64 little-endian relocatable object (or a linked program's dynamic
    symbols) that the graph needs."""

    def __init__(self, data):
        if data[:4] != b"\x7fELF" or data[4] != 2 or data[5] != 1:
            raise ValueError("not an ELF64 little-endian file")
        (_, _, _, _, _, _, shoff, _, _, _, _, shentsize, shnum, shstrndx) = struct.unpack_from(
            "<16sHHIQQQIHHHHHH", data, 0)
        self.data = data
        first = struct.unpack_from("<IIQQQQIIQQ", data, shoff)
        if shnum == 0:
            shnum = first[5]
        if shstrndx == SHN_XINDEX:
            shstrndx = first[6]
        self.sections = [struct.unpack_from("<IIQQQQIIQQ", data, shoff + i * shentsize) for i in range(shnum)]
        names = self.sections[shstrndx]
        self.section_names = [self._string(names[4], s[0]) for s in self.sections]

    def _string(self, table_offset, offset):
        end = self.data.find(b"\0", table_offset + offset)
        return self.data[table_offset + offset:end].decode("utf-8", "replace")

    def contents(self, index):
        s = self.sections[index]
        return b"" if s[1] == SHT_NOBITS else self.data[s[4]:s[4] + s[5]]

    def symbols(self, kind=SHT_SYMTAB):
        """(name, bind, type, section index, value, size) of each symbol of the table of `kind`."""
        for index, s in enumerate(self.sections):
            if s[1] != kind:
                continue
            strtab = self.sections[s[6]][4]
            extended = None
            for j, x in enumerate(self.sections):
                if x[1] == SHT_SYMTAB_SHNDX and x[6] == index:
                    extended = self.contents(j)
            rows = []
            for j, (name, info, _, shndx, value, size) in enumerate(struct.iter_unpack("<IBBHQQ", self.contents(index))):
                if shndx == SHN_XINDEX and extended is not None:
                    shndx = struct.unpack_from("<I", extended, 4 * j)[0]
                rows.append((self._string(strtab, name), info >> 4, info & 0xF, shndx, value, size))
            return rows
        return []


def _lookup(starts, offset):
    at = bisect.bisect_right(starts, offset) - 1
    return at if at >= 0 else None


def analyse_object(name, data, listing):
    """One object's nodes and edges, independent of the other files (run in a worker).

    Returns a dict: `nodes` [(section, start, end, [symbol, ...])], `defs` [(symbol, bind, node
    or None)] of the symbols it defines for other files, `edges` [(node, target)] with a target
    ("n", node) of this file or ("s", symbol) that the link resolves, `roots` [node], `groups`
    [(signature, [section, ...])] of its COMDAT groups and `sections` {index: (name, (first node,
    end node), is code)} of its allocated sections."""
    elf = Elf(data)
    secs = elf.sections
    symbols = elf.symbols()
    groups = []
    for index, s in enumerate(secs):
        if s[1] == SHT_GROUP:
            words = struct.unpack(f"<{s[5] // 4}I", elf.contents(index))
            if words and words[0] & GRP_COMDAT:
                groups.append((symbols[s[7]][0], list(words[1:])))
    # Call frame information names every routine but keeps none: the linker keeps a routine's
    # frame information for the routine, not the routine for it.
    alloc = {i for i, s in enumerate(secs) if s[2] & SHF_ALLOC and s[1] not in (SHT_GROUP, SHT_RELA, SHT_REL)
             and elf.section_names[i] != ".eh_frame"}
    code = {i for i in alloc if secs[i][2] & SHF_EXECINSTR and secs[i][1] != SHT_NOBITS and secs[i][5]}

    # The relocations of the allocated sections, and where they point within this file.
    relocs = {}
    for index, s in enumerate(secs):
        if s[1] == SHT_RELA and s[7] in alloc:
            relocs[s[7]] = list(struct.iter_unpack("<QQq", elf.contents(index)))
        elif s[1] == SHT_REL and s[7] in alloc:
            raise ValueError(f"{name}: REL relocations are not read (x86-64 objects use RELA)")

    # Instruction boundaries and the references resolved without a relocation, from objdump.
    ends, resolved = {}, {}
    if code:
        ends, resolved = _disassemble(name, elf, code, listing)

    # Sized symbols make the named ranges of each section.
    ranges = {i: [] for i in alloc}
    for sym_name, bind, kind, shndx, value, size in symbols:
        if shndx in ranges and kind not in (STT_SECTION, STT_FILE) and size > 0:
            ranges[shndx].append((value, value + size, sym_name))

    # What each place refers to: (section, place, target) with a target (section, offset) of this
    # file, ("table", section, offset) for data relative to its place, or ("s", symbol).
    pending = []
    for shndx, rows in relocs.items():
        for place, info, addend in rows:
            sym = info >> 32
            rtype = info & 0xFFFFFFFF
            if sym == 0:
                continue
            sym_name, bind, kind, target_section, value, _ = symbols[sym]
            if bind != STB_LOCAL:
                pending.append((shndx, place, ("s", sym_name)))
                continue
            if target_section not in alloc:
                continue
            offset = value + addend
            if rtype in PC_RELATIVE:
                if shndx in code:
                    offset += _end_of(ends.get(shndx), place, secs[shndx][5]) - place
                else:
                    pending.append((shndx, place, ("table", target_section, offset)))
                    continue
            pending.append((shndx, place, (target_section, offset)))
    for shndx, rows in resolved.items():
        for place, target in rows:
            pending.append((shndx, place, (shndx, target)))

    # Unnamed data is split where something points into it: a table, a constant block.
    split = {i: set() for i in alloc}
    for _, _, target in pending:
        if target[0] not in ("s", "table"):
            split[target[0]].add(target[1])

    nodes, starts, section_nodes = [], {}, {}
    for shndx in sorted(alloc):
        size = secs[shndx][5]
        named = sorted(ranges[shndx])
        pieces = []  # (start, end, names)
        for start, end, sym_name in named:
            if pieces and start < pieces[-1][1]:  # an alias, or a range inside another
                last = pieces[-1]
                pieces[-1] = (last[0], max(last[1], end), last[2] + [sym_name])
            else:
                pieces.append((start, end, [sym_name]))
        # The stretches between named ranges, split where something points into them.
        cuts = sorted(set([0, size] + [e for _, e, _ in pieces] + [s for s, _, _ in pieces] +
                          [o for o in split[shndx] if 0 <= o < size]))
        covered = [(s, e) for s, e, _ in pieces]
        cs = [s for s, _ in covered]
        out = list(pieces)
        for a, b in zip(cuts, cuts[1:]):
            k = _lookup(cs, a)
            if k is not None and covered[k][0] <= a < covered[k][1]:
                continue
            out.append((a, b, []))
        if not out:
            out.append((0, size, []))
        out.sort()
        first = len(nodes)
        for start, end, names in out:
            nodes.append((shndx, start, end, names))
        starts[shndx] = [n[1] for n in nodes[first:]]
        section_nodes[shndx] = (first, len(nodes))

    def node_at(shndx, offset):
        if shndx not in starts:
            return None
        k = _lookup(starts[shndx], offset)
        if k is None:
            k = 0
        first, last = section_nodes[shndx]
        k = min(first + k, last - 1)
        return k

    edges = []
    for shndx, place, target in pending:
        source = node_at(shndx, place)
        if source is None:
            continue
        if target[0] == "s":
            edges.append((source, target))
        elif target[0] == "table":
            # Data relative to its place: in an unnamed stretch, a jump table's entry, .long
            # label - table, whose addend also counts the entry's distance from the table's start.
            _, tsec, raw = target
            if not nodes[source][3]:
                raw -= place - nodes[source][1]
            node = node_at(tsec, raw)
            if node is not None:
                edges.append((source, ("n", node)))
        else:
            node = node_at(*target)
            if node is not None and node != source:
                edges.append((source, ("n", node)))

    defs = []
    for sym_name, bind, kind, shndx, value, size in symbols:
        if bind == STB_LOCAL or shndx == SHN_UNDEF or kind == STT_FILE:
            continue
        node = node_at(shndx, value) if shndx in alloc else None
        defs.append((sym_name, bind, node))

    roots = []
    for shndx in alloc:
        s = secs[shndx]
        if s[1] in KEPT_TYPES or KEPT_NAME.match(elf.section_names[shndx]) or s[2] & SHF_GNU_RETAIN:
            first, last = section_nodes[shndx]
            roots.extend(range(first, last))
    sections = {i: (elf.section_names[i], section_nodes[i], i in code) for i in alloc}
    return {"nodes": nodes, "defs": defs, "edges": edges, "roots": roots, "groups": groups, "sections": sections}


def _end_of(starts, place, size):
    """The end of the instruction that holds `place` (the next instruction's start)."""
    if not starts:
        return place + 4
    k = bisect.bisect_right(starts, place)
    return starts[k] if k < len(starts) else size


def _disassemble(name, elf, code, listing):
    order = iter(sorted(code))
    relocated = {}
    for index, s in enumerate(elf.sections):
        if s[1] == SHT_RELA and s[7] in code:
            relocated[s[7]] = sorted(r[0] for r in struct.iter_unpack("<QQq", elf.contents(index)))
    ends, resolved = {}, {}
    current = None
    insns = refs = None
    for line in listing.splitlines():
        m = SECTION_HEADER.match(line)
        if m:
            current = next(order, None)
            if current is None or elf.section_names[current] != m.group(1):
                raise ValueError(f"{name}: objdump's section {m.group(1)} is not the next code section")
            insns, refs = ends.setdefault(current, []), resolved.setdefault(current, [])
            continue
        if current is None:
            continue
        m = INSN.match(line)
        if not m:
            continue
        address = int(m.group(1), 16)
        insns.append(address)
        t = TARGET.search(line)
        if t:
            refs.append((address, int(t.group(1), 16)))
    for shndx, refs in resolved.items():
        starts = ends[shndx]
        places = relocated.get(shndx, [])
        size = elf.sections[shndx][5]
        keep = []
        for address, target in refs:
            end = _end_of(starts, address, size)
            k = bisect.bisect_left(places, address)
            if k < len(places) and places[k] < end:
                continue  # the operand is a relocation's: objdump shows a placeholder
            keep.append((address, target))
        resolved[shndx] = keep
    return ends, resolved


def read_archive(path):
    """{member name: (path on disk or None, bytes)} of an archive, thin or not."""
    with open(path, "rb") as f:
        data = f.read()
    thin = data.startswith(b"!<thin>\n")
    if not (thin or data.startswith(b"!<arch>\n")):
        raise ValueError(f"{path}: not an archive")
    names, members, at = b"", {}, 8
    while at + 60 <= len(data):
        header = data[at:at + 60]
        raw = header[:16].decode().rstrip()
        size = int(header[48:58].decode().strip())
        body = at + 60
        if raw == "//":
            names = data[body:body + size]
        elif raw in ("/", "/SYM64/"):
            pass
        else:
            long_name = re.match(r"^/(\d+)", raw)
            if long_name:
                start = int(long_name.group(1))
                end = names.find(b"\n", start)
                member = names[start:end].decode().rstrip("/")
            else:
                member = raw.rstrip("/")
            if thin:
                on_disk = os.path.normpath(os.path.join(os.path.dirname(path), member))
                members[member] = (on_disk, None)
                at = body
                continue
            members[member] = (None, data[body:body + size])
        at = body + size + (size & 1)
    return members


def _load(batch):
    """The analyses of a batch of files, disassembled by one run of objdump."""
    batch, objdump = batch
    with tempfile.TemporaryDirectory() as scratch:
        paths = []
        for i, (name, path, data) in enumerate(batch):
            if data is not None:  # a member of an archive that holds it
                path = os.path.join(scratch, f"{i}.o")
                with open(path, "wb") as f:
                    f.write(data)
            paths.append(path)
        out = subprocess.run([objdump, "-d", "--no-show-raw-insn", *paths], capture_output=True, text=True,
                             check=True).stdout
        heads = list(FILE_HEADER.finditer(out))
        listings = {}
        for k, m in enumerate(heads):
            listings[m.group(1)] = out[m.end():heads[k + 1].start() if k + 1 < len(heads) else len(out)]
        results = []
        for (name, _, data), path in zip(batch, paths):
            if path not in listings:
                raise ValueError(f"{name}: {objdump} printed no listing of it")
            with open(path, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as mapped:
                results.append(analyse_object(name, mapped, listings[path]))
        return results


class ProgramGraph:
    def __init__(self, files, objdump="objdump", workers=None):
        """`files`: [(name as the linker names it, path on disk or None, bytes or None)] in the
        order the linker took them."""
        self.names = [f[0] for f in files]
        # Sixteen files to a run of the disassembler, whose start-up costs as much as a file.
        batches = [(files[i:i + 16], objdump) for i in range(0, len(files), 16)]
        workers = workers or min(8, os.cpu_count() or 1)
        with concurrent.futures.ProcessPoolExecutor(max_workers=workers) as pool:
            self.files = [f for batch in pool.map(_load, batches) for f in batch]
        self._link()

    @classmethod
    def from_trace(cls, lines, link_dir, objdump="objdump", workers=None):
        """The graph of the relocatable files a link's --trace lists (shared libraries are left
        out: what they need from the program is in its dynamic symbols)."""
        files, archives = [], {}
        for line in lines:
            line = line.strip()
            if not line or line.startswith("removing unused section") or ": " in line:
                continue
            m = MEMBER.match(line)
            if m:
                archive = os.path.join(link_dir, m.group("archive"))
                if archive not in archives:
                    archives[archive] = read_archive(archive)
                on_disk, data = archives[archive][m.group("member")]
                files.append((line, on_disk, data))
            elif not re.search(r"\.so(\.\d+)*$", line):
                files.append((line, os.path.join(link_dir, line), None))
        return cls(files, objdump, workers)

    def _link(self):
        # COMDAT groups: the first file's copy is kept, the others' sections are gone.
        kept_groups, self.discarded = set(), set()
        for fi, f in enumerate(self.files):
            for signature, members in f["groups"]:
                if signature in kept_groups:
                    self.discarded.update((fi, m) for m in members)
                else:
                    kept_groups.add(signature)
        self.offsets, total = [], 0
        for f in self.files:
            self.offsets.append(total)
            total += len(f["nodes"])
        self.node_count = total
        self.gone = [False] * total
        for fi, f in enumerate(self.files):
            for shndx, (_, (first, last), _) in f["sections"].items():
                if (fi, shndx) in self.discarded:
                    for n in range(first, last):
                        self.gone[self.offsets[fi] + n] = True
        # Symbols: a strong definition over a weak one, else the first.
        self.symbols = {}
        for fi, f in enumerate(self.files):
            for sym_name, bind, node in f["defs"]:
                if node is not None and self.gone[self.offsets[fi] + node]:
                    continue
                here = None if node is None else self.offsets[fi] + node
                old = self.symbols.get(sym_name)
                if old is None or (old[1] != STB_GLOBAL and bind == STB_GLOBAL):
                    self.symbols[sym_name] = (here, bind)
        self.by_section_name = {}
        for fi, f in enumerate(self.files):
            for shndx, (sec_name, (first, last), _) in f["sections"].items():
                if C_IDENTIFIER.match(sec_name) and (fi, shndx) not in self.discarded:
                    self.by_section_name.setdefault(sec_name, []).extend(
                        range(self.offsets[fi] + first, self.offsets[fi] + last))

    def _targets(self, target):
        if target[0] == "n":
            return [target[1]]
        sym_name = target[1]
        for prefix in ("__start_", "__stop_"):
            if sym_name.startswith(prefix) and sym_name not in self.symbols:
                return self.by_section_name.get(sym_name[len(prefix):], [])
        found = self.symbols.get(sym_name)
        return [] if found is None or found[0] is None else [found[0]]

    def reach(self, entry="_start", exported=()):
        """The nodes the program reaches, as a list of flags indexed by node."""
        succ = [[] for _ in range(self.node_count)]
        for fi, f in enumerate(self.files):
            base = self.offsets[fi]
            for source, target in f["edges"]:
                if target[0] == "n":
                    targets = [base + target[1]]
                else:
                    targets = self._targets(target)
                succ[base + source].extend(targets)
        live = [False] * self.node_count
        todo = []

        def mark(n):
            if n is not None and not live[n] and not self.gone[n]:
                live[n] = True
                todo.append(n)

        for n in self._targets(("s", entry)):
            mark(n)
        for sym_name in exported:
            for n in self._targets(("s", sym_name)):
                mark(n)
        for fi, f in enumerate(self.files):
            for n in f["roots"]:
                mark(self.offsets[fi] + n)
        while todo:
            for t in succ[todo.pop()]:
                mark(t)
        return live

    def file_index(self, name):
        return self.names.index(name)

    def section_nodes(self, fi, section_name):
        """The nodes of the sections of file `fi` named `section_name` that the link keeps."""
        f = self.files[fi]
        out = []
        for shndx, (sec_name, (first, last), _) in f["sections"].items():
            if sec_name == section_name and (fi, shndx) not in self.discarded:
                out.extend(range(self.offsets[fi] + first, self.offsets[fi] + last))
        return out

    def routines(self, fi):
        """(global node index, [function symbol names]) of each node of file `fi` in a code
        section the link keeps."""
        f = self.files[fi]
        out = []
        for shndx, (sec_name, (first, last), is_code) in f["sections"].items():
            if not is_code or (fi, shndx) in self.discarded:
                continue
            for n in range(first, last):
                names = f["nodes"][n][3]
                if names:
                    out.append((self.offsets[fi] + n, names))
        return out


def dynamic_symbols(path):
    """The names of the symbols a linked program defines and exports."""
    with open(path, "rb") as f:
        elf = Elf(f.read())
    return [s[0] for s in elf.symbols(SHT_DYNSYM) if s[3] != SHN_UNDEF and s[1] != STB_LOCAL and s[0]]
