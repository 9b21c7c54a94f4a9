#!/usr/bin/env bash
# A fuzzing campaign outside the test command:
#   scripts/fuzz.sh [TARGET] [MINUTES]
# builds the sanitized fuzz targets in build-asan/, then runs each target (or only TARGET, e.g.
# fuzz_text_reader or text_reader) for MINUTES (default 10) on every core (FUZZ_JOBS=N: on N). The
# target's corpus in fuzz/corpus/ and the inputs that found new paths are then merged down to
# those that keep all the coverage (libFuzzer's -merge=1);
# every crash, timeout or memory blow-up is kept in fuzz/crashes/<target>/ with the command that
# reproduces it in fuzz/crashes/<target>/REPRODUCE. Ends with a status of 1 when anything was
# found.
#   scripts/fuzz.sh minimise [TARGET]
# only merges each corpus down to the inputs that keep its coverage.
#   scripts/fuzz.sh speed [SECONDS]
# runs each target for SECONDS (default 20) on one core from a copy of its corpus and prints
# its executions a second (the table in the README).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build-asan"
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}

build_targets() {
  local launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++-14 -DLEXARION_SANITIZE=ON -DLEXARION_GUI=OFF \
    -DLEXARION_FUZZ=ON -DLEXARION_BENCH=OFF "${launcher[@]}" >/dev/null
  local all
  all=$(cut -d' ' -f1 "$build/fuzz/targets.txt")
  # shellcheck disable=SC2086
  nice cmake --build "$build" -j "${BUILD_JOBS:-$jobs}" --target $all
}

# Prints the lines of targets.txt to run: all of them, or the one named.
chosen() {
  local name=${1:-}
  if [ -z "$name" ]; then
    cat "$build/fuzz/targets.txt"
    return
  fi
  name=fuzz_${name#fuzz_}
  if ! grep "^$name " "$build/fuzz/targets.txt"; then
    echo "No fuzz target $name; there are: $(cut -d' ' -f1 "$build/fuzz/targets.txt" | tr '\n' ' ')" >&2
    exit 2
  fi
}

speed() {
  local seconds=${1:-20}
  local work
  work=$(mktemp -d)
  trap "rm -rf $work" RETURN
  printf '%-26s %12s %12s\n' target 'exec/s' 'exec/cpu-s'
  while read -r target corpus options; do
    cp -r "$here/fuzz/corpus/$corpus" "$work/$target"
    local log="$work/$target.log"
    # Executions per CPU second as well: on a busy machine the wall clock says little.
    local TIMEFORMAT='%U %S'
    # shellcheck disable=SC2086
    { time "$build/fuzz/$target" -max_total_time="$seconds" $options -print_final_stats=1 \
        -artifact_prefix="$work/" "$work/$target" >/dev/null 2>"$log" || true; } 2>"$work/$target.time"
    local runs rate cpu
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    cpu=$(awk '{s += $1 + $2} END {print s}' "$work/$target.time")
    printf '%-26s %12s %12s\n' "$target" "${rate:-?}" "$(awk -v r="${runs:-0}" -v c="$cpu" 'BEGIN { printf "%d", (c > 0 ? r / c : 0) }')"
  done < <(chosen "${TARGET:-}")
}

# Replaces the corpus by the fewest of its inputs and the campaign's new ones that keep all of
# their coverage (libFuzzer's merge); inputs that stay keep their names.
minimise() {
  local target=$1 corpus=$2 options=$3 work=$4
  local dir="$here/fuzz/corpus/$corpus"
  rm -rf "$work/min"
  mkdir -p "$work/min" "$work/new"
  # shellcheck disable=SC2086
  if ! "$build/fuzz/$target" -merge=1 $options "$work/min" "$dir" "$work/new" >/dev/null 2>"$work/merge.log" ||
     [ -z "$(ls -A "$work/min")" ]; then
    echo "   the merge failed (see $work/merge.log); fuzz/corpus/$corpus is left as it was"
    return
  fi
  local -A named=()
  local input hash before
  before=$(find "$dir" -type f | wc -l)
  for input in "$dir"/*; do
    named[$(sha1sum <"$input" | cut -c1-40)]=$(basename "$input")
  done
  find "$dir" -type f -delete
  for input in "$work/min"/*; do
    hash=$(basename "$input")
    cp "$input" "$dir/${named[$hash]:-$hash}"
  done
  echo "   fuzz/corpus/$corpus: $before inputs before, $(find "$dir" -type f | wc -l) now"
}

campaign() {
  local minutes=${1:-10}
  local found=0
  while read -r target corpus options; do
    local work="$build/fuzz/campaign/$target" crashes="$here/fuzz/crashes/$target"
    rm -rf "$work"
    mkdir -p "$work/new" "$crashes"
    echo "== $target: $minutes minutes on $jobs core(s)"
    # New inputs go to the first folder; the corpus itself is only read.
    # shellcheck disable=SC2086
    "$build/fuzz/$target" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_total_time=$((minutes * 60)) $options -print_final_stats=1 -artifact_prefix="$crashes/" \
      "$work/new" "$here/fuzz/corpus/$corpus" 2>"$work/log" || true
    grep -E '^#[0-9]+: cov' "$work/log" | tail -1 | sed 's/^/   /' || true
    minimise "$target" "$corpus" "$options" "$work"
    local input
    for input in "$crashes"/*; do
      [ -f "$input" ] && [ "$(basename "$input")" != REPRODUCE ] || continue
      if ! grep -qF "$(basename "$input")" "$crashes/REPRODUCE" 2>/dev/null; then
        echo "build-asan/fuzz/$target $options fuzz/crashes/$target/$(basename "$input")" >>"$crashes/REPRODUCE"
        echo "   FOUND: fuzz/crashes/$target/$(basename "$input")"
      fi
      found=1
    done
    rmdir "$crashes" 2>/dev/null || true
  done < <(chosen "${TARGET:-}")
  return $found
}

case "${1:-}" in
  minimise)
    # Only the merge, for a corpus changed by hand: scripts/fuzz.sh minimise [TARGET]
    TARGET=${2:-}
    build_targets
    while read -r target corpus options; do
      echo "== $target"
      minimise "$target" "$corpus" "$options" "$build/fuzz/campaign/$target"
    done < <(chosen "$TARGET")
    ;;
  speed)
    build_targets
    speed "${2:-}"
    ;;
  -h|--help)
    sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
    ;;
  *)
    if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
      TARGET="" campaign_minutes=$1
    else
      TARGET=${1:-} campaign_minutes=${2:-10}
    fi
    build_targets
    campaign "$campaign_minutes"
    ;;
esac
