#!/usr/bin/env bash
# Builds one fuzz target of the file formats with clang (libFuzzer, ASan, UBSan) and runs it for a
# few seconds from a seed of valid inputs. Exits 77 (skipped) when no compiler here builds
# fuzzers; a target that does not compile is a failure.
# run_fuzz.sh <source root> <work folder> <target: lz_stream | xpr2_format> [seconds]
set -uo pipefail
src="$1"
work="$2"
target="$3"
seconds="${4:-5}"
cxx="${QF_FUZZ_CXX:-$(command -v clang++ || true)}"
if [ -z "$cxx" ]; then
  echo "no clang++: the fuzz target is not built"
  exit 77
fi
rm -rf "$work/corpus"
mkdir -p "$work/corpus"
launcher=()
command -v ccache >/dev/null && launcher=(ccache)
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n' \
  >"$work/probe.cpp"
if ! "$cxx" "${flags[@]}" "$work/probe.cpp" -o "$work/probe" 2>"$work/probe.log"; then
  echo "$cxx cannot build fuzz targets:"
  cat "$work/probe.log"
  exit 77
fi
if ! "${launcher[@]}" "$cxx" "${flags[@]}" -I"$src/generated/default" \
    "$src/tests/core/files/${target}_fuzz.cpp" -o "$work/${target}_fuzz"; then
  exit 1
fi
case "$target" in
  lz_stream)
    # The worked example of the format, and one stream of every code kind.
    printf '\x00\x14\x04abcd\x8f\x20\x04\x40\x94\x00' >"$work/corpus/example"
    printf '\x08\x00\x02xy\x22\x03\x01q\x80\x40\x12\x00\x01z\x00' >"$work/corpus/kinds"
    max_len=8192
    ;;
  xpr2_format)
    # A bundle of a texture "tx" (a 52-byte header) and a resource "ab", 8 bytes of data.
    { printf 'XPR2\x00\x00\x00\x5f\x00\x00\x00\x08'
      printf '\x00\x00\x00\x02'
      printf 'TX2D\x00\x00\x00\x24\x00\x00\x00\x34\x00\x00\x00\x58'
      printf 'USER\x00\x00\x00\x24\x00\x00\x00\x04\x00\x00\x00\x5b'
      head -c 52 /dev/zero
      printf 'tx\x00ab\x00\x00'
      printf '\x01\x02\x03\x04\x05\x06\x07\x08'; } >"$work/corpus/bundle"
    max_len=4096
    ;;
  *)
    echo "unknown fuzz target $target"
    exit 1
    ;;
esac
exec "$work/${target}_fuzz" -max_total_time="$seconds" -seed=15 -max_len="$max_len" \
  -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus"
