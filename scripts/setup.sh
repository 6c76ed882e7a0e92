#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages when it is missing. Safe to
# run again.
set -euo pipefail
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
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
