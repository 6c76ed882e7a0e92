#!/usr/bin/env bash
# Builds the LZ decoder's fuzz target with clang (libFuzzer, ASan, UBSan) and runs it for a few
# seconds from a seed of valid streams. Exits 77 (skipped) when no compiler here builds fuzzers;
# a target that does not compile is a failure.
# run_lz_fuzz.sh <source root> <work folder> [seconds]
set -uo pipefail
src="$1"
work="$2"
seconds="${3:-5}"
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
    "$src/tests/core/files/lz_stream_fuzz.cpp" -o "$work/lz_stream_fuzz"; then
  exit 1
fi
# Seeds: the worked example of the format, and one stream of every code kind.
printf '\x00\x14\x04abcd\x8f\x20\x04\x40\x94\x00' >"$work/corpus/example"
printf '\x08\x00\x02xy\x22\x03\x01q\x80\x40\x12\x00\x01z\x00' >"$work/corpus/kinds"
exec "$work/lz_stream_fuzz" -max_total_time="$seconds" -seed=15 -max_len=8192 \
  -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus"
