#!/usr/bin/env python3
"""Values quoted in log lines go through the quoting: fails when a log call, or a text made for
one (fmt::format), quotes a value ('{}' or \\"{}\\" in its format) that does not go through
QuoteForLog, QuotePathForLog, ShortenForLog or QuoteTextForLog (rex/log_text.h).

A value quoted in a line is text: a setting's value, a name from a file, the environment or the
command line, a folder's name. Unquoted, a line feed in it forges a line of its own and an escape
reaches the terminal. A value passes when it is a call of the quoting, or a name the file gives a
quoted text before the call (`const std::string name = ShortenForLog(given);`). The few values the
program holds itself are listed below, each with a piece of its line's format and the reason; a row
that no longer matches a value is a finding too, so that the row goes when its value goes.

The host's sources and the game's are checked (rex/, src/, platform/, generated/): the game's
lines quote names read from its files. Before the tree, the same check runs on
planted sources with one fault of each kind, and must find each.
"""
import os
import re
import sys

from tree_sources import ROOT, check_planted_then_tree

FOLDERS = ("rex", "src", "platform", "generated")
QUOTING = r"(?:rex::)?(?:QuoteForLog|QuotePathForLog|ShortenForLog|QuoteTextForLog)\s*\("

# (file, value, a piece of the line's format): values the program holds itself, never text from
# outside.
HELD = {
    ("rex/cvar.cpp", "name", "for setting '{}'; keeping"):
        "the name of a registered setting (looked up before the line)",
    ("rex/cvar.cpp", "name", "setting '{}' is {}, expected"):
        "the name of a registered setting (looked up before the line)",
    ("rex/cvar.cpp", "info.name", "setting '{}' not registered"):
        "the name a setting is registered under, by the code",
    ("rex/cvar.cpp", "info.name", "setting '{}' is already registered"):
        "the name a setting is registered under, by the code",
    ("rex/guest_thread.cpp", "options_.name", "guest thread '{}'"):
        "made by the program from the thread's entry",
    ("rex/kernel/kernel_thread.cpp", "self->guest_->name()", "guest thread '{}'"):
        "made by the program at the thread's creation",
    ("rex/ui/sdl_windowed_app_context.cpp", "SDL_GetCurrentVideoDriver()", "video driver '{}'"):
        "SDL's own name of its video driver",
    ("rex/audio/sdl_audio_system.cpp", "driver", "output on '{}'"):
        "SDL's own name of its audio driver",
    ("rex/ui/binds.cpp", "default_key", "unknown key name '{}'"):
        "the key name the code registers a bind with",
}

LOG_CALL = re.compile(
    r"\.(?:trace|debug|info|warn|error|critical)\s*\(|\bREX_LOG_(?:ONCE|COUNTED)\s*\(|"
    r"\bfmt::format\s*\(")
LITERAL = re.compile(r'"((?:\\.|[^"\\\n])*)"')
PLACEHOLDER = re.compile(r"\{(?P<index>\d*)[^{}]*\}")
QUOTES = ("'", '\\"')


def without_comments(text):
    """Blanks out comments (string and character literals kept), keeping offsets."""
    def blank(m):
        if m.group(0)[0] in "\"'":
            return m.group(0)
        return re.sub(r"[^\n]", " ", m.group(0))
    return re.sub(r"'(?:\\.|[^'\\\n])'|\"(?:\\.|[^\"\\\n])*\"|//[^\n]*|/\*.*?\*/", blank, text,
                  flags=re.S)


def arguments(text, start):
    """The top-level arguments of the call whose parenthesis opens just before `start`."""
    depth, i, begin, args = 0, start, start, []
    while i < len(text):
        c = text[i]
        if c == '"' or (c == "'" and not text[i - 1].isalnum()):
            i += 1
            while i < len(text) and text[i] != c:
                i += 2 if text[i] == "\\" else 1
        elif c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                args.append(text[begin:i])
                return args
            depth -= 1
        elif c == "," and depth == 0:
            args.append(text[begin:i])
            begin = i + 1
        i += 1
    return []


def format_text(argument):
    """The text of an argument made of string literals only, else None."""
    a = argument.strip()
    if not a.startswith('"') or LITERAL.sub("", a).strip():
        return None
    return "".join(LITERAL.findall(a))


def quoted_values(text):
    """(offset of the call, value, format) of each value at a quoted placeholder of a call of
    `text`."""
    for m in LOG_CALL.finditer(text):
        args = arguments(text, m.end())
        first = next((k for k, a in enumerate(args) if format_text(a) is not None), None)
        if first is None:
            continue
        fmt = format_text(args[first]).replace("{{", "  ").replace("}}", "  ")
        values = args[first + 1:]
        for n, p in enumerate(PLACEHOLDER.finditer(fmt)):
            index = int(p.group("index")) if p.group("index") else n
            before, after = fmt[:p.start()], fmt[p.end():]
            if index < len(values) and any(before.endswith(q) and after.startswith(q)
                                           for q in QUOTES):
                yield m.start(), " ".join(values[index].split()), fmt


def check(files):
    """Findings for `files`: (path, text) pairs."""
    findings, used = [], set()
    for path, text in files:
        for at, value, fmt in quoted_values(text):
            if re.match(QUOTING, value):
                continue
            if re.fullmatch(r"[A-Za-z_]\w*", value) and re.search(
                    rf"\b{value}\s*(?:=|\(|\{{)\s*{QUOTING}", text[:at]):
                continue
            held = [k for k in HELD if k[:2] == (path, value) and k[2] in fmt]
            if held:
                used.update(held)
                continue
            line = text.count("\n", 0, at) + 1
            findings.append(f"{path}:{line}: '{value}' is quoted in a log line without the quoting "
                            "(rex/log_text.h)")
    names = {path for path, _ in files}
    for row in sorted(HELD):
        if row[0] in names and row not in used:
            findings.append(f"{row[0]}: the held value '{row[1]}' of \"{row[2]}\" is quoted nowhere "
                            "now; drop its row")
    return findings


def tree_files():
    for folder in FOLDERS:
        for directory, _, names in os.walk(os.path.join(ROOT, folder)):
            for name in sorted(names):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(directory, name)
                    with open(path, encoding="utf-8") as f:
                        yield os.path.relpath(path, ROOT), without_comments(f.read())


PLANTED = [
    ("planted/raw.cpp", without_comments(
        'void A(std::string_view res) {\n'
        '  CoreLog().warn("resolution \'{}\' is not WIDTHxHEIGHT", res);\n'
        '  REX_LOG_ONCE(SystemLog(), info, "locale \\"{}\\" and {}", locale, 3);\n'
        '  auto why = fmt::format("{}: \'{}\' is not {}", ShortenForLog(origin),\n'
        '                         text, kind);  // the second is raw\n'
        '  CoreLog().info("a {} and \'{1}\'", QuoteForLog(a), b);\n'
        '}\n')),
    ("planted/quoted.cpp", without_comments(
        'void B(std::string_view given) {\n'
        '  const std::string name = ShortenForLog(given);\n'
        '  CoreLog().warn("plugin \'{}\' and \'{}\'", name, rex::QuotePathForLog(p));\n'
        '  CoreLog().info("{} of \'{}\'", raw_count, QuoteTextForLog(t, 80));  // not quoted: {}\n'
        '  CoreLog().info("{{}} \'{}\'", ShortenForLog(x));\n'
        '}\n')),
    ("rex/ui/binds.cpp", without_comments(
        'void C() {\n'
        '  CoreLog().warn("bind {}: unknown key name \'{}\'; no key", name, default_key);\n'
        '  CoreLog().warn("another key \'{}\'", default_key);\n'
        '}\n')),
    ("rex/cvar.cpp", without_comments('void D() {}\n')),
]
PLANTED_FAULTS = [
    "planted/raw.cpp:2: 'res'",
    "planted/raw.cpp:3: 'locale'",
    "planted/raw.cpp:4: 'text'",
    "planted/raw.cpp:6: 'b'",
    "rex/ui/binds.cpp:3: 'default_key'",
    "rex/cvar.cpp: the held value 'info.name' of \"setting '{}' is already",
    "rex/cvar.cpp: the held value 'info.name' of \"setting '{}' not",
    "rex/cvar.cpp: the held value 'name' of \"for setting",
    "rex/cvar.cpp: the held value 'name' of \"setting '{}' is {}",
]


def main():
    return check_planted_then_tree(check, PLANTED, PLANTED_FAULTS, list(tree_files()),
                                   "values quoted without the quoting",
                                   "every value quoted in a log line goes through the quoting")


if __name__ == "__main__":
    sys.exit(main())
