#!/usr/bin/env bash
# scripts/play-draws.sh ROW FIRST-FRAME [COMMIT] — lists every draw call of a play row's stretch
# (its 60 frames from FIRST-FRAME) from the tree of the commit that last wrote the row's record (or
# COMMIT's) and from this tree, in the preset of this tree's build, and names the first call that
# differs.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  -h | --help)
    sed -n '2,4p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  -*)
    echo "play-draws.sh: unknown option $1 (scripts/play-draws.sh --help)" >&2
    exit 2
    ;;
esac
if [ $# -lt 2 ] || [ $# -gt 3 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "play-draws.sh: give a row and the first frame of a stretch (scripts/play-draws.sh --help)" >&2
  exit 2
fi
row=$1
first=$2
record=tests/play/records/$row.txt
if [ ! -f "$record" ]; then
  echo "play-draws.sh: the row $row has no record ($record)" >&2
  exit 2
fi
commit=$(git rev-parse --verify "${3:-$(git log -1 --format=%H -- "$record")}^{commit}")
if [ -z "$commit" ]; then
  echo "play-draws.sh: no commit wrote $record" >&2
  exit 1
fi
jobs=${PLAY_DRAWS_JOBS:-6}
# The preset of this tree's existing build (the set-up builds the default one; PLAY_DRAWS_PRESET
# names another): both trees build in it, so that the compiler cache holds what this tree's build
# compiled and the record's tree compiles only the files that differ.
preset=${PLAY_DRAWS_PRESET:-}
if [ -z "$preset" ]; then
  for p in default ci; do
    if [ -f "build/$p/CMakeCache.txt" ]; then
      preset=$p
      break
    fi
  done
  preset=${preset:-default}
fi
out=$PWD/build/play-draws/$row.frames-$first
# The record's tree: that commit's files in a folder of their own (no worktree is registered),
# kept with their build for the next comparison.
then_tree=$PWD/build/play-draws/tree-${commit:0:12}
if [ ! -f "$then_tree/CMakeLists.txt" ]; then
  rm -rf "$then_tree"
  mkdir -p "$then_tree"
  git archive "$commit" | tar -x -C "$then_tree"
fi
rm -rf "$out"
mkdir -p "$out/record" "$out/now"
filter="Rows/PlayRuns.*/$row"

# Configures a tree's build in the preset once, then builds its play runs.
build_play_runs() {
  if [ ! -f "$1/build/$preset/CMakeCache.txt" ]; then
    (cd "$1" && cmake --preset "$preset" >/dev/null)
  fi
  (cd "$1" && cmake --build --preset "$preset" -j "$jobs" --target play_runs >/dev/null)
}

echo "play-draws.sh: the record's tree, ${commit:0:12} (the $preset preset)"
build_play_runs "$then_tree"
QF_PLAY_LIST_FRAMES=$first QF_PLAY_LISTINGS=$out/record \
  "$then_tree/build/$preset/tests/play/play_runs" --gtest_filter="$filter" >"$out/record.log" 2>&1 || true

echo "play-draws.sh: this tree"
build_play_runs "$PWD"
QF_PLAY_LIST_FRAMES=$first QF_PLAY_LISTINGS=$out/now QF_PLAY_RECORD_LISTINGS=$out/record \
  "build/$preset/tests/play/play_runs" --gtest_filter="$filter" >"$out/now.log" 2>&1 || true

then_listing=$(ls "$out"/record/"$row".frames-"$first"-*.txt 2>/dev/null | head -n 1 || true)
now_listing=$(ls "$out"/now/"$row".frames-"$first"-*.txt 2>/dev/null | head -n 1 || true)
if [ -z "$then_listing" ] || [ -z "$now_listing" ]; then
  echo "play-draws.sh: no stretch of $row starts at frame $first in both trees (their logs: $out/record.log, $out/now.log)" >&2
  exit 1
fi
echo "the record's tree: $then_listing"
echo "this tree:         $now_listing"
if cmp -s "$then_listing" "$now_listing"; then
  echo "the stretch's calls are the same in both trees"
else
  grep -h "the draws of frames $first-.*the first call that differs" "$out/now.log" || true
  diff -u "$then_listing" "$now_listing" >"$out/calls.diff" || true
  echo "every difference: $out/calls.diff"
fi
