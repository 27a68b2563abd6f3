#!/usr/bin/env bash
# Writes the benchmark report and its plots from the rows scripts/bench.sh
# records: report.sh <data dir> <markdown file> <listing>. The data dir holds
# machine.tsv, reader.tsv and one <task>.tsv per task; the plots land in it as
# <task>.svg, linked from the report by a path relative to the report. The
# listing is what `pp-gen --list` prints (task, program, program or companion,
# flush or buffer): the tasks, their programs and their colours follow it.
set -euo pipefail

data=$(cd "$1" && pwd)
md=$2
mkdir -p "$(dirname "$md")"
md_dir=$(cd "$(dirname "$md")" && pwd)
rel=$(realpath --relative-to="$md_dir" "$data")
listing=$3
tasks=() count=0
declare -A task_programs prog_kind prog_output prog_index
while IFS=$'\t' read -r t p k o _; do
  [ -n "${task_programs[$t]+x}" ] || tasks+=("$t")
  task_programs[$t]+="${task_programs[$t]:+ }$p"
  prog_kind[$p]=$k prog_output[$p]=$o prog_index[$p]=$count
  count=$((count + 1))
done < "$listing"
# The programs that flush per answer, for the page: `a`, `b` and `c`.
flushing=$(awk -F'\t' '$4 == "flush" { n++; name[n] = "`" $2 "`" }
  END { for (i = 1; i <= n; ++i) printf "%s%s", name[i], (i == n ? "" : i == n - 1 ? " and " : ", ") }' "$listing")
# PLOT_FORMAT=png draws PNG files instead (for a quick look without an SVG viewer).
format=${PLOT_FORMAT:-svg}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

machine() { awk -F'\t' -v k="$1" '$1 == k { print $2 }' "$data/machine.tsv"; }
# When a task's rows were taken: its own run's date, else the page's.
task_date() { if [ -f "$data/$1.date" ]; then cat "$data/$1.date"; else machine date; fi; }

# Seconds as milliseconds or seconds, three significant digits.
fmt_awk='
function t(s) {
  if (s == "") return "—"
  if (s < 0.001) return sprintf("%.2f ms", s * 1000)
  if (s < 0.01) return sprintf("%.2f ms", s * 1000)
  if (s < 0.1) return sprintf("%.1f ms", s * 1000)
  if (s < 1) return sprintf("%.0f ms", s * 1000)
  if (s < 10) return sprintf("%.2f s", s)
  return sprintf("%.1f s", s)
}
function mem(kb) { return kb == "" ? "—" : sprintf("%.1f MiB", kb / 1024) }
function bytes(b) { return b == "" ? "—" : b < 1e6 ? sprintf("%.0f kB", b / 1e3) : sprintf("%.0f MB", b / 1e6) }
function ratio(a, b) { return a == "" || b == "" || b <= 0 ? "—" : sprintf("%.1f×", a / b) }
'

# The headline: per task, a workload every program of the task answers; each
# program's row at the largest size it was timed on there.
cat > "$tmp/headline.tsv" <<'EOF'
peeling	random+staircase
tree_tour	path, 20 deletions
power_array	random
hexagon	1 in 10 without a centre
EOF

# The companions' targets, every ratio from rows of the same run on the same
# input: (program, task, workload, x, what it is measured against, factor).
# "fastest" is the fastest of the listed programs ("programs": the task's
# programs that are not companions, from the listing); "peak" compares peak
# memory (target: no more); "slope" fits log time against log size over the
# program's rows of the workload from x on (target: at most the factor).
cat > "$tmp/companions.tsv" <<'EOF'
peel_waves_bucket	peeling	random+staircase	200000	fastest programs	4
peel_waves_bucket	peeling	random, m = 2n	2000000	fastest peel_waves_multiset	5
peel_waves_bucket	peeling	random, m = 2n	200000	slope	1.2
tree_tour_timeline	tree_tour	path, 20 deletions	500000	fastest tree_tour_incremental	5
tree_tour_timeline	tree_tour	random, 1% deletions	200000	fastest tree_tour_incremental	200
tree_tour_timeline	tree_tour	random, 1% deletions	200000	fastest tree_tour_offline	200
tree_tour_timeline	tree_tour	random, 1% deletions	200000	slope	1.3
tree_tour_timeline	tree_tour	path, 20 deletions	500000	peak tree_tour_offline	1
tree_tour_timeline	tree_tour	random, 1% deletions	200000	peak tree_tour_offline	1
EOF

companions() {
  echo "| Program | Workload | Size | Against | Program's median | Theirs | Ratio | Target |"
  echo "|---|---|---|---|---:|---:|---:|---|"
  local prog task workload x against factor
  while IFS=$'\t' read -r prog task workload x against factor; do
    [ -f "$data/$task.tsv" ] || continue
    awk -F'\t' -v prog="$prog" -v w="$workload" -v x="$x" -v against="$against" -v f="$factor" \
      -v progs="$(programs_of "$task" program)" "$fmt_awk"'
      NR == 1 || $2 != w || $3 != "file" { next }
      $6 == prog && $4 == x { mine = $7; size = $5; kb = $10 }
      $6 == prog && $4 + 0 >= x + 0 && $7 != "" { n++; lx = log($4); ly = log($7); sx += lx; sy += ly; sxx += lx * lx; sxy += lx * ly }
      { rows[$6, $4] = $7; kbs[$6, $4] = $10 }
      END {
        if (against == "fastest programs") against = "fastest " progs
        k = split(against, a, " ")
        if (a[1] == "slope") {
          if (n < 2) { printf "| `%s` | %s | from x = %s | growth | — | — | — | not measured |\n", prog, w, x; exit }
          slope = (n * sxy - sx * sy) / (n * sxx - sx * sx)
          printf "| `%s` | %s | %d sizes from %s | log-log slope of time against size | — | — | %.2f | at most %s: %s |\n",
            prog, w, n, size, slope, f, (slope <= f ? "met" : "missed")
          exit
        }
        if (a[1] == "peak") {
          other = kbs[a[2], x]
          if (kb == "" || other == "") { printf "| `%s` | %s | %s | `%s` peak memory | — | — | — | not measured |\n", prog, w, size, a[2]; exit }
          printf "| `%s` | %s | %s | `%s` peak memory | %s | %s | %.2f× | no more: %s |\n", prog, w, size, a[2],
            mem(kb), mem(other), kb / other, (kb <= other ? "met" : "missed")
          exit
        }
        best = ""; who = ""
        for (i = 2; i <= k; ++i) if (rows[a[i], x] != "" && (best == "" || rows[a[i], x] < best)) { best = rows[a[i], x]; who = a[i] }
        if (mine == "" || best == "") { printf "| `%s` | %s | %s | %s | — | — | — | not measured |\n", prog, w, size, against; exit }
        label = k > 2 ? "fastest of " (k - 1) ": `" who "`" : "`" who "`"
        printf "| `%s` | %s | %s | %s | %s | %s | %.1f× | %s× faster: %s |\n", prog, w, size, label, t(mine), t(best),
          best / mine, f, (best / mine >= f ? "met" : "missed")
      }' "$data/$task.tsv"
  done < "$tmp/companions.tsv"
}

# The targets' rows from bench.sh --targets: each ratio with both of its
# sides from that one run.
targets_table() {
  echo "| Target | Workload | Input | This build, warm (cold) | Its floor | × floor | Older build, warm (cold) | Ratio | Goal | Verdict | Peak memory, this / older | Output |"
  echo "|---|---|---|---:|---:|---:|---:|---:|---|---|---:|---|"
  awk -F'\t' "$fmt_awk"'
    # A warm time, and the cold one beside it where it differs by a tenth or more.
    function wc(w, c) { return t(w) (c != "" && w > 0 && (c / w > 1.1 || c / w < 0.9) ? " (" t(c) ")" : "") }
    NR > 1 {
      mb = $4 < 1e7 ? sprintf("%.1f MB", $4 / 1e6) : sprintf("%.0f MB", $4 / 1e6)
      old = $8 == "" ? "—" : wc($8, $17) ($15 == "once" ? " (one run)" : "")
      grow = $12 != "" && $13 != "" ? sprintf(" (%+.0f %%)", ($12 / $13 - 1) * 100) : ""
      printf "| %s | %s | %s, %s | %s | %s | %s | %s | %s | %s | %s | %s / %s%s | %s |\n", $1, $2, $3, mb, wc($5, $16), t($6),
        ($7 == "" ? "—" : $7 "×"), old, ($9 == "" ? "—" : $9 "×"), ($10 == "" ? "—" : $10 "×"), ($11 == "" ? "—" : $11),
        mem($12), mem($13), grow, ($14 == "identical" ? "identical" : "**differs**")
    }' "$data/targets.tsv"
}

# The companions on 1, 2, 4 ... threads (bench.sh --threads): each count's
# warm median and cold run against the one-thread parse floor and against one
# thread, with the goals: on 2 threads at least 1.3x one thread's speed, on 4
# at least 1.8x; on one, the timeline on the random tree at most 9x the floor
# and the bucket program at most 4x.
threads_table() {
  local f=$data/threads.tsv
  [ -s "$f" ] || return 0
  echo "| Program | Workload | Input | Threads | Warm | × floor | Speed-up over 1 thread | Cold | Peak memory | Output | Goal |"
  echo "|---|---|---:|---:|---:|---:|---:|---:|---:|---|---|"
  awk -F'\t' "$fmt_awk"'
    NR == 1 { next }
    { key = $1 "|" $2; if ($5 == 1) one[key] = $6; row[NR] = $0 }
    END {
      for (i = 2; i <= NR; ++i) {
        split(row[i], c, "\t"); key = c[1] "|" c[2]
        up = one[key] > 0 && c[6] > 0 ? one[key] / c[6] : ""
        x = c[7] > 0 ? c[6] / c[7] : ""
        goal = "—"
        if (c[5] == 2) goal = sprintf("at least 1.3×: %s", up >= 1.3 ? "met" : "missed")
        else if (c[5] == 4) goal = sprintf("at least 1.8×: %s", up >= 1.8 ? "met" : "missed")
        else if (c[5] == 1 && c[1] == "tree_tour_timeline" && c[2] ~ /^random/) goal = sprintf("at most 9× floor: %s", x <= 9 ? "met" : "missed")
        else if (c[5] == 1 && c[1] == "peel_waves_bucket") goal = sprintf("at most 4× floor: %s", x <= 4 ? "met" : "missed")
        printf "| `%s` | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", c[1], c[2], bytes(c[4]), c[5], t(c[6]),
          (x == "" ? "—" : sprintf("%.1f×", x)), (up == "" ? "—" : sprintf("%.2f×", up)), t(c[8]), mem(c[9]),
          (c[10] == "identical" ? "identical" : "**differs**"), goal
      }
    }' "$f"
}

# The reach table of reach_TASK.tsv, under INTRO (default: the per-task one).
reach_table() {
  local f=$data/reach_$1.tsv
  [ -s "$f" ] || return 0
  local intro="Reach: per program and workload, the largest size answered within 10 s (sizes doubling from 1000, one run each, cut off at 10.5 s), bounded by the program's limit and by the largest size tried."
  echo
  echo "${2:-$intro}"
  echo
  echo "| Program | Workload | Largest size within 10 s | Its input | Its time | Peak memory | The series ended by |"
  echo "|---|---|---:|---:|---:|---:|---|"
  awk -F'\t' "$fmt_awk"'{ printf "| `%s` | %s | %s | %s | %s | %s | %s |\n", $3, $2, ($4 == "" ? "none" : $4), bytes($7),
    ($5 == "" ? "—" : t($5)), mem($8), $6 }' "$f"
}

# The large inputs: every size a companion (and power_array_tracked) was run on.
large_table() {
  local f=$data/large_$1.tsv
  [ -s "$f" ] || return 0
  echo
  echo "Large inputs: the programs without a table bound from n = 10^6 to 1.6·10^7, doubling (one run each, under GNU time, beside one run of the floor; a run over 60 s ends the series)."
  echo
  echo "| Program | Workload | n | Input | Time | Floor | × floor | Peak memory | Note |"
  echo "|---|---|---:|---:|---:|---:|---:|---:|---|"
  awk -F'\t' "$fmt_awk"'{ printf "| `%s` | %s | %s | %s | %s | %s | %s | %s | %s |\n", $3, $2, $4, bytes($5), t($6), t($7),
    ratio($6, $7), mem($8), $9 }' "$f"
}

# The real instances: each program's time and whether its answers match the
# other programs' on the same input (by the digest of its output).
real_table() {
  local f=$data/real_$1.tsv
  [ -s "$f" ] || return 0
  echo
  echo "Real instances, built at run time from this machine (\`bench/real_instances.py\`; how, in its header):"
  echo
  echo "| Instance | Size | Program | Time | × floor | Peak memory | Answers |"
  echo "|---|---|---|---:|---:|---:|---|"
  awk -F'\t' "$fmt_awk"'
    FNR == NR { real[$2] = 1; order[++nr] = $2; next }
    FNR == 1 || !($2 in real) || $6 ~ /^floor/ { next }
    {
      k = ++np[$2]; who[$2, k] = $6; digest[$2, k] = $17
      line[$2, k] = sprintf("| %s | %s | `%s` | %s | %s | %s |", $2, $5, $6, t($7), ratio($7, $8), mem($10))
    }
    END {
      for (r = 1; r <= nr; ++r) {
        w = order[r]
        for (k = 1; k <= np[w]; ++k) {
          same = ""; all = 1
          for (j = 1; j <= np[w]; ++j) if (j != k) {
            if (digest[w, j] == digest[w, k] && digest[w, k] != "") same = same (same == "" ? "" : ", ") "`" who[w, j] "`"
            else all = 0
          }
          print line[w, k], (all ? "the same as every other program" : same == "" ? "its own" : "the same as " same), "|"
        }
      }
    }' "$f" "$data/$1.tsv"
}

headline() {
  echo "| Program | Workload | Median | × floor | Peak memory |"
  echo "|---|---|---:|---:|---:|"
  local task workload prog
  while IFS=$'\t' read -r task workload; do
    [ -f "$data/$task.tsv" ] || continue
    for prog in ${task_programs[$task]}; do
      awk -F'\t' -v prog="$prog" -v w="$workload" "$fmt_awk"'
        $6 == prog && $2 == w && $3 == "file" && $7 != "" && (best == "" || $4 + 0 > best + 0) {
          best = $4; line = sprintf("| `%s` | %s: %s | %s | %s | %s |", prog, w, $5, t($7), ratio($7, $8), mem($10))
        }
        END { print (best == "" ? sprintf("| `%s` | %s (no row) | — | — | — |", prog, w) : line) }' "$data/$task.tsv"
    done
  done < "$tmp/headline.tsv"
}

# programs_of <task> [program | companion]: the task's programs of that kind
# in the listing's order.
programs_of() {
  local p out=()
  for p in ${task_programs[$1]}; do
    if [ -z "${2:-}" ] || [ "${prog_kind[$p]}" = "$2" ]; then out+=("$p"); fi
  done
  echo "${out[@]}"
}

task_table() {
  local f=$data/$1.tsv
  echo "| Program | Workload | Size | Output | Median | Mean ± σ | Min | Max | Floor | × floor | Peak memory | Runs |"
  echo "|---|---|---|---|---:|---:|---:|---:|---:|---:|---:|---:|"
  awk -F'\t' "$fmt_awk"'
    NR > 1 && $6 !~ /^floor/ {
      note = $12 == "" ? "" : " (" $12 ")"
      spread = $13 == "" ? "—" : t($13) " ± " t($14)
      printf "| `%s` | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s%s |\n", $6, $2, $5, $3, t($7), spread,
        t($15), t($16), t($8), ratio($7, $8), mem($10), $11, note
    }' "$f"
}

# One SVG per task: a panel per workload and output, one curve per program and
# one per parse-only floor, time against size on log-log axes.
plot_task() {
  local task=$1 f=$data/$1.tsv
  awk -F'\t' -v dir="$tmp" -v task="$task" '
    NR == 1 { next }
    $7 == "" || $7 <= 0 { next }
    {
      panel = $2 ($3 == "pipe" ? ", to a pipe" : "")
      if (!(panel in pid)) { pid[panel] = ++np; pname[np] = panel; nc[np] = 0 }
      p = pid[panel]
      if (!((p, $4) in seen)) { seen[p, $4] = 1; nx[p]++ }
      key = p SUBSEP $6
      if (!(key in cid)) { cid[key] = ++nc[p]; cname[p, nc[p]] = $6 }
      file = dir "/" task "_" p "_" cid[key] ".dat"
      print $4, $7 >> file
      close(file)
    }
    END {
      out = dir "/" task ".panels"
      # A workload of one size has no curve: its figures are in the table only.
      for (p = 1; p <= np; ++p) {
        if (nx[p] < 2) continue
        line = p "\t" pname[p]
        for (c = 1; c <= nc[p]; ++c) line = line "\t" cname[p, c]
        print line > out
      }
    }' "$f"
  [ -f "$tmp/$task.panels" ] || return 0
  local panels cols rows
  panels=$(wc -l < "$tmp/$task.panels")
  cols=$((panels < 2 ? 1 : 2))
  [ "$panels" -gt 4 ] && cols=3
  [ "$panels" -gt 6 ] && cols=4
  rows=$(((panels + cols - 1) / cols))
  local xlabel
  case $task in
    peeling) xlabel="vertices n" ;;
    tree_tour) xlabel="initial vertices n (= queries)" ;;
    power_array) xlabel="elements n (queries about 2n)" ;;
    hexagon) xlabel="cases" ;;
  esac
  {
    if [ "$format" = png ]; then
      echo "set terminal pngcairo size $((cols * 460)),$((rows * 400)) font 'sans,9' background '#ffffff'"
    else
      echo "set terminal svg size $((cols * 460)),$((rows * 400)) dynamic font 'sans,11' background '#ffffff'"
    fi
    echo "set output '$data/$task.$format'"
    echo "set logscale xy"
    echo "set format x '%.0s%c'"
    echo "set format y '%g'"
    echo "set xlabel '$xlabel'"
    echo "set ylabel 'median wall time (s)'"
    echo "set key below horizontal maxcols 2 font ',9' width 2"
    echo "set grid xtics ytics mxtics mytics lc rgb '#dddddd'"
    echo "set multiplot layout $rows,$cols title '${task//_/\\_}: time against size ($(machine cpu), $(task_date "$task"))'"
    local p line
    while IFS= read -r line; do
      p=${line%%$'\t'*}
      line=${line#*$'\t'}
      local title=${line%%$'\t'*} rest=${line#*$'\t'} c=0 plot="" floors="" name style
      echo "set title '$title' font ',11'"
      IFS=$'\t' read -r -a names <<< "$rest"
      for name in "${names[@]}"; do
        c=$((c + 1))
        case $name in
          floor) style="lw 2 dt 3 lc rgb '#888888' pt 0" ;;
          "floor --flush") style="lw 2 dt 3 lc rgb '#222222' pt 0" ;;
          *) style=$(prog_style "$name") ;;
        esac
        local label=$name
        [ "$name" = floor ] && label="parse-only floor"
        [ "$name" = "floor --flush" ] && label="parse-only floor, flushing"
        local curve="'$tmp/${task}_${p}_${c}.dat' using 1:2 with linespoints $style title '${label//_/\\_}'"
        # The programs first, the floors after them in the key.
        if [ "$label" = "$name" ]; then plot+="${plot:+, }$curve"; else floors+="${floors:+, }$curve"; fi
      done
      echo "plot $plot${floors:+, }$floors"
    done < "$tmp/$task.panels"
    echo "unset multiplot"
  } > "$tmp/$task.gp"
  gnuplot "$tmp/$task.gp" 2> "$tmp/$task.log" || { cat "$tmp/$task.log" >&2; return 1; }
}

# One colour per program, by its place in the listing, the same in every plot;
# companions are drawn dashed with open points, the floors grey without points.
palette=('#1f77b4' '#ff7f0e' '#2ca02c' '#d62728' '#9467bd' '#8c564b' '#bcbd22' '#17becf'
  '#e377c2' '#000080' '#b8860b' '#006400')
prog_style() {
  local i=${prog_index[$1]:-0}
  local colour="lc rgb '${palette[$((i % ${#palette[@]}))]}'"
  if [ "${prog_kind[$1]:-}" = companion ]; then
    echo "lw 2 dt (8,4) pt 6 ps 0.8 $colour"
  else
    echo "lw 2 pt 7 ps 0.6 $colour"
  fi
}

for task in "${tasks[@]}"; do
  [ -f "$data/$task.tsv" ] && plot_task "$task"
done

{
  cat <<EOF
# Benchmarks

Generated by \`bash scripts/bench.sh\` (the full run; \`--quick\` checks every
program once and writes nothing here, \`--task T\` reruns one task, \`--targets DIR\`
measures the Targets section against an older build's bin dir, \`--report\` rebuilds
this page and the plots from the recorded rows in \`docs/plots/*.tsv\`). Taken $(machine date) on a
**shared 2-core machine** (the team's share of the CPUs below): other engineers' builds,
tests and at times a fuzzing campaign run beside the benchmark, so single figures can be
off by tens of per cent; the growth with size and the distance to the floor are
the robust part.

Each figure is hyperfine's median wall time: 10 runs after 3 warm-up runs for
programs under 0.3 s, 5 runs after one warm-up under 1 s, 3 runs above (a first
untimed run, which also checks the output and records peak memory, has filled
the page cache); a run over 20 s is timed once and ends its series. Standard input is a file; standard output is a file (or a pipe,
\`| cat > /dev/null\`, where marked). Peak memory is GNU time's maximum resident
set size. The floor is \`parse_only\` on the same input: it reads the same tokens
with the shared reader and writes as many answer lines, with a flush after each
for the programs that flush per answer ($flushing). "× floor" is the median
over the floor measured in the same run.

## Headline

Each program on one workload of its task, at the largest size it was timed
on there, beside the parse-only floor of the same input from the same run.

EOF
  headline
  cat <<EOF

## Which program to pick

EOF
  for task in "${tasks[@]}"; do
    case $task in
      peeling) echo "- Degree peeling: \`peel_waves_bucket\` for speed, memory and size (the fastest on every workload here, the only one in the large-input table); \`peel_waves_scan\` to answer one test case at a time through a pipe, up to its 200200-vertex table; \`peel_waves_multiset\` among the three for large n (as far as memory allows); \`peel_waves_set\` only where a repeated edge should lower its other end once." ;;
      tree_tour) echo "- Tree tour: \`tree_tour_timeline\` on every workload (the fastest everywhere, deletions cost it nothing extra, no vertex table); among the three, \`tree_tour_offline\` within its vertex tables, on long runs of attachments such as a path growing at its end, where the other two remeasure after each (quadratic), and on many deletions, whose searches now cover only the part they measure; \`tree_tour_incremental\` on attachments that seldom lengthen the diameter, such as random trees, answering as it reads; \`tree_tour_rebuild\` as the plain reference, with the least memory of the three." ;;
      power_array) echo "- Power array: \`power_array_tracked\` on every workload (the faster by far, no bound on n, each answer written as its query is read); \`power_array_direct\` only for its small fixed memory on arrays within its table." ;;
      hexagon) echo "- Hexagon: \`hexagon_window_scan\` for speed (the faster on both workloads, at most 10000 points a case); \`hexagon_box_scan\` where a centre may lie far from the centroid (hexagons wider than 99), as it tries the whole box." ;;
      *) echo "- ${task}: no note yet." ;;
    esac
  done
  cat <<EOF

## Companions

\`peel_waves_bucket\` and \`tree_tour_timeline\` against the programs of their
tasks, every figure of a row measured in the same run on the same input (a
figure over 20 s is one timed run). The slopes fit the logarithm of the median
against the logarithm of the size over the workload's largest sizes; for the
peeling rows the size is n with m = 2n, so n + m = 3n has the same slope.
"Close to 1" is taken as at most 1.2 for the linear bucket queue, "near-linear"
as at most 1.3 for the O((n + q) log(n + q)) timeline.

EOF
  companions
  if [ -f "$data/targets.tsv" ]; then
    cat <<EOF

## Targets

Measured by \`$(awk -F'\t' '$1 == "command" { print $2 }' "$data/targets.run")\` on
$(awk -F'\t' '$1 == "date" { print $2 }' "$data/targets.run"), every figure of a row from that one run: this build's
program, the parse-only floor of the same input (flushing for the programs that flush per
answer) and, for the goals against an older build, the program of the same name from that
build's bin dir, on the same input. Every time is warm: the first run of each command,
which records peak memory and the output, is not timed; a time is then the median of 3
runs (2 over 10 s), the two builds in turns ("Output" compares their outputs byte for
byte). The cold figure in brackets, where it differs by a tenth or more, is one run
after $(awk -F'\t' '$1 == "idle" { print $2 }' "$data/targets.run") s idle: this kind of virtual machine hands freed memory back to its
host, so the first touch of memory after a few idle seconds costs more, and a program that
fills a gigabyte of fresh tables pays it in full.
Expect the warm figure when runs follow each other, the cold one for a run after a pause.

EOF
    targets_table
    # Why a goal was missed: read off a profile by hand, so kept beside the rows.
    if [ -f "$data/targets_notes.md" ]; then
      echo
      cat "$data/targets_notes.md"
    fi
    # The shared reader's own figures, by the engineer who changed it.
    if [ -f "$data/reader_notes.md" ]; then
      echo
      cat "$data/reader_notes.md"
    fi
  fi
  if [ -f "$data/threads.tsv" ]; then
    cat <<EOF

## Threads

Measured by \`$(awk -F'\t' '$1 == "command" { print $2 }' "$data/threads.run")\` on
$(awk -F'\t' '$1 == "date" { print $2 }' "$data/threads.run"), every figure from that one run: the two
companions at 1.6·10^7 with \`PP_THREADS\` at 1, 2, 4 … up to the CPUs of the
affinity mask, beside the parse-only floor of the same input on one thread
(median of 3). Each count's first run records peak memory and the output,
compared byte for byte with the one-thread output; the warm time is then the
median of $(awk -F'\t' '$1 == "rounds" { print $2 }' "$data/threads.run") runs, the counts in turns, their order flipped every other round;
the cold time is one run after $(awk -F'\t' '$1 == "idle" { print $2 }' "$data/threads.run") s idle.

EOF
    threads_table
    reach_table threads "Reach on every core (no \`PP_THREADS\`): the largest size answered within 10 s, sizes doubling from 1000, one run each."
    if [ -f "$data/threads_notes.md" ]; then
      echo
      cat "$data/threads_notes.md"
    fi
  fi
  cat <<EOF

## Machine

| | |
|---|---|
| CPU | $(machine cpu) ($(machine cpus) CPUs visible, 2 cores shared by the team) |
| Compiler | $(machine compiler), \`$(machine flags)\` |
| Kernel | $(machine kernel) |
| Timing | $(machine hyperfine), GNU time |
| Run | started $(machine date), $(machine duration) |

## The shared reader against \`std::cin >>\`

\`reader_bench\` (Google Benchmark, in-process): 2^21 integer tokens of mixed
widths and signs from a file on standard input, median of the repetitions.

| Reader | Time | Throughput |
|---|---:|---:|
EOF
  awk -F'\t' '{ name = $1 == "BM_shared_reader" ? "`io::read_i32`" : ($1 == "BM_cin" ? "`std::cin >> int` (unsynchronised)" : $1)
                printf "| %s | %.1f ms | %d MB/s |\n", name, $2, $3; t[$1] = $2 }
              END { if (t["BM_shared_reader"] > 0) printf "\nThe shared reader is %.1f× as fast as `std::cin >>`.\n", t["BM_cin"] / t["BM_shared_reader"] }' \
    "$data/reader.tsv" 2> /dev/null || true
  for task in "${tasks[@]}"; do
    [ -f "$data/$task.tsv" ] || continue
    case $task in
      peeling) title="Degree peeling"
        text="random: a simple graph with m = 5n. staircase: k hubs, hub s joined to s leaves taken in turn from a shared pool of n − k vertices, k(k + 1)/2 = m = 5n (bench_gen), one wave per hub. stars: disjoint stars of 1, 2, 3, … leaves (m about n), one wave per star. random+staircase: two test cases, a random graph with m = 2n and a staircase with m = 2n (894 waves at n = 200000). random, m = 2n: a random simple graph up to n = 4·10^6, for the growth of \`peel_waves_bucket\`; the other programs go as far as 600000 (set), 2·10^6 (multiset) and 200000 (scan, its limit). packages (status), packages (lists): the package dependency graphs of this machine, installed and offered by its package lists (one vertex per package, an edge per dependency, each alternative an edge, repeats kept), read at run time. random, m = 2n also runs the companion to n = 1.6·10^7 in the large-input table." ;;
      tree_tour) title="Tree tour"
        text="n initial vertices (a path, or a random recursive tree under a random numbering), then n queries in the common ground of the three programs: attach only no deletion, mixed 30 % and delete 70 % deletions of leaves; path, 20 deletions: attachments with about 20 leaf deletions among them (bench_gen). Every deletion costs each program a full remeasure, so the mixed and deletion-heavy series stop at 10000. The rebuild program is quadratic in any case: it stops at 10000, except on the attachment-only path, where it goes on to 40000 (about a minute, timed once). random, 1% deletions: a random recursive tree (random numbering) with n queries, 1 % of them leaf deletions (bench_gen), up to n = q = 10^6 for \`tree_tour_timeline\`; the incremental and offline programs stop at 200000 (over a minute each, timed once), the rebuild program at 20000. path growing at its end: the path 1 … n, then n attachments each to the vertex attached last, so every attachment lengthens the diameter: the rebuild and incremental programs remeasure after each, O(q (n + q)) in all, quadratic (they stop at 40000). /usr, /etc attached and removed: the directory tree of /usr as the initial tree, the tree of /etc attached below its root one entry at a time, then removed in the order rm -r takes it (depth first, entries in name order, a directory right after its last entry), read at run time." ;;
      power_array) title="Power array"
        text="random: elements all over 1 … 100000, so power and root queries are almost always refused and the sums dominate. roots: common powers of small roots, so power and root queries are often accepted and the direct program runs its root searches. A third of the queries are sums. Output to a file and to a pipe. The large-input table runs the tracked program on random arrays of 10^6 to 1.6·10^7 elements with n / 2 queries." ;;
      hexagon) title="Hexagon"
        text="regular: near-regular hexagons of circumradius up to 480 (half of them 12 or less), centre found early. 1 in 10 without a centre: four degenerate cases (one in eight with no centre anywhere, so the search runs to its end) to one regular case." ;;
      *) title=$task text="" ;;
    esac
    echo
    echo "## $title"
    echo
    echo "Measured $(task_date "$task")."
    echo
    echo "$text"
    echo
    echo "![$task: time against size]($rel/$task.$format)"
    echo
    task_table "$task"
    real_table "$task"
    reach_table "$task"
    large_table "$task"
  done
} > "$md"
