#!/usr/bin/env bash
# scripts/build.sh [preset] [target ...] — installs what the build needs when it is missing
# (scripts/setup.sh), configures one preset of CMakePresets.json (default, ci, asan or tsan; the
# default preset when none is given) and builds the targets given, or everything.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  -h | --help)
    sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  -*)
    echo "build.sh: unknown option $1 (scripts/build.sh --help)" >&2
    exit 2
    ;;
esac
preset="${1:-default}"
shift || true
targets=()
(($#)) && targets=(--target "$@")
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
