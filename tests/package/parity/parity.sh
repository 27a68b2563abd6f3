#!/usr/bin/env bash
# The catalogue of verdicts.txt judged three ways on the tests of tests.txt:
# by pp-invocations and pp-side_by_side, by problemtools' verifyproblem on a legacy package and by
# BAPCtools' bt run on a 2025-09 package (both made by pp-package, the catalogue
# copied into submissions/), under the same time and memory limits. Prints the
# table of verdicts (also written to OUT/verdicts.txt) and fails on any verdict
# other than the table's, or on a table whose row breaks its own rule.
# Usage: parity.sh BIN CHECKERS PARITY OUT [SOURCES]
# BIN holds pp-package and pp-invocations; CHECKERS the checkers' setup.sh;
# PARITY this folder; SOURCES (default: the build's package/peeling) the
# package's validator.cpp and accepted/. Exit 77 (skipped) without them.
set -uo pipefail
bin_dir=$1 checkers=$2 here=$(cd "$3" && pwd) out=$4
sources=${5:-$bin_dir/../package/peeling}
if [ ! -f "$checkers/setup.sh" ]; then
  echo "skipped: no package checkers at $checkers"
  exit 77
fi
if [ ! -f "$sources/validator.cpp" ]; then
  echo "skipped: the build made no package sources for peeling in $sources"
  exit 77
fi
judges=$(bash "$checkers/setup.sh" | tail -n 1) || { echo "the checkers' setup.sh failed"; exit 1; }
start=$SECONDS

# Our verdict words, as the judges word them. The judges limit address space,
# so memory that runs out is a run-time error there; verifyproblem says OLE for
# output over the limit.
judge_word() {
  case $1 in
    ok*) echo AC ;;
    "wrong answer"*) echo WA ;;
    "time limit"* | timeout*) echo TLE ;;
    "runtime error"* | "memory limit"*) echo RTE ;;
    "output limit"*) echo OLE ;;
    *) echo "?($1)" ;;
  esac
}
# The folder a submission is filed in, by the verdict of the format's rule (an
# output over the limit with the run-time errors: legacy has no folder for it).
folder_of() {
  case $1 in
    AC) echo accepted ;; WA) echo wrong_answer ;; TLE) echo time_limit_exceeded ;; *) echo run_time_error ;;
  esac
}

rows=()
declare -A source expect_ours expect_vp expect_bt rule note
while read -r row src ours vp bt how text; do
  [[ -z $row || $row == \#* ]] && continue
  rows+=("$row")
  source[$row]=$src expect_ours[$row]=$ours expect_vp[$row]=$vp expect_bt[$row]=$bt rule[$row]=$how note[$row]=$text
done <"$here/verdicts.txt"

# The table's own rule: the verdict the format's documentation asks for, and
# whether ours is to be it.
failed=0
documented() {
  local row=$1
  case ${rule[$row]%%,*} in
    agree) [ "${expect_vp[$row]}" = "${expect_bt[$row]}" ] && echo "${expect_vp[$row]}" ;;
    vp-wrong) [ "${expect_vp[$row]}" != "${expect_bt[$row]}" ] && echo "${expect_bt[$row]}" ;;
    bt-wrong) [ "${expect_vp[$row]}" != "${expect_bt[$row]}" ] && echo "${expect_vp[$row]}" ;;
  esac
}
for row in "${rows[@]}"; do
  rule_verdict=$(documented "$row")
  if [ -z "$rule_verdict" ]; then
    echo "FAIL: verdicts.txt row $row: its rule '${rule[$row]}' does not fit vp ${expect_vp[$row]}, bt ${expect_bt[$row]}"
    failed=1
  elif [[ ${rule[$row]} == *,ours-differs ]]; then
    [ "${expect_ours[$row]}" != "$rule_verdict" ] || { echo "FAIL: verdicts.txt row $row: ours is $rule_verdict, the rule's, but the row says ours-differs"; failed=1; }
  elif [ "${expect_ours[$row]}" != "$rule_verdict" ]; then
    echo "FAIL: verdicts.txt row $row: ours ${expect_ours[$row]} where the rule asks $rule_verdict"
    failed=1
  fi
done

# Each submission is one file, as a judge compiles it: peel.hpp (peel.py)
# pasted in place of the line that includes (imports) it. Ours run the same
# file, built with bt's command, as many at a time as there are cores.
rm -rf "$out" && mkdir -p "$out/src" "$out/bin"
declare -A column
for row in "${rows[@]}"; do
  src=${source[$row]}
  sed -e "/^#include \"peel.hpp\"/{r $here/peel.hpp" -e 'd}' -e "/^from peel import /{r $here/peel.py" -e 'd}' \
    "$here/$src" >"$out/src/$src"
  case $src in
    *.cpp) column[$row]=${src%.cpp} ;;
    *) column[$row]=$src && cp "$out/src/$src" "$out/bin/$src" && chmod +x "$out/bin/$src" ;;
  esac
done
(cd "$out/src" && ls *.cpp | sed 's/[.]cpp$//' |
  xargs -P "$(nproc)" -I{} g++ -g -O2 -std=gnu++23 -Wall -Wfatal-errors -o ../bin/{} {}.cpp) >"$out/build.log" 2>&1
for row in "${rows[@]}"; do
  [ -x "$out/bin/${column[$row]}" ] || { echo "FAIL: $row (${source[$row]}) did not build:"; cat "$out/build.log"; exit 1; }
done

for format in legacy 2025-09; do
  mkdir -p "$out/$format"
  if ! "$bin_dir/pp-package" peeling "$out/$format/peeling" --format "$format" --tests "$here/tests.txt" \
         --sources "$sources" >"$out/$format.package.log" 2>&1; then
    echo "FAIL: pp-package peeling --format $format:"; cat "$out/$format.package.log"; exit 1
  fi
  for row in "${rows[@]}"; do
    dir=$out/$format/peeling/submissions/$(folder_of "$(documented "$row")")
    mkdir -p "$dir" && cp "$out/src/${source[$row]}" "$dir/"
  done
done
# The limits pp-package set, for ours and for verifyproblem (which would
# otherwise derive its own from the accepted runs).
yaml=$out/2025-09/peeling/problem.yaml
memory=$(sed -n 's/^ *memory: *\([0-9]*\).*/\1/p' "$yaml")
time_limit=$(sed -n 's/^ *time_limit: *\([0-9.]*\).*/\1/p' "$yaml")
time_ms=$(awk -v s="$time_limit" 'BEGIN { printf "%d", s * 1000 }')
echo "limits: time ${time_limit} s, memory ${memory} MiB (from pp-package's problem.yaml)"
[ "$memory" -lt 1024 ] || { echo "FAIL: the memory rows need a limit under 1 GiB, not $memory MiB"; exit 1; }

# Ours judge memory as both checkers do (address space); the output limit is
# the format's default, ours too.
judging=(--time-limit "$time_ms" --memory-limit "$memory" --memory-rule address-space)
run_ours() {
  local solutions=() row
  for row in "${rows[@]}"; do solutions+=(--solution "$out/bin/${column[$row]}"); done
  "$bin_dir/pp-invocations" peeling "$here/tests.txt" --dir "$out/ours" --programs peel_waves_set \
    "${judging[@]}" "${solutions[@]}" >"$out/ours.log" 2>&1
  [ -f "$out/ours/invocations.md" ] || return 1
  # pp-side_by_side on each of the tests pp-invocations wrote, in order.
  local test
  for test in $(cd "$out/ours" && ls | grep -E '^[0-9]+$'); do
    "$bin_dir/pp-side_by_side" peeling "$out/ours/$test" --programs peel_waves_set \
      "${judging[@]}" "${solutions[@]}" >"$out/side_by_side.$test.log" 2>&1
    grep -q "^result:" "$out/side_by_side.$test.log" || return 1
  done
}
# The checkers' scratch files (bt's outlive it) go in OUT.
mkdir -p "$out/tmp"
run_vp() {
  TMPDIR=$out/tmp "$judges/verifyproblem" "$out/legacy/peeling" -p submissions -t "$time_limit" >"$out/verifyproblem.log" 2>&1
  grep -q "^Submission results:" "$out/verifyproblem.log"
}
run_bt() {
  (cd "$out/2025-09/peeling" && XDG_CONFIG_HOME=$out/bt-state TMPDIR=$out/tmp "$judges/bt" run --no-bar) >"$out/bt.log" 2>&1
  # bt colours its lines where CI is set in the environment (it then skips the
  # library that strips colours when the output is no terminal).
  sed 's/\x1b\[[0-9;]*[A-Za-z]//g; s/\r$//' "$out/bt.log" >"$out/bt.plain.log"
  grep -q "^Run: using timelimit" "$out/bt.plain.log"
}
# The judges time the runs: side by side only where the machine has cores to
# spare (the test runs alone, RUN_SERIAL).
timed() {
  local t=$SECONDS status=0
  run_$1 || status=$?
  echo "$((SECONDS - t)) $status" >"$out/$1.seconds"
}
for judge in ours vp bt; do
  if [ "$(nproc)" -ge 8 ]; then timed $judge & else timed $judge; fi
done
wait
declare -A took
for judge in ours vp bt; do
  read -r seconds status <"$out/$judge.seconds"
  took[$judge]=$seconds
  [ "$status" = 0 ] || { echo "FAIL: $judge judged nothing (its log is in $out)"; failed=1; }
done

# Each verdict: the first test's not accepted, tests in order (samples first).
declare -A got_ours got_side got_vp got_bt
while IFS=$'\t' read -r name cell; do
  got_ours[$name]=$(judge_word "$cell")
done < <(awk -F' [|] ' '
  /^[|] test [|]/ { for (i = 1; i <= NF; i++) name[i] = $i; n = NF; next }
  n && /^[|] [0-9]+ [|]/ {
    for (i = 4; i <= n; i++) {
      cell = $i; sub(/ [|]$/, "", cell); sub(/^[|] /, "", cell)
      nm = name[i]; sub(/ [|]$/, "", nm)
      if (!(nm in verdict) || verdict[nm] ~ /^ok/) verdict[nm] = cell
    }
  }
  END { for (nm in verdict) printf "%s\t%s\n", nm, verdict[nm] }' "$out/ours/invocations.md")
while IFS=$'\t' read -r name cell; do
  got_side[$name]=$(judge_word "$cell")
done < <(for log in "$out"/side_by_side.*.log; do
  # a wrapped line goes on indented: joined to the line it continues
  awk '/^ / { sub(/^ +/, " "); line = line $0; next } { if (line != "") print line; line = $0 } END { print line }' "$log"
done | awk '
  /^solution [^ ]+: / {
    name = $2; sub(/:$/, "", name); cell = $0; sub(/^solution [^ ]+: /, "", cell); sub(/ [(]tag [^)]*[)]$/, "", cell)
    if (!(name in verdict) || verdict[name] ~ /^ok/) verdict[name] = cell
  }
  END { for (nm in verdict) printf "%s\t%s\n", nm, verdict[nm] }')
while read -r name verdict; do got_vp[$name]=$verdict; done < <(awk '
  /^Submission results:/ { on = 1; getline; next }
  on && NF >= 3 && $1 ~ /\./ {
    v = "AC"
    for (i = 2; i < NF; i++) if ($i !~ /^AC/ && $i != "-") { v = $i; sub(/:.*/, "", v); break }
    print $1, v
  }' "$out/verifyproblem.log")
while read -r name verdict; do got_bt[$name]=$verdict; done < <(awk '
  /^[a-z_]+\/[^ :]+: +[A-Z]+ [0-9.]+s @ [^ ]+ *$/ { name = $1; sub(/:$/, "", name); sub(/.*\//, "", name); last[name] = $2 }
  END { for (nm in last) print nm, last[nm] }' "$out/bt.plain.log")

table=$out/verdicts.txt
{
  echo "ours: pp-invocations on the tests, then pp-side_by_side on each; vp: verifyproblem; bt: bt run"
  printf '%-16s %-9s %-5s %-5s  %s\n' row ours vp bt "rule (verdicts.txt)"
  for row in "${rows[@]}"; do
    o=${got_ours[${column[$row]}]:-none} s=${got_side[${column[$row]}]:-none}
    v=${got_vp[${source[$row]}]:-none} b=${got_bt[${source[$row]}]:-none}
    mark=""
    [ "$o" = "${expect_ours[$row]}" ] || mark+=" ours (pp-invocations): the table says ${expect_ours[$row]};"
    [ "$s" = "${expect_ours[$row]}" ] || mark+=" ours (pp-side_by_side): the table says ${expect_ours[$row]};"
    [ "$o" = "$s" ] && o_s=$o || o_s=$o/$s
    [ "$v" = "${expect_vp[$row]}" ] || mark+=" vp: the table says ${expect_vp[$row]};"
    [ "$b" = "${expect_bt[$row]}" ] || mark+=" bt: the table says ${expect_bt[$row]};"
    printf '%-16s %-9s %-5s %-5s  %s%s\n' "$row" "$o_s" "$v" "$b" "${rule[$row]}${note[$row]:+: ${note[$row]}}" "${mark:+  <-- FAIL:$mark}"
  done
} >"$table"
cat "$table"
grep -q -- '<-- FAIL' "$table" && failed=1
echo "seconds: ours ${took[ours]}, verifyproblem ${took[vp]}, bt ${took[bt]}; all $((SECONDS - start))"
exit $failed
