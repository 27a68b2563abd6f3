#!/usr/bin/env bash
# The benchmark: every program of every task on deterministic workloads at
# several sizes, timed with hyperfine (median after warm-up), peak memory from
# GNU time, each beside the parse-only floor of the same input (the cost of
# reading it and writing as many answer lines with the same flushes).
#
#   bash scripts/bench.sh                 full run (about 30 minutes on 2 cores):
#                                         docs/plots/<task>.tsv, docs/plots/<task>.svg
#                                         and docs/benchmarks.md
#   bash scripts/bench.sh --quick         every program once on small workloads,
#                                         checking exit status 0 and the number
#                                         of answer lines; asserts no timing;
#                                         writes only under build/bench/quick
#   bash scripts/bench.sh --task T        the full run of one task (as pp-gen
#                                         --list names it); the report keeps the
#                                         other tasks' rows
#   bash scripts/bench.sh --targets DIR   the performance targets, each ratio from
#                                         one run: against the parse floor, and
#                                         against the programs in DIR (a bin dir of
#                                         an older build, e.g. today's main in
#                                         /work/baseline/build/release/bin);
#                                         docs/plots/targets.tsv, the page's Targets
#                                         (about 25 minutes; inputs up to 1.1 GB, one
#                                         at a time, in build/bench/targets/in)
#   bash scripts/bench.sh --targets DIR --quick
#                                         the same on small inputs, under build/bench
#   bash scripts/bench.sh --threads       the companions at 1.6*10^7 on 1, 2, 4 ...
#                                         threads up to the cores (PP_THREADS), as
#                                         ratios to the one-thread parse floor, and
#                                         their reach within 10 s on every core:
#                                         docs/plots/threads.tsv, reach_threads.tsv,
#                                         the page's Threads (about 20 minutes)
#   bash scripts/bench.sh --threads --quick
#                                         the same on small inputs, under build/bench
#   bash scripts/bench.sh --report        rebuilds docs/benchmarks.md and the
#                                         plots from docs/plots/*.tsv
#
# Every full-run row is also checked as in --quick; the command exits non-zero
# when any run fails a check.
#
# Tasks and programs come from `pp-gen --list` (task, program, program or
# companion, flush or buffer: the flushing programs get the flushing floor),
# in its order. Table bounds come from `pp-gen --limits` (lines
# <task>.<name> TAB <value>) under these names:
#   peeling.scan_max_vertices        peel_waves_scan's vertex table (its series end there)
#   tree_tour.offline_max_vertices   tree_tour_offline's vertex tables (n + q within them)
#   power_array.direct_max_elements  power_array_direct's tables (the largest n)
# PP_GEN names another pp-gen to read them from (default: the build's).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=full
only_task="" old_bin="" quick=0 quick_targets=0
while [ $# -gt 0 ]; do
  case $1 in
    --quick) quick=1 ;;
    --report) mode=report ;;
    --task)
      shift
      [ -n "${1:-}" ] || { echo "bench.sh: --task needs a task name (see pp-gen --list)" >&2; exit 2; }
      only_task=$1 ;;
    --targets)
      shift
      [ -x "${1:-}/pp-gen" ] || { echo "bench.sh: --targets needs the bin dir of an older build (with pp-gen)" >&2; exit 2; }
      old_bin=$(cd "$1" && pwd) ;;
    --threads) mode=threads ;;
    -h | --help) sed -n '2,48p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "bench.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done

# --targets DIR --quick: the targets on small inputs, written under build/bench.
quick_threads=0
if [ -n "$old_bin" ]; then mode=targets quick_targets=$quick
elif [ "$mode" = threads ]; then quick_threads=$quick
elif [ $quick = 1 ]; then mode=quick; fi

bash "$root/scripts/install-deps.sh" bench
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release
bin=$root/build/release/bin
gen_tool=${PP_GEN:-$bin/pp-gen}
work=$root/build/bench/$mode
rm -rf "$work"
mkdir -p "$work/in"

# The registry: tasks in order, each task's programs, each program's kind and
# output; the bounds by name.
tasks=()
declare -A task_programs prog_kind prog_output bound
while IFS=$'\t' read -r t p k o _; do
  [ -n "${task_programs[$t]+x}" ] || tasks+=("$t")
  task_programs[$t]+="${task_programs[$t]:+ }$p"
  prog_kind[$p]=$k prog_output[$p]=$o
done < <("$gen_tool" --list)
[ ${#tasks[@]} -gt 0 ] || { echo "bench.sh: $gen_tool --list printed no programs" >&2; exit 1; }
while IFS=$'\t' read -r name value _; do bound[$name]=$value; done < <("$gen_tool" --limits)
"$gen_tool" --list > "$work/listing.tsv"

bound_of() {
  [ -n "${bound[$1]:-}" ] || { echo "bench.sh: $gen_tool --limits has no $1" >&2; exit 1; }
  echo "${bound[$1]}"
}

# programs_of <task> [program | companion] [name@N ...]: the task's programs of
# that kind (all when no kind is given) in registry order; a name@N given
# after them marks that program to run only up to x = N.
programs_of() {
  local task=$1 kind=${2:-} p cap out=()
  shift; [ $# -gt 0 ] && shift
  for p in ${task_programs[$task]}; do
    [ -z "$kind" ] || [ "${prog_kind[$p]}" = "$kind" ] || continue
    for cap in "$@"; do [ "${cap%@*}" = "$p" ] && p=$cap; done
    out+=("$p")
  done
  echo "${out[@]}"
}

scan_max=$(bound_of peeling.scan_max_vertices)
offline_max=$(bound_of tree_tour.offline_max_vertices)
direct_max=$(bound_of power_array.direct_max_elements)

if [ -n "$only_task" ]; then
  [ -n "${task_programs[$only_task]+x}" ] || { echo "bench.sh: no task '$only_task' in pp-gen --list (${tasks[*]})" >&2; exit 2; }
  tasks=("$only_task")
fi
if [ "$mode" = report ]; then
  exec bash "$root/bench/report.sh" "$root/docs/plots" "$root/docs/benchmarks.md" "$work/listing.tsv"
fi
data=$root/docs/plots
[ "$mode" = quick ] && data=$work/plots
mkdir -p "$data"
out=$work/out.txt

# A run longer than this is timed once (the probe) and ends its series: the
# larger sizes of that program on that workload are skipped.
cap=20
failures=0
declare -A floor_cache capped

log() { printf '%s\n' "$*" >&2; }

fail() {
  log "FAIL: $*"
  failures=$((failures + 1))
}

# Programs that flush after every answer, and so get the flushing floor.
floor_flag() { [ "${prog_output[$1]}" = flush ] && echo --flush || echo ""; }

# The shell command that runs `prog args` on the input into the sink.
command_for() {
  local cmd=$1 in=$2 sink=$3
  if [ "$sink" = pipe ]; then
    echo "$cmd < $in | cat > /dev/null"
  else
    echo "$cmd < $in > $out"
  fi
}

# hyperfine's median in seconds, the number of runs, then mean, standard
# deviation, minimum and maximum; runs and warm-up follow the probe's time.
time_median() {
  local cmd=$1 probe=$2 warm runs
  if awk -v t="$probe" 'BEGIN { exit !(t < 0.3) }'; then warm=3 runs=10
  elif awk -v t="$probe" 'BEGIN { exit !(t < 1) }'; then warm=1 runs=5
  else warm=0 runs=3  # the probe has already brought the input into the page cache
  fi
  rm -f "$work/h.csv"
  hyperfine --style none --shell sh --warmup $warm --runs $runs --export-csv "$work/h.csv" "$cmd" \
    > /dev/null 2>> "$work/hyperfine.log" || return 0
  awk -F, -v runs=$runs 'NR == 2 { printf "%.6f %d %.6f %.6f %.6f %.6f\n", $4, runs, $2, $3, $7, $8 }' "$work/h.csv"
}

# Runs once under GNU time into the sink (a pipe ends in the file too): sets
# probe_s, probe_kb, probe_lines, probe_bytes and returns the program's exit
# status.
probe() {
  local cmd=$1 in=$2 sink=${3:-file} status
  set +e
  if [ "$sink" = pipe ]; then
    /usr/bin/time -f '%e %M' -o "$work/time.txt" $cmd < "$in" 2> "$work/err.txt" | cat > "$out"
    status=${PIPESTATUS[0]}
  else
    /usr/bin/time -f '%e %M' -o "$work/time.txt" $cmd < "$in" > "$out" 2> "$work/err.txt"
    status=$?
  fi
  set -e
  read -r probe_s probe_kb < <(tail -n 1 "$work/time.txt")
  read -r probe_lines probe_bytes < <(wc -lc < "$out")
  return $status
}

row() { printf '%s\n' "$(IFS=$'\t'; echo "$*")" >> "$data/$task.tsv"; }

# Sets floor to the floor of one input: parse_only with or without --flush,
# into the sink; measured once per input, flag and sink.
floor_of() {
  local in=$1 flag=$2 sink=$3 key="$workload|$x|$2|$3"
  if [ -z "${floor_cache[$key]:-}" ]; then
    local cmd="$bin/parse_only $task${flag:+ $flag}" status=0
    probe "$cmd" "$in" "$sink" || status=$?
    [ $status -eq 0 ] || fail "parse_only $task $flag on $workload $size exited with status $status"
    local median=$probe_s runs=1 mean sd lo hi
    if [ "$mode" = full ]; then
      read -r median runs mean sd lo hi < <(time_median "$(command_for "$cmd" "$in" "$sink")" "$probe_s") || true
      if [ -z "$median" ]; then
        fail "hyperfine could not time parse_only $task $flag on $workload $size"
        median=$probe_s runs=1
      fi
    fi
    floor_cache[$key]=$median
    row "$task" "$workload" "$sink" "$x" "$size" "floor${flag:+ $flag}" "$median" "$median" 1 "$probe_kb" "$runs" ""
  fi
  floor=${floor_cache[$key]}
}

# bench_input <input> <sinks> <program>...: every program on one input.
# Uses the globals task, workload, x (the size on the plot's axis) and size
# (its description in the tables). A program named prog@N runs only up to x = N.
bench_input() {
  local in=$1 sinks=$2 expect_lines expect_bytes
  shift 2
  read -r expect_lines expect_bytes < <("$bin/parse_only" "$task" < "$in" | wc -lc)
  local entry prog limit sink
  for entry in "$@"; do
    prog=${entry%@*}
    limit=${entry#*@}
    [ "$limit" = "$entry" ] && limit=""
    [ -n "$limit" ] && [ "$x" -gt "$limit" ] && continue
    for sink in $sinks; do
      local key="$task|$workload|$sink|$prog" flag
      flag=$(floor_flag "$prog")
      if [ -n "${capped[$key]:-}" ]; then
        row "$task" "$workload" "$sink" "$x" "$size" "$prog" "" "" "" "" 0 "skipped: ${capped[$key]}"
        continue
      fi
      floor_of "$in" "$flag" "$sink"
      log "  $prog ($sink) on $workload $size"
      local status=0
      probe "$bin/$prog" "$in" "$sink" || status=$?
      if [ $status -ne 0 ]; then
        fail "$prog on $workload $size exited with status $status: $(head -c 300 "$work/err.txt")"
        row "$task" "$workload" "$sink" "$x" "$size" "$prog" "" "" "" "" 0 "failed: status $status"
        continue
      fi
      if [ "$probe_lines" -ne "$expect_lines" ] || { [ "$task" = hexagon ] && [ "$probe_bytes" -ne "$expect_bytes" ]; }; then
        fail "$prog on $workload $size wrote $probe_lines lines ($probe_bytes bytes), expected $expect_lines ($expect_bytes)"
        row "$task" "$workload" "$sink" "$x" "$size" "$prog" "" "" "" "" 0 "failed: $probe_lines lines, expected $expect_lines"
        continue
      fi
      local median=$probe_s runs=1 note="" mean="" sd="" lo="" hi="" digest
      digest=$(md5sum < "$out" | cut -c 1-12)
      if [ "$mode" = full ]; then
        if awk -v t="$probe_s" -v c=$cap 'BEGIN { exit !(t > c) }'; then
          capped[$key]="$size took $probe_s s"
          note="one run"
          # The pipe adds nothing to a run this long: skip it.
          capped["$task|$workload|pipe|$prog"]="the file run took $probe_s s"
        else
          read -r median runs mean sd lo hi < <(time_median "$(command_for "$bin/$prog" "$in" "$sink")" "$probe_s") || true
          if [ -z "$median" ]; then
            fail "hyperfine could not time $prog on $workload $size"
            median=$probe_s runs=1
          fi
        fi
      fi
      row "$task" "$workload" "$sink" "$x" "$size" "$prog" "$median" "$floor" \
        "$(awk -v a="$median" -v b="$floor" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }')" "$probe_kb" "$runs" "$note" \
        "$mean" "$sd" "$lo" "$hi" "$digest"
    done
  done
  rm -f "$in"
}

gen() { "$bin/pp-gen" "$@"; }

# Test cases of several peeling inputs as one input.
peel_join() {
  local total=0 f
  for f in "$@"; do total=$((total + $(head -n 1 "$f"))); done
  echo $total
  for f in "$@"; do tail -n +2 "$f"; done
}

# The peeling label: n and m of the first test case.
peel_size() { awk 'NR == 2 { printf "n=%d m=%d", $1, $2; exit }' "$1"; }

run_peeling() {
  task=peeling
  local progs sizes=(2000 6000 20000 60000 200000) n in
  read -r -a progs <<< "$(programs_of peeling)"
  [ "$mode" = quick ] && sizes=(2000)
  workload=random
  for n in "${sizes[@]}"; do
    in=$work/in/p.txt
    gen peeling --seed 11 --shape random --size $n --m $((5 * n)) > "$in"
    x=$n size=$(peel_size "$in")
    bench_input "$in" file "${progs[@]}"
  done
  # Many waves: a staircase of k hubs with 1, 2, ..., k leaves from a shared
  # pool (m = 5n, one wave per hub), and disjoint stars of 1, 2, 3, ... leaves
  # (m about n, one wave per star).
  workload=staircase
  for n in "${sizes[@]}"; do
    in=$work/in/p.txt
    "$bin/bench_gen" staircase $n $((5 * n)) 12 > "$in"
    x=$n size="$(peel_size "$in") ($("$bin/peel_waves_multiset" < "$in") waves)"
    bench_input "$in" file "${progs[@]}"
  done
  workload=stars
  for n in "${sizes[@]}"; do
    in=$work/in/p.txt
    gen peeling --seed 12 --shape stars --size $n > "$in"
    x=$n size="$(peel_size "$in") ($("$bin/peel_waves_multiset" < "$in") waves)"
    bench_input "$in" file "${progs[@]}"
  done
  # Two test cases: a random graph with m = 2n and a staircase with m = 2n.
  workload=random+staircase
  n=200000
  [ "$mode" = quick ] && n=2000
  gen peeling --seed 13 --shape random --size $n --m $((2 * n)) > "$work/in/a.txt"
  "$bin/bench_gen" staircase $n $((2 * n)) 14 > "$work/in/b.txt"
  in=$work/in/p.txt
  peel_join "$work/in/a.txt" "$work/in/b.txt" > "$in"
  x=$n size="n=$n m=$((2 * n)) + staircase $(peel_size "$work/in/b.txt") ($("$bin/peel_waves_multiset" < "$work/in/b.txt") waves)"
  bench_input "$in" file "${progs[@]}"
  # Real instances: the package dependency graphs of this machine (see
  # bench/real_instances.py), installed and offered.
  local source
  : > "$data/real_$task.tsv"
  for source in status lists; do
    workload="packages ($source)"
    in=$work/in/p.txt
    if python3 "$root/bench/real_instances.py" packages $source > "$in" 2> "$work/real.txt"; then
      x=$(awk 'NR == 2 { print $1; exit }' "$in") size=$(peel_size "$in")
      log "  $(cat "$work/real.txt")"
      printf '%s\t%s\t%s\n' "$task" "$workload" "$(cat "$work/real.txt")" >> "$data/real_$task.tsv"
      bench_input "$in" file "${progs[@]}"
    else
      log "  no $workload on this machine: $(cat "$work/real.txt")"
    fi
  done
  # The bucket program's growth, beside the others as far as they go: a random
  # graph with m = 2n up to n = 4*10^6 (n = 2*10^6, m = 4*10^6 is the
  # comparison with the multiset program).
  workload="random, m = 2n"
  local large=(20000 60000 200000 600000 2000000 4000000)
  [ "$mode" = quick ] && large=(2000)
  for n in "${large[@]}"; do
    in=$work/in/p.txt
    gen peeling --seed 15 --shape random --size $n --m $((2 * n)) > "$in"
    x=$n size=$(peel_size "$in")
    bench_input "$in" file $(programs_of peeling "" peel_waves_set@600000 peel_waves_multiset@2000000 peel_waves_scan@$scan_max)
  done
  reach_peeling
}

run_tree_tour() {
  task=tree_tour
  local big=(1000 2000 5000 10000 20000 40000 100000 200000 500000) small=(1000 2000 5000 10000) s in shape mix pct limit
  [ "$mode" = quick ] && big=(1000) small=(1000)
  in=$work/in/t.txt
  for shape in path random; do
    for mix in attach mixed delete; do
      case $mix in attach) pct=0 ;; mixed) pct=30 ;; delete) pct=70 ;; esac
      workload="$shape, $mix"
      local sizes=("${big[@]}")
      [ $mix = attach ] || sizes=("${small[@]}")
      # The rebuild program is quadratic: on the attachment-only path it goes
      # on to about a minute per run (timed once), elsewhere to a few seconds.
      limit=10000
      [ "$workload" = "path, attach" ] && limit=40000
      for s in "${sizes[@]}"; do
        gen tree_tour --seed 21 --shape $shape --size $s --deletes $pct > "$in"
        x=$s size="n=$s q=$s ($(grep -c -- '^-' "$in" || true) deletions)"
        bench_input "$in" file $(programs_of tree_tour "" tree_tour_rebuild@$limit)
      done
    done
  done
  # Attachments with about 20 leaf deletions among them: each deletion costs
  # all three programs a full remeasure.
  workload="path, 20 deletions"
  local rare=(20000 500000)
  [ "$mode" = quick ] && rare=(1000)
  for s in "${rare[@]}"; do
    "$bin/bench_gen" tour path $s $s 20 3 > "$in"
    x=$s size="n=$s q=$s ($(grep -c -- '^-' "$in" || true) deletions)"
    bench_input "$in" file $(programs_of tree_tour "" tree_tour_rebuild@20000)
  done
  # A random tree with as many queries, 1 % of them leaf deletions: every
  # deletion costs the three programs a full remeasure, the timeline program
  # nothing extra. Up to n = q = 10^6 for the timeline program (beyond the
  # offline program's tables); the others end their series past 20 s.
  workload="random, 1% deletions"
  local one=(20000 60000 200000 600000 1000000)
  [ "$mode" = quick ] && one=(1000)
  for s in "${one[@]}"; do
    "$bin/bench_gen" tour random $s $s $((s / 100)) 4 > "$in"
    x=$s size="n=$s q=$s ($(grep -c -- '^-' "$in" || true) deletions)"
    bench_input "$in" file $(programs_of tree_tour "" tree_tour_rebuild@20000 tree_tour_incremental@200000 tree_tour_offline@200000)
  done
  # A path that grows at its end: every attachment lengthens the diameter, so
  # the rebuild and incremental programs remeasure after each one, O(q (n + q))
  # in all: quadratic.
  workload="path growing at its end"
  for s in "${big[@]}"; do
    grow_path $s $s > "$in"
    x=$s size="n=$s q=$s (no deletions)"
    bench_input "$in" file $(programs_of tree_tour "" tree_tour_rebuild@40000 tree_tour_incremental@40000)
  done
  # A real instance: the directory tree of /usr, with /etc attached to it and
  # then removed as rm -r removes it (see bench/real_instances.py).
  workload="/usr, /etc attached and removed"
  : > "$data/real_$task.tsv"
  if python3 "$root/bench/real_instances.py" tree /usr /etc > "$in" 2> "$work/real.txt"; then
    log "  $(cat "$work/real.txt")"
    printf '%s\t%s\t%s\n' "$task" "$workload" "$(cat "$work/real.txt")" >> "$data/real_$task.tsv"
    x=$(head -n 1 "$in")
    size="n=$x q=$(awk -v n=$x 'NR == n + 1 { print; exit }' "$in") ($(grep -c -- '^-' "$in" || true) deletions)"
    bench_input "$in" file $(programs_of tree_tour)
  else
    log "  no $workload on this machine: $(cat "$work/real.txt")"
  fi
  reach_tree_tour
}

# grow_path <n> <q>: the path 1 - 2 - ... - n, then q attachments, each to
# the vertex attached last (to n first).
grow_path() {
  awk -v n=$1 -v q=$2 'BEGIN {
    print n
    for (i = 1; i < n; ++i) print i, i + 1
    print q
    for (k = 0; k < q; ++k) print "+", n + k
  }'
}

# The reach table: per program and workload, the largest size answered within
# 10 s, doubling the size from 1000 until a run passes 10 s (one run each, cut
# off at 10.5 s), or the program's limit or the largest size tried is reached.
# Rows: task, workload, program, largest size within 10 s, its time, what
# ended the series, that input's size in bytes, the run's peak memory (KiB).
reach_limit=10
reach() {
  local workload=$1 top=$2 make=$3 entry prog limit s t0 t1 secs status
  shift 3
  local -A done_at=() last_ok=() last_s=() last_bytes=() last_kb=()
  local progs=("$@")
  for ((s = 1000; s <= top; s *= 2)); do
    [ "$mode" = quick ] && [ $s -gt 1000 ] && break
    local live=0
    for entry in "${progs[@]}"; do [ -z "${done_at[$entry]:-}" ] && live=1; done
    [ $live -eq 1 ] || break
    $make $s > "$work/in/r.txt"
    for entry in "${progs[@]}"; do
      [ -n "${done_at[$entry]:-}" ] && continue
      prog=${entry%@*}
      limit=${entry#*@}
      [ "$limit" = "$entry" ] && limit=""
      if [ -n "$limit" ] && [ $s -gt "$limit" ]; then done_at[$entry]="limit $limit"; continue; fi
      log "  reach: $prog on $workload $s"
      t0=$EPOCHREALTIME
      status=0
      /usr/bin/time -f %M -o "$work/time.txt" timeout $reach_limit.5 "$bin/$prog" < "$work/in/r.txt" > /dev/null \
        2> "$work/err.txt" || status=$?
      t1=$EPOCHREALTIME
      secs=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
      if [ $status -eq 124 ] || awk -v t="$secs" -v c=$reach_limit 'BEGIN { exit !(t > c) }'; then
        done_at[$entry]="$s took over $reach_limit s"
      elif [ $status -ne 0 ]; then
        fail "reach: $prog on $workload $s exited with status $status: $(head -c 300 "$work/err.txt")"
        done_at[$entry]="failed at $s"
      else
        last_ok[$entry]=$s
        last_s[$entry]=$secs
        last_bytes[$entry]=$(stat -c %s "$work/in/r.txt")
        last_kb[$entry]=$(tail -n 1 "$work/time.txt")
      fi
    done
  done
  for entry in "${progs[@]}"; do
    prog=${entry%@*}
    printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$task" "$workload" "$prog" "${last_ok[$entry]:-}" "${last_s[$entry]:-}" \
      "${done_at[$entry]:-largest size tried}" "${last_bytes[$entry]:-}" "${last_kb[$entry]:-}" >> "$data/reach_$task.tsv"
  done
}

# The large inputs: the companions and power_array_tracked, the programs
# without a table bound, at n = 10^6, 2*10^6, ..., 1.6*10^7: one run each
# under GNU time beside one run of the floor; a run over 60 s ends the
# program's series. Rows: task, workload, program, size, input bytes,
# seconds, floor seconds, peak memory (KiB), note.
large_limit=60
large() {
  local workload=$1 make=$2 s prog status secs flag
  shift 2
  local -A over=()
  local sizes=(1000000 2000000 4000000 8000000 16000000)
  [ "$mode" = quick ] && sizes=(1000)
  for s in "${sizes[@]}"; do
    $make $s > "$work/in/l.txt"
    local bytes floor_s=""
    bytes=$(stat -c %s "$work/in/l.txt")
    for prog in "$@"; do
      [ -z "${over[$prog]:-}" ] || continue
      flag=$(floor_flag "$prog")
      status=0
      probe "$bin/parse_only $task${flag:+ $flag}" "$work/in/l.txt" || status=$?
      [ $status -eq 0 ] || fail "parse_only $task on $workload $s exited with status $status"
      floor_s=$probe_s
      log "  large: $prog on $workload $s"
      status=0
      probe "timeout $((large_limit * 2)) $bin/$prog" "$work/in/l.txt" || status=$?
      local note=""
      if [ $status -ne 0 ]; then
        fail "large: $prog on $workload $s exited with status $status: $(head -c 300 "$work/err.txt")"
        note="failed: status $status" over[$prog]=1
      elif awk -v t="$probe_s" -v c=$large_limit 'BEGIN { exit !(t > c) }'; then
        note="over $large_limit s: the series ends" over[$prog]=1
      fi
      printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$task" "$workload" "$prog" "$s" "$bytes" "$probe_s" "$floor_s" \
        "$probe_kb" "$note" >> "$data/large_$task.tsv"
    done
  done
  rm -f "$work/in/l.txt"
}
large_power_array() { gen power_array --seed 32 --shape random --size $1 --queries $(($1 / 2)) --outside 0; }

reach_random_graph() { gen peeling --seed 16 --shape random --size $1 --m $((2 * $1)); }
reach_staircase() { "$bin/bench_gen" staircase $1 $((2 * $1)) 17; }
reach_random_tour() { "$bin/bench_gen" tour random $1 $1 $(($1 / 100)) 18; }
reach_path_tour() { "$bin/bench_gen" tour path $1 $1 20 19; }

reach_peeling() {
  : > "$data/reach_$task.tsv"
  local progs
  progs=$(programs_of peeling "" peel_waves_scan@$scan_max)
  reach "random, m = 2n" 8192000 reach_random_graph $progs
  reach "staircase, m = 2n" 8192000 reach_staircase $progs
  : > "$data/large_$task.tsv"
  large "random, m = 2n" reach_random_graph $(programs_of peeling companion)
}

reach_tree_tour() {
  : > "$data/reach_$task.tsv"
  # n = q: the offline program's tables hold n + q vertices.
  local progs
  progs=$(programs_of tree_tour "" tree_tour_offline@$((offline_max / 2)))
  reach "random, 1% deletions" 2048000 reach_random_tour $progs
  reach "path, 20 deletions" 2048000 reach_path_tour $progs
  : > "$data/large_$task.tsv"
  large "random, 1% deletions" reach_random_tour $(programs_of tree_tour companion)
  large "path, 20 deletions" reach_path_tour $(programs_of tree_tour companion)
}

run_power_array() {
  task=power_array
  local sizes=(1001 3000 10000 30000 $direct_max) n q in shape
  [ "$mode" = quick ] && sizes=(1001)
  in=$work/in/a.txt
  # random: elements all over 1..100000, so power and root queries are almost
  # always refused and the sums dominate; roots: common powers of small roots,
  # so queries are accepted and the direct program searches roots.
  for shape in random roots; do
    workload=$shape
    for n in "${sizes[@]}"; do
      q=$((2 * n))
      [ $n -eq $direct_max ] && q=200000
      gen power_array --seed 31 --shape $shape --size $n --queries $q --outside 0 > "$in"
      x=$n size="n=$n q=$q"
      bench_input "$in" "file pipe" $(programs_of power_array)
    done
  done
  : > "$data/large_$task.tsv"
  large random large_power_array power_array_tracked
}

run_hexagon() {
  task=hexagon
  local sizes=(200 2000 20000 200000) c in
  [ "$mode" = quick ] && sizes=(200)
  in=$work/in/h.txt
  workload=regular
  for c in "${sizes[@]}"; do
    gen hexagon --seed 41 --shape regular --size $c > "$in"
    x=$c size="$c cases"
    bench_input "$in" file $(programs_of hexagon)
  done
  # Four degenerate cases (one in eight of them without any centre) to one
  # regular case: one case in ten without a centre.
  workload="1 in 10 without a centre"
  for c in "${sizes[@]}"; do
    gen hexagon --seed 42 --shape degenerate --size $((c / 5 * 4)) > "$work/in/d.txt"
    gen hexagon --seed 43 --shape regular --size $((c / 5)) > "$work/in/r.txt"
    awk 'NR == FNR { if (FNR > 1) reg[++nr] = $0; next }
         FNR == 1 { print $1 + nr; next }
         { print; if ((FNR - 1) % 4 == 0 && k < nr) print reg[++k] }' "$work/in/r.txt" "$work/in/d.txt" > "$in"
    x=$c size="$c cases"
    bench_input "$in" file $(programs_of hexagon)
  done
}

# The reader's in-process micro-benchmark against std::cin >>.
run_reader() {
  local reps=5
  [ "$mode" = quick ] && reps=1
  "$bin/reader_bench" --benchmark_format=csv --benchmark_repetitions=$reps \
    --benchmark_report_aggregates_only=true 2>/dev/null |
    awk -F, '$1 ~ /_median"$/ || ($1 ~ /^"BM_/ && $1 !~ /_(mean|stddev|cv)"$/) {
      name = $1; gsub(/"|_median/, "", name); printf "%s\t%.2f\t%.0f\n", name, $3, $6 / 1e6 }' > "$data/reader.tsv"
}

# The targets (--targets DIR): each goal's ratio from one run, every program
# beside the parse-only floor of the same input and, for the programs with a
# speed goal, beside the program of the same name in DIR. Every time is warm:
# a first run of each command, which also records peak memory and the output,
# is not timed; then 3 timed runs, 2 when it took over 10 s, of each build in
# turns where the goal is against DIR; DIR's companions run once, for their
# memory and output. Then the cold figure: one run of each build after $idle s
# idle, the state in which this kind of virtual machine has handed the freed
# memory back to its host, so that first touch of it costs more. Inputs live
# in build/bench/targets/in, one at a time.
idle=12
t_row() { printf '%s\n' "$(IFS=$'\t'; echo "$*")" >> "$data/targets.tsv"; }

# t_cmd <bin dir> <program>: the command line (parse_only reads as the task).
t_cmd() {
  if [ "$2" = parse_only ]; then echo "$1/parse_only $task${floor_flag_:+ $floor_flag_}"; else echo "$1/$2"; fi
}

# t_time <bin dir> <program> <input> <output file>: sets t_s (median) and t_kb.
t_time() {
  local dir=$1 prog=$2 in=$3 keep=$4 status=0 runs=3
  local cmd
  cmd=$(t_cmd "$dir" "$prog")
  log "  targets: $dir/$prog on $workload"
  probe "$cmd" "$in" || status=$?
  t_s="" t_kb=$probe_kb
  if [ $status -ne 0 ]; then
    fail "$cmd on $workload exited with status $status: $(head -c 300 "$work/err.txt")"
    return 0
  fi
  mv "$out" "$keep"
  if [ "${runs_:-3}" -gt 0 ]; then
    awk -v t="$probe_s" 'BEGIN { exit !(t > 10) }' && runs=2
    rm -f "$work/h.csv"
    hyperfine --style none --shell sh --runs $runs --export-csv "$work/h.csv" "$cmd < $in > /dev/null" \
      > /dev/null 2>> "$work/hyperfine.log" || { fail "hyperfine could not time $cmd on $workload"; return 0; }
    t_s=$(awk -F, 'NR == 2 { printf "%.6f", $4 }' "$work/h.csv")
  else
    t_s=$probe_s
  fi
}

# t_run <command>: one run into /dev/null; prints its wall seconds.
t_run() {
  local t0 t1
  t0=$EPOCHREALTIME; $1 < "$in" > /dev/null; t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }'
}

# t_measure <program> <goal: old | once>: the program of this build beside
# its floor and beside the program of the same name in the older build. With
# "old" the two builds run in turns (this, older, this, older, ...), so that a
# change in the machine's load falls on both alike; with "once" the older
# build runs once, for its memory and output. Sets new_s new_kb floor_s old_s
# old_kb same, and the cold figures new_cold old_cold (old_cold with "old"
# only).
t_measure() {
  local prog=$1 goal=$2 rounds=3 r news=() olds=() new_cmd old_cmd
  floor_flag_=$(floor_flag "$prog")
  new_cmd=$(t_cmd "$bin" "$prog") old_cmd=$(t_cmd "$old_bin" "$prog")
  runs_=3 t_time "$bin" parse_only "$in" "$work/floor.txt"; floor_s=$t_s
  if [ "$goal" = old ]; then runs_=0; else runs_=3; fi
  t_time "$bin" "$prog" "$in" "$work/new.txt"; new_s=$t_s new_kb=$t_kb
  runs_=0 t_time "$old_bin" "$prog" "$in" "$work/old.txt"; old_s=$t_s old_kb=$t_kb old_timed=$goal
  if cmp -s "$work/new.txt" "$work/old.txt"; then same=identical; else same=differ; fail "$prog on $workload: output differs from $old_bin"; fi
  rm -f "$work/floor.txt" "$work/new.txt" "$work/old.txt"
  if [ "$goal" = old ] && [ -n "$new_s" ] && [ -n "$old_s" ]; then
    awk -v t="$new_s" 'BEGIN { exit !(t > 10) }' && rounds=2
    log "  targets: $prog, this build and $old_bin in turns, $rounds rounds"
    for ((r = 0; r < rounds; ++r)); do
      news+=("$(t_run "$new_cmd")")
      olds+=("$(t_run "$old_cmd")")
    done
    new_s=$(t_median "${news[@]}") old_s=$(t_median "${olds[@]}")
  fi
  old_cold=""
  log "  targets: $prog after $idle s idle"
  sleep $idle; new_cold=$(t_run "$new_cmd")
  if [ "$goal" = old ]; then sleep $idle; old_cold=$(t_run "$old_cmd"); fi
}

# The median of the arguments (the mean of the middle two for an even count).
t_median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.6f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# t_input <file>: the input's description for the table (its size in bytes).
t_bytes() { stat -c %s "$1"; }

# t_verdict <ratio> <at most | at least> <goal>
t_verdict() {
  awk -v r="$1" -v g="$3" -v how="$2" 'BEGIN { if (g == "") print ""; else if (r == "") print "not measured"; else print ((how == "at most" ? r <= g : r >= g) ? "met" : "missed") }'
}
t_ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b <= 0) print ""; else printf "%.2f", a / b }'; }

# t_record <target> <ratio> <how> <goal>: one row of the table.
t_record() {
  t_row "$1" "$workload" "$size" "$bytes" "$new_s" "$floor_s" "$(t_ratio "$new_s" "$floor_s")" "$old_s" "$2" "${3:+$3 $4}" \
    "$(t_verdict "$2" "$3" "$4")" "$new_kb" "$old_kb" "$same" "$old_timed" "$new_cold" "$old_cold"
}

# t_speed_and_peak <program> <speed goal> <peak goal>: the rows of a program
# measured against the older build: old ÷ this, and this build's peak memory
# over the older one's.
t_speed_and_peak() {
  t_measure "$1" old
  t_record "$1, old ÷ this" "$(t_ratio "$old_s" "$new_s")" "at least" "$2"
  [ -n "$3" ] && t_record "$1 peak memory, this ÷ old" "$(t_ratio "$new_kb" "$old_kb")" "at most" "$3"
  return 0
}

run_targets() {
  printf 'target\tworkload\tsize\tbytes\tthis_s\tfloor_s\tthis_floor\told_s\tratio\tgoal\tverdict\tthis_kb\told_kb\toutput\told_timed\tthis_cold_s\told_cold_s\n' > "$data/targets.tsv"
  printf 'command\tbash scripts/bench.sh --targets %s\ndate\t%s\nidle\t%s\n' "$old_bin" "$(date -u '+%Y-%m-%d %H:%M UTC')" $idle \
    > "$data/targets.run"
  in=$work/in/t.txt
  local big=16000000
  [ "$quick_targets" = 1 ] && big=16000
  task=tree_tour
  # The shared reader on the largest tree-tour input, whose vertex numbers
  # straddle 10^7; the timeline on it against the older build, on the random
  # tree and on the path.
  workload="random, 1% deletions" size="n=$big q=$big"
  "$bin/bench_gen" tour random $big $big $((big / 100)) 4 > "$in"
  bytes=$(t_bytes "$in")
  t_speed_and_peak parse_only 1.3 ""
  t_speed_and_peak tree_tour_timeline 1.4 0.99
  t_record "tree_tour_timeline × floor" "$(t_ratio "$new_s" "$floor_s")" "" ""
  workload="path, 1% deletions"
  "$bin/bench_gen" tour path $big $big $((big / 100)) 4 > "$in"
  bytes=$(t_bytes "$in")
  t_speed_and_peak tree_tour_timeline 1 1.1
  # The offline program on the deletion-heavy tree and the attachment-heavy
  # path: the reader must not make it slower.
  local mid=200000 path=500000
  [ "$quick_targets" = 1 ] && mid=2000 path=5000
  workload="random, 1% deletions" size="n=$mid q=$mid"
  "$bin/bench_gen" tour random $mid $mid $((mid / 100)) 4 > "$in"
  bytes=$(t_bytes "$in")
  t_speed_and_peak tree_tour_offline 0.97 1.1
  workload="path, 20 deletions" size="n=$path q=$path"
  "$bin/bench_gen" tour path $path $path 20 3 > "$in"
  bytes=$(t_bytes "$in")
  t_speed_and_peak tree_tour_offline 0.97 1.1
  rm -f "$in"
  # The bucket program: a random graph with m = 2n and a staircase with m = 2n.
  task=peeling
  workload="random+staircase" size="n=$big m=$((2 * big)) + staircase n=$big m=$((2 * big))"
  gen peeling --seed 13 --shape random --size $big --m $((2 * big)) > "$work/in/a.txt"
  "$bin/bench_gen" staircase $big $((2 * big)) 14 > "$work/in/b.txt"
  peel_join "$work/in/a.txt" "$work/in/b.txt" > "$in"
  rm -f "$work/in/a.txt" "$work/in/b.txt"
  bytes=$(t_bytes "$in")
  t_speed_and_peak peel_waves_bucket 1.25 1
  t_record "peel_waves_bucket × floor" "$(t_ratio "$new_s" "$floor_s")" "" ""
  rm -f "$in"
  # The tracked engine on 10^8 elements: the reader must not make it slower.
  task=power_array
  local n=100000000 q=1000000
  [ "$quick_targets" = 1 ] && n=100000 q=1000
  workload="random" size="n=$n q=$q"
  gen power_array --seed 31 --shape random --size $n --queries $q --outside 0 > "$in"
  bytes=$(t_bytes "$in")
  t_speed_and_peak power_array_tracked 0.97 1.1
  rm -rf "$work/in"
}

# The companions on 1, 2, 4 ... threads up to the cores (--threads): per
# input the one-thread parse floor (median of 3), then each thread count in
# turns, 3 rounds, the order of the counts flipped every other round (the
# first touch of memory freed a moment ago is cheaper on this kind of
# machine); a first run of each count records peak memory and the output,
# which must be the one-thread output byte for byte; then one cold run of
# each count after $idle s idle. Then the companions' reach within 10 s on
# every core.
th_counts() {
  local c=1 cores out=()
  cores=$(nproc)
  while [ $c -lt "$cores" ]; do out+=($c); c=$((c * 2)); done
  out+=("$cores")
  echo "${out[@]}"
}

run_threads() {
  local big=16000000 rounds=3 c r prog counts order floor ref
  [ "$quick_threads" = 1 ] && big=16000 rounds=1 idle=0
  read -r -a counts <<< "$(th_counts)"
  printf 'program\tworkload\tsize\tbytes\tthreads\twarm_s\tfloor_s\tcold_s\tpeak_kb\toutput\n' > "$data/threads.tsv"
  printf 'command\tbash scripts/bench.sh --threads\ndate\t%s\nidle\t%s\nrounds\t%s\n' "$(date -u '+%Y-%m-%d %H:%M UTC')" $idle $rounds \
    > "$data/threads.run"
  in=$work/in/t.txt
  local inputs=("tree_tour_timeline|tree_tour|random, 1% deletions|n=$big q=$big"
    "tree_tour_timeline|tree_tour|path, 1% deletions|n=$big q=$big"
    "peel_waves_bucket|peeling|random+staircase|n=$big m=$((2 * big)) + staircase n=$big m=$((2 * big))")
  local entry
  for entry in "${inputs[@]}"; do
    IFS='|' read -r prog task workload size <<< "$entry"
    case $workload in
      random,*) "$bin/bench_gen" tour random $big $big $((big / 100)) 4 > "$in" ;;
      path,*) "$bin/bench_gen" tour path $big $big $((big / 100)) 4 > "$in" ;;
      *)
        gen peeling --seed 13 --shape random --size $big --m $((2 * big)) > "$work/in/a.txt"
        "$bin/bench_gen" staircase $big $((2 * big)) 14 > "$work/in/b.txt"
        peel_join "$work/in/a.txt" "$work/in/b.txt" > "$in"
        rm -f "$work/in/a.txt" "$work/in/b.txt" ;;
    esac
    bytes=$(t_bytes "$in")
    log "  threads: parse_only $task on $workload"
    local floors=()
    for ((r = 0; r < 3; ++r)); do floors+=("$(t_run "$bin/parse_only $task")"); done
    floor=$(t_median "${floors[@]}")
    local -A warm=() kb=() same=() cold=()
    ref=$(PP_THREADS=1 "$bin/$prog" < "$in" | md5sum)
    for c in "${counts[@]}"; do
      log "  threads: $prog on $workload, $c threads, first run"
      probe "env PP_THREADS=$c $bin/$prog" "$in" || fail "$prog on $workload, $c threads, exited with status $?"
      kb[$c]=$probe_kb
      if [ "$(md5sum < "$out")" = "$ref" ]; then same[$c]=identical; else same[$c]=differ; fail "$prog on $workload: $c threads differ from one"; fi
    done
    for ((r = 0; r < rounds; ++r)); do
      order=("${counts[@]}")
      if [ $((r % 2)) = 1 ]; then order=(); for c in "${counts[@]}"; do order=("$c" "${order[@]}"); done; fi
      log "  threads: $prog on $workload, round $((r + 1)): ${order[*]}"
      for c in "${order[@]}"; do warm[$c]+=" $(t_run "env PP_THREADS=$c $bin/$prog")"; done
    done
    for c in "${counts[@]}"; do
      sleep $idle
      cold[$c]=$(t_run "env PP_THREADS=$c $bin/$prog")
      # shellcheck disable=SC2086
      printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$prog" "$workload" "$size" "$bytes" "$c" "$(t_median ${warm[$c]})" \
        "$floor" "${cold[$c]}" "${kb[$c]}" "${same[$c]}" >> "$data/threads.tsv"
    done
    unset warm kb same cold
  done
  rm -f "$in"
  # The reach within 10 s on every core, as the other programs' reach tables.
  task=threads
  : > "$data/reach_threads.tsv"
  [ "$quick_threads" = 1 ] && mode=quick
  # bench_gen holds the tree in memory: a path of 1.3*10^8 vertices is more
  # than a 24 GB machine gives it beside the rest.
  reach "random, 1% deletions" 100000000 reach_random_tour tree_tour_timeline
  reach "path, 1% deletions" 100000000 reach_path_one_tour tree_tour_timeline
  # pp-gen draws at most 10^8 edges; bench_gen holds a staircase in memory
  # (6.5*10^7 vertices do not fit beside the rest on a 24 GB machine).
  reach "random, m = 2n" 50000000 reach_random_graph peel_waves_bucket
  reach "staircase, m = 2n" 50000000 reach_staircase peel_waves_bucket
}
reach_path_one_tour() { "$bin/bench_gen" tour path $1 $1 $(($1 / 100)) 19; }

describe_machine() {
  {
    printf 'cpu\t%s\n' "$(lscpu | sed -n 's/^Model name: *//p' | head -n 1)"
    printf 'cpus\t%s\n' "$(nproc)"
    printf 'compiler\t%s\n' "$(c++ --version | head -n 1)"
    # The flags a program is built with, as the build gives them.
    printf 'flags\t%s\n' "$(grep -o '"command": "[^"]*peel_waves_bucket\.cpp\.o[^"]*"' build/release/compile_commands.json |
      head -n 1 | grep -o ' -[OfDs][^ ]*' | tr -d '\n' | sed 's/^ //')"
    printf 'kernel\t%s\n' "$(uname -sr)"
    printf 'date\t%s\n' "$(date -u '+%Y-%m-%d %H:%M UTC')"
    printf 'hyperfine\t%s\n' "$(hyperfine --version)"
  } > "$data/machine.tsv"
}

if [ "$mode" = threads ]; then
  data=$root/docs/plots
  if [ "$quick_threads" = 1 ]; then data=$work/plots && mkdir -p "$data" && describe_machine; fi
  start=$SECONDS
  run_threads
  log "threads took $((SECONDS - start)) s"
  bash "$root/bench/report.sh" "$data" "$( [ "$quick_threads" = 1 ] && echo "$work/benchmarks.md" || echo "$root/docs/benchmarks.md")" "$work/listing.tsv"
  [ $failures -eq 0 ] || { log "bench.sh: $failures run(s) failed"; exit 1; }
  exit 0
fi

header=$'task\tworkload\tsink\tx\tsize\tprogram\tmedian_s\tfloor_s\tratio\tpeak_kb\truns\tnote\tmean_s\tstddev_s\tmin_s\tmax_s\toutput_md5'
start=$SECONDS
if [ "$mode" = targets ]; then
  data=$root/docs/plots
  if [ "$quick_targets" = 1 ]; then data=$work/plots && mkdir -p "$data" && describe_machine; fi
  run_targets
  log "targets took $((SECONDS - start)) s"
  bash "$root/bench/report.sh" "$data" "$( [ "$quick_targets" = 1 ] && echo "$work/benchmarks.md" || echo "$root/docs/benchmarks.md")" "$work/listing.tsv"
  [ $failures -eq 0 ] || { log "bench.sh: $failures run(s) failed"; exit 1; }
  exit 0
fi
describe_machine
run_reader
for task in "${tasks[@]}"; do
  log "== $task"
  echo "$header" > "$data/$task.tsv"
  date -u '+%Y-%m-%d %H:%M UTC' > "$data/$task.date"
  if declare -F "run_$task" > /dev/null; then "run_$task"; else fail "no workloads for task $task"; fi
done
log "benchmark took $((SECONDS - start)) s"
printf 'duration\t%s\n' "$(IFS=' '; echo "${tasks[*]}") in $(((SECONDS - start + 30) / 60)) min" >> "$data/machine.tsv"

if [ "$mode" = quick ]; then
  bash "$root/bench/report.sh" "$data" "$work/benchmarks.md" "$work/listing.tsv"
else
  bash "$root/bench/report.sh" "$data" "$root/docs/benchmarks.md" "$work/listing.tsv"
fi
if [ $failures -ne 0 ]; then
  log "bench.sh: $failures run(s) failed"
  exit 1
fi
log "bench.sh: every run exited 0 with the expected number of answer lines"
