#!/usr/bin/env bash
# Runs the benchmarks and whole-process timings of lexarion-tool on a generated dictionary of
# 1,000,000 entries. Builds nothing: give the build folder of a RelWithDebInfo build with the
# benchmarks (default: build, as made by scripts/lexarion.sh).
#   bench/run-benchmarks.sh [BUILD_DIR] [extra lexarion_bench options...]
# REPS sets the benchmark repetitions (default 3); the medians are the figures to read.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$here/build"}
[ $# -gt 0 ] && shift
bench="$build/bench/lexarion_bench"
gen="$build/bench/lexarion_gen"
tool="$build/tools/lexarion-tool"
for exe in "$bench" "$gen" "$tool"; do
  if [ ! -x "$exe" ]; then
    echo "missing $exe: build it first, e.g. cmake --build $build --target lexarion_bench lexarion_gen lexarion-tool" >&2
    exit 2
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/lexarion-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "== lexarion_bench (times per operation; medians over ${REPS:-3} repetitions)"
"$bench" --benchmark_repetitions="${REPS:-3}" --benchmark_report_aggregates_only=true "$@"

echo
echo "== Generated dictionary of 1,000,000 entries"
"$gen" 1000000 "$work" | tee "$work/gen.txt"
decoded=$(awk '/^decoded text:/ {print $3}' "$work/gen.txt")

echo
echo "== Whole-process timings of lexarion-tool (wall time, peak resident memory)"
measure() {
  local label=$1; shift
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" > /dev/null
    read -r secs kb < "$work/time.txt"
    awk -v l="$label" -v s="$secs" -v kb="$kb" -v d="$decoded" 'BEGIN {
      printf "%-28s %6.2f s  peak %7.1f MB  = %.2f x decoded text\n", l, s, kb / 1024, kb * 1024 / d }'
  else
    local start end
    start=$(date +%s.%N); "$@" > /dev/null; end=$(date +%s.%N)
    awk -v l="$label" -v a="$start" -v b="$end" 'BEGIN { printf "%-28s %6.2f s  (install GNU time for peak memory)\n", l, b - a }'
  fi
}
measure "info (packed)" "$tool" info "$work/gen-1000000.dic"
measure "info (text)" "$tool" info "$work/gen-1000000.txt.dic"
measure "convert packed -> packed" "$tool" convert "$work/gen-1000000.dic" "$work/copy.dic"
measure "convert text -> text" "$tool" convert "$work/gen-1000000.txt.dic" "$work/copy.txt.dic"
measure "lookup (packed, 3 texts)" "$tool" lookup "$work/gen-1000000.dic" a ma zz
echo "decoded text size: $decoded bytes"
