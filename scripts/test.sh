#!/usr/bin/env bash
# scripts/test.sh [preset] — builds everything of one preset and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/build.sh "$preset"
ctest --preset "$preset"
