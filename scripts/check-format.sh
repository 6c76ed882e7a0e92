#!/usr/bin/env bash
# scripts/check-format.sh [--fix] — checks (or, with --fix, rewrites) every C++ source of the tree
# against its .clang-format. Exits non-zero and names the files when one is off.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--dry-run -Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)
git ls-files -z '*.h' '*.cpp' '*.cc' '*.inc' | xargs -0 -P "$(nproc)" -n 40 clang-format "${mode[@]}" --style=file
