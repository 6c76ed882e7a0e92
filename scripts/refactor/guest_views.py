"""What the two tree-wide conversions share: the tree's sources, a blanked copy of each (comments,
string and character literals turned to spaces, so offsets still match the text), and the guest
record views the game's headers declare, with their fields."""
import os
import re

IDENT = r"[A-Za-z_]\w*"
CODE_FOLDERS = ["generated", "tests", "bench", "fuzz", "src", "platform"]
CODE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")
VIEW_ROOT = os.path.join("generated", "default")

_LITERAL = re.compile(r"//[^\n]*|/\*.*?\*/|R\"(?P<d>[^(\s]*)\(.*?\)(?P=d)\"|\"(?:\\.|[^\"\\\n])*\""
                      r"|'(?:\\.|[^'\\\n])+'", re.S)


def blank(text):
    """The text with comments and literals replaced by spaces (newlines kept)."""
    def sub(m):
        s = m.group(0)
        if s[0] in "\"'R" and not s.startswith("//"):
            # Keep the quotes so an include or a literal still reads as one token.
            return s[0] + re.sub(r"[^\n]", " ", s[1:-1]) + s[-1] if len(s) > 1 else s
        return re.sub(r"[^\n]", " ", s)
    return _LITERAL.sub(sub, text)


def walk(root, folders=CODE_FOLDERS, suffixes=CODE_SUFFIXES):
    """Paths (relative to root, sorted) of the sources under `folders`."""
    out = []
    for folder in folders:
        for directory, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(suffixes):
                    out.append(os.path.relpath(os.path.join(directory, name), root))
    return out


class Source:
    def __init__(self, root, path):
        self.root, self.path = root, path
        with open(os.path.join(root, path), encoding="utf-8") as f:
            self.text = f.read()
        self.code = blank(self.text)
        self.edits = []  # (start, end, replacement)

    def replace(self, start, end, new):
        self.edits.append((start, end, new))

    def apply(self):
        """Writes the edits (later ones first); answers whether the file changed."""
        if not self.edits:
            return False
        text = self.text
        done = set()
        for start, end, new in sorted(set(self.edits), reverse=True):
            if any(a < end and start < b for a, b in done):
                continue  # overlapping edits: the later-starting one wins
            text = text[:start] + new + text[end:]
            done.add((start, end))
        if text == self.text:
            return False
        with open(os.path.join(self.root, self.path), "w", encoding="utf-8") as f:
            f.write(text)
        self.text, self.code, self.edits = text, blank(text), []
        return True


def matching(code, open_at, opening="{", closing="}"):
    """Index just past the bracket that closes the one at `open_at`."""
    depth, i = 0, open_at
    while i < len(code):
        c = code[i]
        if c == opening:
            depth += 1
        elif c == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return len(code)


def top_level(code, start, end):
    """The parts of code[start:end] outside nested braces, as (text, offset) statements split on ';'."""
    out, depth, cur, cur_start = [], 0, [], start
    for i in range(start, end):
        c = code[i]
        if c == "{":
            depth += 1
            if depth == 1:
                cur.append("{")
            continue
        if c == "}":
            depth -= 1
            if depth == 0:
                cur.append("}")
                # A brace body (a function's) ends the statement.
                statement = "".join(cur)
                if "(" in statement or statement.lstrip().startswith(("struct", "class", "union",
                                                                       "enum")):
                    out.append((statement, cur_start))
                    cur, cur_start = [], i + 1
            continue
        if depth:
            continue
        if c == ";":
            out.append(("".join(cur), cur_start))
            cur, cur_start = [], i + 1
        else:
            cur.append(c)
    return out


STRUCT = re.compile(rf"\b(?P<kind>struct|class|union)\s+(?:alignas\([^)]*\)\s*)?(?P<name>{IDENT})"
                    rf"(?:\s+final)?\s*(?::(?P<bases>[^{{;()]*))?\{{")
SCALAR_BYTES = {"uint8_t", "int8_t", "char", "unsigned char", "signed char"}
HOST_WORDS = re.compile(r"\b(?:std|int|unsigned|long|short|size_t|uint16_t|int16_t|uint32_t|int32_t|"
                        r"uint64_t|int64_t|float|double|bool|auto|void)\b|[*&]")


class Field:
    def __init__(self, view, name, type_, dims, at):
        self.view, self.name, self.type, self.dims, self.at = view, name, type_, dims, at

    @property
    def type_name(self):
        """The view a field of view type holds (its last name), else None."""
        t = re.sub(r"<.*", "", self.type.strip()).split("::")[-1]
        return t


class Struct:
    def __init__(self, source, name, kind, bases, start, body_start, end, template, outer):
        self.source, self.path, self.name, self.kind = source, source.path, name, kind
        self.bases = bases
        self.start, self.body_start, self.end = start, body_start, end
        self.template, self.outer = template, outer
        self.fields = []   # data members, in order
        self.members = set()  # every name the struct declares (fields, functions, types, constants)
        self.asserted = False
        self.is_view = False

    def __repr__(self):
        return f"{self.name}@{self.path}"


DECL = re.compile(rf"^(?P<type>(?:(?:const|volatile|mutable)\s+)*(?:{IDENT}\s*::\s*)*{IDENT}"
                  rf"(?:\s*<[^;]*>)?)\s+(?P<rest>.+)$", re.S)
DECLARATOR = re.compile(rf"^\s*(?P<name>{IDENT})\s*(?P<dims>(?:\[[^\]]*\]\s*)*)(?:[={{].*)?$", re.S)


def _split_commas(text):
    out, depth, cur = [], 0, []
    for c in text:
        if c in "<([{":
            depth += 1
        elif c in ">)]}":
            depth -= 1
        if c == "," and depth == 0:
            out.append("".join(cur))
            cur = []
        else:
            cur.append(c)
    out.append("".join(cur))
    return out


def parse_structs(source):
    code = source.code
    out = []
    for m in STRUCT.finditer(code):
        body_start = m.end()
        end = matching(code, m.end() - 1)
        before = code[max(0, m.start() - 200):m.start()]
        template = bool(re.search(r"template\s*<[^;{}]*>\s*$", before))
        outer = None
        for s in reversed(out):
            if s.body_start <= m.start() < s.end:
                outer = s
                break
        bases = [re.sub(r"\b(?:public|private|protected|virtual)\b", "", b).strip()
                 for b in (m.group("bases") or "").split(",") if b.strip()]
        s = Struct(source, m.group("name"), m.group("kind"), bases, m.start(), body_start, end - 1,
                   template, outer)
        for statement, at in top_level(code, body_start, end - 1):
            text = re.sub(r"^\s*(?:public|private|protected)\s*:", "", statement).strip()
            text = re.sub(r"^alignas\([^)]*\)\s*", "", text)
            if not text:
                continue
            if "(" in text.split("=")[0].split("{")[0] or text.startswith(("static", "using", "friend",
                                                                             "typedef", "template",
                                                                             "enum", "struct",
                                                                             "class", "union",
                                                                             "QF_", "inline",
                                                                             "constexpr", "#")):
                for n in re.findall(rf"({IDENT})\s*(?:\(|=|;|\{{|$)", text.split("(")[0] + "("):
                    s.members.add(n)
                mm = re.match(rf"(?:static\s+)?(?:inline\s+)?(?:constexpr\s+)?[\w:<>, ]+?\s({IDENT})\s*(?:=|\{{|\[|$)",
                              text)
                if mm:
                    s.members.add(mm.group(1))
                continue
            d = DECL.match(text)
            if not d:
                continue
            for part in _split_commas(d.group("rest")):
                dm = DECLARATOR.match(part)
                if dm:
                    s.fields.append(Field(s, dm.group("name"), d.group("type"), dm.group("dims"),
                                          at))
                    s.members.add(dm.group("name"))
        out.append(s)
    return out


HOST_TYPES = re.compile(r"^(?:u?int(?:16|32|64)_t|int|unsigned(?: int)?|long|short|size_t|float|double|"
                        r"bool|GuestAddr|rex::GuestAddr|auto|void)$|^std::(?!array\b)|[*&]|\(")


def host_type(t):
    """A field type that is no guest layout: host-order words, host pointers, host containers."""
    t = re.sub(r"\s+", " ", t.strip())
    t = re.sub(r"^(?:const |volatile |mutable )+", "", t)
    m = re.match(r"^std::array\s*<(.*),[^,]*>$", t)
    if m:
        return host_type(m.group(1))
    return bool(HOST_TYPES.search(t))


def find_views(sources):
    """{name: [Struct]} of the guest record views: the game's structs made of big-endian fields,
    bytes and other views, and checked by offsetof or sizeof static_asserts."""
    structs = []
    for src in sources:
        if src.path.startswith(VIEW_ROOT + os.sep) and src.path.endswith(".h"):
            structs += parse_structs(src)
    asserted = set()
    for src in sources:
        if src.path.startswith(VIEW_ROOT + os.sep):
            asserted.update(re.findall(rf"static_assert\s*\(\s*(?:offsetof|sizeof)\s*\(\s*"
                                       rf"(?:\w+::)*({IDENT})\b", src.code))
    names = {s.name for s in structs}
    views = set()
    for s in structs:
        if not s.fields or any(host_type(f.type) for f in s.fields):
            continue
        if s.name in asserted or any(re.match(r"(?:rex::)?be\s*<", f.type.strip()) or
                                     re.sub(r"<.*", "", f.type.strip()).split("::")[-1] in names
                                     for f in s.fields):
            views.add(s.name)
    out = {}
    for s in structs:
        if s.name in views:
            s.is_view = True
            s.asserted = s.name in asserted
            out.setdefault(s.name, []).append(s)
    return out, structs
