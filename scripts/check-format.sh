#!/usr/bin/env bash
# scripts/check-format.sh [--fix] — checks (or, with --fix, rewrites) every C++ source of the tree
# against its .clang-format. Exits non-zero and names the files when one is off.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--dry-run -Werror)
case "${1:-}" in
  "") ;;
  --fix) mode=(-i) ;;
  -h | --help)
    sed -n '2,3p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  *)
    echo "check-format.sh: unknown argument $1 (scripts/check-format.sh --help)" >&2
    exit 2
    ;;
esac
git ls-files -z '*.h' '*.cpp' '*.cc' '*.inc' | xargs -0 -P "$(nproc)" -n 40 clang-format "${mode[@]}" --style=file
