#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs every one of them: first over
# its seeds and everything it found before (a regression run), then fuzzing for SECONDS.
#
#   fuzz/run.sh SECONDS            every target in turn
#   fuzz/run.sh SECONDS PARALLEL   every target at once, each with PARALLEL worker processes
#                                  that go on after a finding and collect them all
#   fuzz/run.sh SECONDS PARALLEL TARGET...   only these targets
#
# New inputs go to build-fuzz/corpus/<target>/, crashes, leaks, timeouts and slow inputs
# to build-fuzz/findings/<target>/, each target's output to build-fuzz/logs/<target>.log
# (QUORVELL_FUZZ_BUILD names another build folder).
# An input taking over a second, or a process over 2 GB, counts as a finding.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
top=$(pwd)
seconds=${1:?usage: fuzz/run.sh SECONDS [PARALLEL [TARGET...]]}
parallel=${2:-0}
shift $(( $# < 2 ? $# : 2 ))
build=${QUORVELL_FUZZ_BUILD:-$top/build-fuzz}
jobs=$(nproc 2>/dev/null || echo 2)

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DQUORVELL_FUZZ=ON -DQUORVELL_BUILD_APP=OFF \
  -DQUORVELL_BUILD_TESTS=OFF -DQUORVELL_WERROR="${QUORVELL_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j "$jobs" --target quorvell_fuzz_targets >/dev/null

# The seeds and the words of a target: family text for the family reader and the scene.
seeds_of() {
  case "$1" in
    family_reader_fuzzer|scene_fuzzer) echo family ;;
    picture_fuzzer) echo picture ;;
    *) echo "${1%_fuzzer}" ;;
  esac
}
dictionary_of() {
  case "$1" in
    family_reader_fuzzer|scene_fuzzer) echo family.dict ;;
    picture_fuzzer) echo bitmap.dict ;;
    *) echo "${1%_fuzzer}.dict" ;;
  esac
}

run_target() {  # run_target NAME WORKERS
  local name=$1 workers=$2
  local seeds=$top/fuzz/corpus/$(seeds_of "$name")
  local dictionary=$top/fuzz/$(dictionary_of "$name")
  local corpus=$build/corpus/$name findings=$build/findings/$name log=$build/logs/$name.log
  mkdir -p "$corpus" "$findings" "$build/logs" "$seeds"
  local options=(-max_len=65536 -timeout=1 -rss_limit_mb=2048 -report_slow_units=1
                 -artifact_prefix="$findings/" -print_final_stats=1)
  [ -f "$dictionary" ] && options+=(-dict="$dictionary")
  # The regression run: every seed and every input kept from earlier runs, once.
  "$build/fuzz/$name" "${options[@]}" -runs=0 "$corpus" "$seeds" >"$log" 2>&1 || {
    echo "$name: a stored input fails, see $log" >&2; return 1; }
  local fuzzing=(-max_total_time="$seconds")
  [ "$workers" -gt 1 ] && fuzzing+=(-fork="$workers" -ignore_crashes=1)
  if ! "$build/fuzz/$name" "${options[@]}" "${fuzzing[@]}" "$corpus" "$seeds" >>"$log" 2>&1 \
     || [ -n "$(ls -A "$findings")" ]; then
    echo "$name: findings in $findings, see $log" >&2
    return 1
  fi
  # The executions so far: the last status line, "#N ..." (in fork mode, all workers').
  local runs
  runs=$(grep -aoE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
  echo "$name: ${runs:-0} runs in $seconds s, no finding"
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for executable in "$build"/fuzz/*_fuzzer; do
    targets+=("$(basename "$executable")")
  done
fi

status=0
if [ "$parallel" -gt 0 ]; then
  pids=()
  for name in "${targets[@]}"; do
    run_target "$name" "$parallel" & pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
else
  for name in "${targets[@]}"; do run_target "$name" 1 || status=1; done
fi
exit $status
