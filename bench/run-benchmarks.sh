#!/usr/bin/env bash
# Runs the benchmarks and whole-process timings of lexarion-tool on a generated dictionary of
# 1,000,000 entries. Builds nothing: give the build folder of a RelWithDebInfo build with the
# benchmarks (default: build, as made by scripts/lexarion.sh).
#   bench/run-benchmarks.sh [BUILD_DIR] [extra lexarion_bench options...]
#   bench/run-benchmarks.sh --ratios [BUILD_DIR]
# REPS sets the benchmark repetitions (default 3); the medians are the figures to read.
# --ratios measures, side by side in one run on this machine, each figure of the million-entry
# targets and prints it with its target and ok or OVER: the whole-process loads of a
# 1,000,000-entry dictionary against `gzip -dc` of its text file, with `cat` of each file
# beside them; the saves; the peak memory of loads and saves against the text file's size; the
# TSV import against `gzip -dc` of the TSV and its size, the StarDict import against its
# uncompressed size; FindWord; the tool's start on a tiny dictionary against `gzip -dc` of a
# tiny file; the window (Enter, undo and redo of an added word, the first keystroke answered
# after opening the file); then the Unicode dictionary of the same entries against the
# Windows-1250 figures, and the Find panel's scan.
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

# Wall time in seconds of one run of a command, its output discarded; fails with it.
run_time() {
  local start=${EPOCHREALTIME/,/.} end
  if ! "$@" > /dev/null 2>&1; then
    echo "failed: $*" >&2
    return 1
  fi
  end=${EPOCHREALTIME/,/.}
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}

# Median wall time of RUNS (default 5) runs of a command.
median_time() {
  local runs=() n=${RUNS:-5} i
  for ((i = 0; i < n; i++)); do runs+=("$(run_time "$@")") || return 1; done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n "$(((n + 1) / 2))p"
}

if $ratios; then
  command -v gzip > /dev/null || { echo "gzip is needed" >&2; exit 2; }
  [ -x /usr/bin/time ] || { echo "GNU time is needed (apt-get install time)" >&2; exit 2; }
  ui="$build/bench/ui/ui_bench"

  # Arithmetic: calc FORMAT EXPRESSION; within LIMIT EXPRESSION prints ok or OVER.
  calc() { awk "BEGIN { printf \"$1\", $2 }"; }
  within() { awk "BEGIN { print ($2) <= ($1) ? \"ok\" : \"OVER\" }"; }
  mb() { calc '%.1f MiB' "$1 / 1048576"; }
  # One row: what, the figure, what it is judged against, the target, ok or OVER, and what is
  # worth seeing beside it.
  row() { printf '%-46s %-10s %-24s %-26s %-4s  %s\n' "$1" "$2" "$3" "(target $4)" "$5" "${6:-}"; }
  # Peak resident memory in bytes of one run of a command.
  peak() {
    /usr/bin/time -f "%M" -o "$work/mem.txt" "$@" > /dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
    echo $(($(tail -n 1 "$work/mem.txt") * 1024))
  }
  # Runs window benchmarks (one process per set: their counters differ) into a CSV file.
  ui_csv() {
    QT_QPA_PLATFORM=offscreen "$ui" --benchmark_filter="$1" --benchmark_format=csv 2> /dev/null > "$2" || true
  }
  # Prints for each benchmark row of a CSV file: name, label (spaces as _, - for none),
  # real_time, time_unit, ERROR:message after an error, and the counters named.
  csv_fields() {
    awk -F, -v want="$2" '
      /^name,/ { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[$i] = i }; n = split(want, w, " "); next }
      col["name"] && NF > 5 { gsub(/"/, "")
        label = $col["label"] == "" ? "-" : $col["label"]
        gsub(/ /, "_", label)
        out = $1 " " label " " $col["real_time"] " " $col["time_unit"]
        if ($col["error_occurred"] == "true") out = out " ERROR:" $col["error_message"]
        for (i = 1; i <= n; i++) out = out " " (w[i] in col ? $col[w[i]] : "-")
        print out }' "$1"
  }
  # The window figure of a benchmark in ms (real time), or ERROR:...
  ui_ms() {
    csv_fields "$1" "" | awk -v name="$2" -v label="${3:--}" '
      index($1, name) == 1 && $2 == label { if ($5 ~ /^ERROR/) print $5; else print $3 * ($4 == "us" ? 0.001 : $4 == "ns" ? 1e-6 : 1); exit }'
  }
  ms_row() {  # label, figure (ms or ERROR:...), limit in ms, beside
    case $2 in
      ERROR*|"") row "$1" "-" "" "<= $3 ms" "OVER" "${2:-not run}" ;;
      *) row "$1" "$(calc '%.2f ms' "$2")" "" "<= $3 ms" "$(within "$3" "$2")" "${4:-}" ;;
    esac
  }

  "$gen" 1000000 "$work" > "$work/gen.txt"
  declare -A file=([packed]="$work/gen-1000000.dic" [text]="$work/gen-1000000.txt.dic"
                   [unsorted]="$work/gen-1000000-unsorted.txt.dic"
                   [upacked]="$work/gen-1000000-unicode.dic" [utext]="$work/gen-1000000-unicode.txt.dic"
                   [uunsorted]="$work/gen-1000000-unicode-unsorted.txt.dic")
  declare -A output=([packed]=copy.dic [text]=copy.txt.dic [unsorted]=copy-sorted.txt.dic)
  declare -A load mem save
  text_size=$(stat -c %s "${file[text]}")
  gzip -c "${file[text]}" > "$work/text.gz"
  gz=$(median_time gzip -dc "$work/text.gz")

  echo "== 1,000,000 entries, Windows-1250: whole processes side by side in one run ($(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg); medians of 5 runs)"
  printf '%-46s %s\n' "gzip -dc of the text file ($(mb "$text_size"))" "$(calc '%.3f s' "$gz")"
  # Loads, each beside cat of the same file (warm: it was just written and read).
  for kind in packed text unsorted; do
    cat_s=$(median_time cat "${file[$kind]}")
    load[$kind]=$(median_time "$tool" info "${file[$kind]}")
    row "load, $kind (lexarion-tool info)" "$(calc '%.3f s' "${load[$kind]}")" "$(calc '%.2f x gzip' "${load[$kind]} / $gz")" \
      "<= 0.6 x" "$(within 0.6 "${load[$kind]} / $gz")" \
      "cat $(mb "$(stat -c %s "${file[$kind]}")") $(calc '%.3f s' "$cat_s") = $(calc '%.0f' "${load[$kind]} / $cat_s") x cat"
  done
  for kind in packed text; do
    conv=$(median_time "$tool" convert "${file[$kind]}" "$work/${output[$kind]}")
    save[$kind]=$(calc '%.4f' "$conv - ${load[$kind]}")
    row "save, $kind (convert minus info, fsync)" "$(calc '%.3f s' "${save[$kind]}")" "$(calc '%.2f x gzip' "${save[$kind]} / $gz")" \
      "<= 0.5 x" "$(within 0.5 "${save[$kind]} / $gz")"
  done
  for kind in packed text unsorted; do
    mem[info-$kind]=$(peak "$tool" info "${file[$kind]}")
    mem[convert-$kind]=$(peak "$tool" convert "${file[$kind]}" "$work/${output[$kind]}")
    for what in info convert; do
      row "peak memory, $what $kind" "$(mb "${mem[$what-$kind]}")" "$(calc '%.2f x the text file' "${mem[$what-$kind]} / $text_size")" \
        "<= 2 x" "$(within 2 "${mem[$what-$kind]} / $text_size")"
    done
  done

  # TSV import (into a new dictionary, Unicode as by default) against gzip -dc of the TSV.
  "$tool" export "${file[packed]}" "$work/gen.tsv" > /dev/null
  tsv_size=$(stat -c %s "$work/gen.tsv")
  gzip -c "$work/gen.tsv" > "$work/tsv.gz"
  gz_tsv=$(median_time gzip -dc "$work/tsv.gz")
  import_tsv=$(RUNS=3 median_time "$tool" import "$work/gen.tsv" "$work/imported.dic")
  row "TSV import (median of 3)" "$(calc '%.3f s' "$import_tsv")" "$(calc '%.2f x gzip -dc TSV' "$import_tsv / $gz_tsv")" \
    "<= 2 x" "$(within 2 "$import_tsv / $gz_tsv")" "gzip -dc of the $(mb "$tsv_size") TSV $(calc '%.3f s' "$gz_tsv")"
  mem_tsv=$(peak "$tool" import "$work/gen.tsv" "$work/imported.dic")
  row "peak memory, TSV import" "$(mb "$mem_tsv")" "$(calc '%.2f x the TSV' "$mem_tsv / $tsv_size")" \
    "<= 2.5 x" "$(within 2.5 "$mem_tsv / $tsv_size")"
  # StarDict import of the export (.dict.dz) against the uncompressed .dict, .idx and .ifo.
  "$tool" export "${file[packed]}" "$work/gen.ifo" > /dev/null
  stardict_size=$(($(gzip -dc "$work/gen.dict.dz" | wc -c) + $(stat -c %s "$work/gen.idx") + $(stat -c %s "$work/gen.ifo")))
  start=${EPOCHREALTIME/,/.}
  mem_sd=$(peak "$tool" import "$work/gen.ifo" "$work/imported-stardict.dic")
  import_sd=$(calc '%.3f' "${EPOCHREALTIME/,/.} - $start")
  row "peak memory, StarDict import" "$(mb "$mem_sd")" "$(calc '%.2f x uncompressed' "$mem_sd / $stardict_size")" \
    "<= 2.5 x" "$(within 2.5 "$mem_sd / $stardict_size")" "uncompressed $(mb "$stardict_size"); the import took $import_sd s"

  # FindWord of both encodings in one process.
  "$bench" --benchmark_filter='BM_(Unicode)?FindWord/1000000$' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2> /dev/null > "$work/find.csv"
  find_us() { awk -F, -v n="\"$1/1000000_median\"" '$1 == n { printf "%.4f", $4 / 1000 }' "$work/find.csv"; }
  find_w=$(find_us BM_FindWord) find_u=$(find_us BM_UnicodeFindWord)
  row "FindWord, median (CPU)" "$(calc '%.3f us' "$find_w")" "" "<= 0.5 us" "$(within 0.5 "$find_w")"

  # The tool's start: a 3-entry dictionary against gzip -dc of a tiny file.
  mkdir "$work/tiny"
  "$gen" 3 "$work/tiny" > /dev/null
  gzip -c "$work/tiny/gen-3.txt.dic" > "$work/tiny/tiny.gz"
  gz_tiny=$(RUNS=21 median_time gzip -dc "$work/tiny/tiny.gz")
  start_tiny=$(RUNS=21 median_time "$tool" info "$work/tiny/gen-3.dic")
  row "start: info of 3 entries (median of 21)" "$(calc '%.1f ms' "$start_tiny * 1000")" \
    "$(calc 'gzip + %.1f ms' "($start_tiny - $gz_tiny) * 1000")" "<= gzip + 10 ms" \
    "$(within "$gz_tiny + 0.010" "$start_tiny")" "gzip -dc of a tiny file $(calc '%.1f ms' "$gz_tiny * 1000")"

  if [ -x "$ui" ]; then
    # The window, offscreen, in its own home; wall times.
    ui_csv 'BM_(FillListAfterLoad|EnterAddsAWord|UndoRedoAddedWord|Refresh)' "$work/ui.csv"
    ui_csv 'BM_FirstKeystrokeAfterOpen' "$work/start.csv"
    ms_row "Enter adding a word" "$(ui_ms "$work/ui.csv" BM_EnterAddsAWord)" 2 "ui_bench BM_EnterAddsAWord"
    ms_row "undo of an added word (Edit -> Undo)" "$(ui_ms "$work/ui.csv" BM_UndoRedoAddedWord undo)" 1 "ui_bench BM_UndoRedoAddedWord"
    ms_row "redo of an added word (Edit -> Redo)" "$(ui_ms "$work/ui.csv" BM_UndoRedoAddedWord redo)" 1
    read -r _ _ _ _ load_ms delay_ms < <(csv_fields "$work/start.csv" "load_ms delay_ms" | tail -n 1) || true
    ms_row "window: first keystroke answered" "$(ui_ms "$work/start.csv" BM_FirstKeystrokeAfterOpen)" 1000 \
      "from the show: the load returns after $(calc '%.0f' "${load_ms:-0}") ms, then the key (refresh delay ${delay_ms:-?} ms)"
    ms_row "list filled after a load" "$(ui_ms "$work/ui.csv" BM_FillListAfterLoad)" 50
    ms_row "refresh beyond the delay" "$(ui_ms "$work/ui.csv" BM_Refresh)" 5
  fi

  echo
  echo "== The Unicode dictionary of the same entries (mixed-script headwords, root order) against the Windows-1250 one"
  for kind in packed text unsorted; do
    cat_s=$(median_time cat "${file[u$kind]}")
    t=$(median_time "$tool" info "${file[u$kind]}")
    load[u$kind]=$t
    row "load, $kind" "$(calc '%.3f s' "$t")" "$(calc '%.2f x Windows-1250' "$t / ${load[$kind]}")" "<= 1.5 x" \
      "$(within 1.5 "$t / ${load[$kind]}")" \
      "$(calc '%.2f x gzip' "$t / $gz"); cat $(mb "$(stat -c %s "${file[u$kind]}")") $(calc '%.3f s' "$cat_s")"
  done
  for kind in packed text; do
    conv=$(median_time "$tool" convert "${file[u$kind]}" "$work/u${output[$kind]}")
    t=$(calc '%.4f' "$conv - ${load[u$kind]}")
    row "save, $kind (convert minus info, fsync)" "$(calc '%.3f s' "$t")" "$(calc '%.2f x gzip' "$t / $gz")" \
      "<= 0.6 s" "$(within 0.6 "$t")"
  done
  for kind in packed text unsorted; do
    for what in info convert; do
      if [ $what = info ]; then m=$(peak "$tool" info "${file[u$kind]}")
      else m=$(peak "$tool" convert "${file[u$kind]}" "$work/u${output[$kind]}"); fi
      row "peak memory, $what $kind" "$(mb "$m")" "$(calc '%.2f x Windows-1250' "$m / ${mem[$what-$kind]}")" "<= 1.5 x" \
        "$(within 1.5 "$m / ${mem[$what-$kind]}")" \
        "$(calc '%.2f x its text file' "$m / $(stat -c %s "${file[utext]}")")"
    done
  done
  row "FindWord, median (CPU)" "$(calc '%.3f us' "$find_u")" "" "<= 1.0 us" "$(within 1.0 "$find_u")"
  row "FindWord against Windows-1250" "$(calc '%.2f x' "$find_u / $find_w")" "" "<= 1.5 x" "$(within 1.5 "$find_u / $find_w")"

  if [ -x "$ui" ]; then
    echo
    echo "== Find in the window at 1,000,000 entries: first results after a keystroke, whole scan in slices"
    ui_csv 'BM_FindScan' "$work/find-scan.csv"
    csv_fields "$work/find-scan.csv" "first_ms" | awk '{
      label = $2; gsub(/_/, " ", label)
      printf "%-20s first results %6.1f ms (target <= 100 ms)  whole scan %6.1f ms (target <= 300 ms)  %s\n",
        label, $NF, $3, $NF <= 100 && $3 <= 300 ? "ok" : "OVER" }'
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
ref_limit=2.5
measure "import StarDict (.dict.dz)" "$tool" import "$work/gen.ifo" "$work/imported.dic"
ref_limit=
measure "import dictd" "$tool" import "$work/gen-dictd.index" "$work/imported.dic"
ref_size=$(stat -c %s "$work/gen.tsv")
ref_name="TSV size"
ref_limit=2.5
measure "import TSV -> packed" "$tool" import "$work/gen.tsv" "$work/imported.dic"
ref_limit=
measure "import CSV -> packed" "$tool" import "$work/gen.csv" "$work/imported.dic"
measure "import TSV -> Windows-1250" "$tool" import "$work/gen.tsv" "$work/imported.dic" --windows-1250
echo "decoded text size: $decoded bytes; TSV size: $ref_size bytes"
