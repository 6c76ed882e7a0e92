"""Reads a TOML file with Python's own parser and prints every value as dotted.key=json, sorted,
so that a test can compare what an independent reader sees with what it expects."""
import json
import sys
import tomllib


def walk(prefix, value):
    if isinstance(value, dict):
        for key in sorted(value):
            walk(prefix + [key], value[key])
    else:
        print(".".join(prefix) + "=" + json.dumps(value))


try:
    with open(sys.argv[1], "rb") as f:
        walk([], tomllib.load(f))
except Exception as e:  # the test prints what went wrong
    print("ERROR: " + str(e))
    sys.exit(1)
