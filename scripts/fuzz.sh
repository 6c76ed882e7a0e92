#!/usr/bin/env bash
# scripts/fuzz.sh [seconds] [target ...] — runs the fuzz targets that the asan preset builds with
# clang's libFuzzer (scripts/test.sh asan builds them), each for `seconds` (default 20), several at
# once. The targets are the folders of fuzz/corpus/; every one must have been built, and a target
# that is missing or ran no input fails the step. A crash, a hang or a leak fails it too, and
# leaves its input in build/asan/fuzz/findings/<target>/ with the command that replays it. Inputs
# a run finds worth keeping go to build/asan/fuzz/corpus/<target>/ and seed the next run there;
# fuzz/corpus/ holds only the seeds kept in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  -h | --help)
    sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
esac
seconds="${1:-20}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: the first argument is the seconds each target runs, not '$seconds'" \
    "(scripts/fuzz.sh --help)" >&2
  exit 2
fi
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
out=build/asan/fuzz
failed=0
for t in "${targets[@]}"; do
  if [ ! -x "$out/fuzz_$t" ]; then
    echo "fuzz: $out/fuzz_$t is not built (scripts/test.sh asan builds it with clang)"
    failed=1
  fi
done
((failed == 0)) || exit 1

run_one() {
  local t="$1" seconds="$2" out="$3"
  mkdir -p "$out/corpus/$t" "$out/findings/$t"
  # Standard error of the target itself (its log lines) is closed; libFuzzer and the sanitizers
  # report on a copy of it.
  "$out/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -close_fd_mask=2 \
    -print_final_stats=1 -artifact_prefix="$out/findings/$t/" "$out/corpus/$t" "fuzz/corpus/$t" \
    >"$out/$t.log" 2>&1
}
export -f run_one
status=0
printf '%s\n' "${targets[@]}" |
  xargs -P "$(nproc)" -I{} bash -c 'run_one "$1" "$2" "$3" || echo "$1" >>"$3/failed"' _ {} \
    "$seconds" "$out" || true
for t in "${targets[@]}"; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$t.log" | tail -1)
  if grep -qx "$t" "$out/failed" 2>/dev/null || [ -z "$runs" ] || [ "$runs" -eq 0 ]; then
    echo "fuzz: $t FAILED after ${runs:-0} inputs; its output:"
    tail -n 60 "$out/$t.log"
    for f in "$out/findings/$t"/*; do
      [ -e "$f" ] && echo "fuzz: input kept in $f; replay: $out/fuzz_$t $f"
    done
    status=1
  else
    echo "fuzz: $t tried $runs inputs in ${seconds}s"
  fi
done
rm -f "$out/failed"
exit $status
