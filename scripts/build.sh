#!/usr/bin/env bash
# scripts/build.sh [preset] — installs missing packages, configures and builds one preset.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
