#!/usr/bin/env bash
# Builds a libFuzzer target with clang (libFuzzer, ASan, UBSan) and runs it for a few seconds from
# the seeds given. Exits 77 (skipped) when no compiler here builds fuzzers; a target that does not
# compile is a failure.
# run_fuzz.sh <source root> <work folder> <target source> <seconds> <seed> [seed ...]
#   a seed is printf text (with \x escapes) that becomes one corpus file
set -uo pipefail
src="$1"
work="$2"
target="$3"
seconds="$4"
shift 4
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
binary="$work/$(basename "$target" .cpp)"
if ! "${launcher[@]}" "$cxx" "${flags[@]}" -I"$src" -I"$src/generated/default" "$target" \
    -o "$binary"; then
  exit 1
fi
n=0
for seed in "$@"; do
  printf "$seed" >"$work/corpus/seed$n"
  n=$((n + 1))
done
exec "$binary" -max_total_time="$seconds" -seed=15 -max_len=8192 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus"
