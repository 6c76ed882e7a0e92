#!/usr/bin/env bash
# scripts/setup.sh — installs what the build and the tests need from Debian's packages when it is
# missing (as root, or through sudo). Without either it lists the missing packages and exits 1.
# Safe to run again.
set -euo pipefail
case "${1:-}" in
  "") ;;
  -h | --help)
    sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  *)
    echo "setup.sh: unknown argument $1 (scripts/setup.sh --help)" >&2
    exit 2
    ;;
esac
packages=(
  # the build
  cmake ninja-build g++ ccache pkg-config lld
  libspdlog-dev libfmt-dev libsdl2-dev libimgui-dev libtomlplusplus-dev
  libgtest-dev libgmock-dev libbenchmark-dev libunwind-dev
  # the sanitizer build and its fuzz targets: clang with its sanitizer and libFuzzer runtimes, and
  # the symbolizer that names the functions in their reports
  clang libclang-rt-14-dev llvm
  # the tree's layout: CI checks every source against .clang-format
  clang-format
  # the tests that run the program under an X server of their own; SDL's X11 message box draws
  # with the X server's core fonts, which come with xfonts-base
  xvfb xauth xdotool xfonts-base python3
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "setup: these packages are missing: ${missing[*]}" >&2
      echo "setup: run scripts/setup.sh as root, or install them as root with" \
        "apt-get install ${missing[*]}" >&2
      exit 1
    fi
    sudo_cmd=(sudo)
  fi
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
