#!/usr/bin/env bash
# scripts/test.sh [preset] — builds everything of one preset (default, ci, asan or tsan; see
# CMakePresets.json) and runs every test, one test per processor at a time (CTEST_PARALLEL_LEVEL,
# when set, says how many).
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  -h | --help)
    sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  -*)
    echo "test.sh: unknown option $1 (scripts/test.sh --help)" >&2
    exit 2
    ;;
esac
preset="${1:-default}"
scripts/build.sh "$preset"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
ctest --preset "$preset"
