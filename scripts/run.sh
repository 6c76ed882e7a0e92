#!/usr/bin/env bash
# scripts/run.sh [--name=value ...] — builds the program and runs it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh default
exec build/default/src/quillfang "$@"
