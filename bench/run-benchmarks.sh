#!/usr/bin/env bash
# Runs the benchmarks and whole-process timings of lexarion-tool on a generated dictionary of
# 1,000,000 entries. Builds nothing: give the build folder of a RelWithDebInfo build with the
# benchmarks (default: build, as made by scripts/lexarion.sh).
#   bench/run-benchmarks.sh [BUILD_DIR] [extra lexarion_bench options...]
#   bench/run-benchmarks.sh --ratios [BUILD_DIR]
# REPS sets the benchmark repetitions (default 3); the medians are the figures to read.
# --ratios measures, side by side in one run on this machine, the whole-process loads and
# saves of a 1,000,000-entry dictionary against `gzip -dc` of its text file, the peak memory
# against the decoded text, FindWord and the window figures; then the same for the Unicode
# dictionary of the same entries (its load against the Windows-1250 one) and the Find panel's
# scan; and prints them with their targets.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ratios=false
if [ "${1:-}" = "--ratios" ]; then
  ratios=true
  shift
fi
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

# Median wall time in seconds of five runs of a command (its output discarded).
median_time() {
  local runs=()
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s.%N); "$@" > /dev/null 2>&1; end=$(date +%s.%N)
    runs+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')")
  done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 3p
}

if $ratios; then
  command -v gzip > /dev/null || { echo "gzip is needed" >&2; exit 2; }
  [ -x /usr/bin/time ] || { echo "GNU time is needed (apt-get install time)" >&2; exit 2; }
  "$gen" 1000000 "$work" > "$work/gen.txt"
  decoded=$(awk '/^decoded text:/ {print $3}' "$work/gen.txt")
  packed="$work/gen-1000000.dic" text="$work/gen-1000000.txt.dic" unsorted="$work/gen-1000000-unsorted.txt.dic"
  gzip -c "$text" > "$text.gz"
  gz=$(median_time gzip -dc "$text.gz")
  row() {  # label, seconds, limit as a multiple of gzip
    awk -v l="$1" -v s="$2" -v g="$gz" -v t="$3" 'BEGIN {
      r = s / g; printf "%-44s %7.3f s  %5.2f x gzip  (target <= %.1f x)  %s\n", l, s, r, t, r <= t ? "ok" : "OVER" }'
  }
  echo "== Ratios against gzip -dc of the 1,000,000-entry text file ($(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg))"
  printf '%-44s %7.3f s\n' "gzip -dc of the text file" "$gz"
  info_p=$(median_time "$tool" info "$packed"); row "load, packed (lexarion-tool info)" "$info_p" 1.0
  info_t=$(median_time "$tool" info "$text"); row "load, text" "$info_t" 1.0
  info_u=$(median_time "$tool" info "$unsorted"); row "load, unsorted text" "$info_u" 1.0
  conv_p=$(median_time "$tool" convert "$packed" "$work/copy.dic")
  row "save, packed (convert minus info, fsync)" "$(awk -v a="$conv_p" -v b="$info_p" 'BEGIN { print a - b }')" 0.5
  conv_t=$(median_time "$tool" convert "$text" "$work/copy.txt.dic")
  row "save, text (convert minus info, fsync)" "$(awk -v a="$conv_t" -v b="$info_t" 'BEGIN { print a - b }')" 0.5
  peak_memory() {  # decoded text bytes, limit as a multiple of them, files
    local decoded=$1 limit=$2 f
    shift 2
    for f in "$@"; do
      /usr/bin/time -f "%M" -o "$work/mem.txt" "$tool" info "$f" > /dev/null
      awk -v f="$(basename "$f")" -v kb="$(cat "$work/mem.txt")" -v d="$decoded" -v t="$limit" 'BEGIN {
        r = kb * 1024 / d; printf "%-44s %7.1f MB  %5.2f x decoded text  (target <= %.1f x)  %s\n",
          "peak memory, " f, kb / 1024, r, t, r <= t ? "ok" : "OVER" }'
    done
  }
  findword_median() {  # benchmark name, limit in microseconds
    "$bench" --benchmark_filter="$1/1000000\$" --benchmark_repetitions=5 \
      --benchmark_report_aggregates_only=true --benchmark_format=csv 2> /dev/null |
      awk -F, -v t="$2" '/_median/ { printf "%-44s %7.3f us  (target <= %g us)  %s\n", "FindWord, median", $4 / 1000, t, $4 <= t * 1000 ? "ok" : "OVER" }'
  }
  peak_memory "$decoded" 3.0 "$packed" "$text" "$unsorted"
  findword_median BM_FindWord 1
  ui="$build/bench/ui/ui_bench"
  if [ -x "$ui" ]; then
    QT_QPA_PLATFORM=offscreen "$ui" --benchmark_filter='BM_(FillListAfterLoad|EnterAddsAWord|Refresh)' \
      --benchmark_format=csv 2> /dev/null | awk -F, '
      /BM_FillListAfterLoad/ { printf "%-44s %7.1f ms  (target <= 50 ms)  %s\n", "list filled after a load", $4, $4 <= 50 ? "ok" : "OVER" }
      /BM_EnterAddsAWord/ { printf "%-44s %7.1f ms  (target <= 10 ms)  %s\n", "Enter adding a word", $4, $4 <= 10 ? "ok" : "OVER" }
      /BM_Refresh/ { printf "%-44s %7.3f ms  (target <= 5 ms)  %s\n", "refresh beyond the delay", $4 / 1000, $4 <= 5000 ? "ok" : "OVER" }'
  fi

  decoded_u=$(awk '/^decoded Unicode text:/ {print $4}' "$work/gen.txt")
  upacked="$work/gen-1000000-unicode.dic" utext="$work/gen-1000000-unicode.txt.dic"
  uunsorted="$work/gen-1000000-unicode-unsorted.txt.dic"
  limit() {  # label, value, unit, limit
    awk -v l="$1" -v v="$2" -v u="$3" -v t="$4" 'BEGIN {
      printf "%-44s %7.3f %-2s (target <= %s %s)  %s\n", l, v, u, t, u, v <= t ? "ok" : "OVER" }'
  }
  echo
  echo "== The Unicode dictionary of the same entries (mixed-script headwords, root order; decoded text $decoded_u bytes)"
  info_up=$(median_time "$tool" info "$upacked")
  awk -v u="$info_up" -v w="$info_p" 'BEGIN { r = u / w
    printf "%-44s %7.3f s  %5.2f x the Windows-1250 load  (target <= 1.5 x)  %s\n", "load, packed (lexarion-tool info)", u, r, r <= 1.5 ? "ok" : "OVER" }'
  info_ut=$(median_time "$tool" info "$utext")
  printf '%-44s %7.3f s\n' "load, text" "$info_ut"
  limit "load, unsorted text" "$(median_time "$tool" info "$uunsorted")" s 3
  conv_up=$(median_time "$tool" convert "$upacked" "$work/ucopy.dic")
  limit "save, packed (convert minus info, fsync)" "$(awk -v a="$conv_up" -v b="$info_up" 'BEGIN { print a - b }')" s 0.6
  conv_ut=$(median_time "$tool" convert "$utext" "$work/ucopy.txt.dic")
  limit "save, text (convert minus info, fsync)" "$(awk -v a="$conv_ut" -v b="$info_ut" 'BEGIN { print a - b }')" s 0.6
  peak_memory "$decoded_u" 4.0 "$upacked" "$utext" "$uunsorted"
  findword_median BM_UnicodeFindWord 2

  if [ -x "$ui" ]; then
    echo
    echo "== Find in the window at 1,000,000 entries: first results after a keystroke, whole scan in slices"
    QT_QPA_PLATFORM=offscreen "$ui" --benchmark_filter='BM_FindScan' --benchmark_format=csv 2> /dev/null |
      awk -F, '/BM_FindScan/ { gsub(/"/, "", $8)
        printf "%-20s first results %6.1f ms (target <= 100 ms)  whole scan %6.1f ms (target <= 300 ms)  %s\n",
          $8, $12, $3, $12 <= 100 && $3 <= 300 ? "ok" : "OVER" }'
  fi
  exit 0
fi

echo "== lexarion_bench (times per operation; medians over ${REPS:-3} repetitions)"
"$bench" --benchmark_repetitions="${REPS:-3}" --benchmark_report_aggregates_only=true "$@"

echo
echo "== Generated dictionary of 1,000,000 entries"
"$gen" 1000000 "$work" | tee "$work/gen.txt"
decoded=$(awk '/^decoded text:/ {print $3}' "$work/gen.txt")

echo
echo "== Whole-process timings of lexarion-tool (wall time, peak resident memory)"
mkdir -p "$work/plain"
# Peak memory is shown against $ref_size bytes of $ref_name (the decoded text unless set), and
# checked against $ref_limit times them where that is set.
ref_size=$decoded
ref_name="decoded text"
ref_limit=
measure() {
  local label=$1; shift
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" > /dev/null
    read -r secs kb < "$work/time.txt"
    awk -v l="$label" -v s="$secs" -v kb="$kb" -v d="$ref_size" -v n="$ref_name" -v t="$ref_limit" 'BEGIN {
      r = kb * 1024 / d
      printf "%-28s %6.2f s  peak %7.1f MB  = %.2f x %s", l, s, kb / 1024, r, n
      if (t != "") printf "  (target <= %.1f x)  %s", t, r <= t ? "ok" : "OVER"
      printf "\n" }'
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
measure "export TSV (packed)" "$tool" export "$work/gen-1000000.dic" "$work/gen.tsv"
measure "export CSV (packed)" "$tool" export "$work/gen-1000000.dic" "$work/gen.csv"
measure "export StarDict (packed)" "$tool" export "$work/gen-1000000.dic" "$work/gen.ifo"
measure "export StarDict, plain .dict" "$tool" export "$work/gen-1000000.dic" "$work/plain/gen.ifo" --plain-dict
measure "export dictd (packed)" "$tool" export "$work/gen-1000000.dic" "$work/gen-dictd.index"
measure "export Anki (packed)" "$tool" export "$work/gen-1000000.dic" "$work/gen-anki.txt"
ref_size=$(($(stat -c %s "$work/plain/gen.dict") + $(stat -c %s "$work/gen.idx") + $(stat -c %s "$work/gen.ifo")))
ref_name="StarDict uncompressed"
ref_limit=4.0
measure "import StarDict (.dict.dz)" "$tool" import "$work/gen.ifo" "$work/imported.dic"
ref_limit=
measure "import dictd" "$tool" import "$work/gen-dictd.index" "$work/imported.dic"
ref_size=$(stat -c %s "$work/gen.tsv")
ref_name="TSV size"
ref_limit=4.0
measure "import TSV -> packed" "$tool" import "$work/gen.tsv" "$work/imported.dic"
ref_limit=
measure "import CSV -> packed" "$tool" import "$work/gen.csv" "$work/imported.dic"
measure "import TSV -> Windows-1250" "$tool" import "$work/gen.tsv" "$work/imported.dic" --windows-1250
echo "decoded text size: $decoded bytes; TSV size: $ref_size bytes"
