#!/usr/bin/env bash
# scripts/run.sh [--name=value ...] — builds the program and the demo's image writer (the targets
# quillfang and qf_write_game_xex of the default preset, nothing else) and runs the program with
# the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default quillfang qf_write_game_xex
exec build/default/src/quillfang "$@"
