"""Reads TOML files with Python's own parser and prints every value as dotted.key=json, sorted,
each file's lines after a "== <file>" line, so that a test can compare what an independent
reader sees with what it expects."""
import json
import sys
import tomllib


def walk(prefix, value):
    if isinstance(value, dict):
        for key in sorted(value):
            walk(prefix + [key], value[key])
    else:
        print(".".join(prefix) + "=" + json.dumps(value))


for path in sys.argv[1:]:
    print("== " + path)
    try:
        with open(path, "rb") as f:
            walk([], tomllib.load(f))
    except Exception as e:  # the test shows what went wrong
        print("ERROR: " + str(e))
