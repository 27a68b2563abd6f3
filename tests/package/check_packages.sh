#!/usr/bin/env bash
# Every task's package, in both formats, checked by the format's own checkers:
# problemtools' verifyproblem on the legacy package (0 errors, 0 warnings) and
# BAPCtools' bt generate (into a copy: the same data/, byte for byte),
# bt validate, bt constraints and bt run on the 2025-09 package (exit 0, no
# warning), each with a wrong-answer, a too-slow and a crashing solution filed
# by tag. Where TeX Live is installed (scripts/install-deps.sh package) the
# statements are checked too: verifyproblem's statement part, problem2pdf on
# the legacy package and bt pdf on the 2025-09 one.
# Usage: check_packages.sh PP_PACKAGE CHECKERS SOLUTIONS OUT [SOURCES]
# CHECKERS holds the checkers' sources and setup.sh; SOLUTIONS the solutions
# filed, one file each (<build>/tests/package/solutions); SOURCES (default: the
# build's package folder) holds <task>/validator.cpp and <task>/accepted/.
# Exit 77 (skipped, one line) when the checkers or the sources are not there.
set -uo pipefail
tool=$1 checkers=$2 filed=$3 out=$4
bin_dir=$(dirname "$tool")
sources=${5:-$bin_dir/../package}
if [ ! -f "$checkers/setup.sh" ]; then
  echo "skipped: no package checkers at $checkers (outside this repository: pip install problemtools)"
  exit 77
fi
tasks=$("$bin_dir/pp-gen" --list | cut -f1 | uniq)
for task in $tasks; do
  if [ ! -f "$sources/$task/validator.cpp" ]; then
    echo "skipped: the build made no package sources for $task in $sources (validator.cpp, accepted/)"
    exit 77
  fi
done
bin=$(bash "$checkers/setup.sh" | tail -n 1) || { echo "the checkers' setup.sh failed"; exit 1; }
# The statements need LaTeX (problemtools runs pdflatex, BAPCtools latexmk).
tex=0
command -v pdflatex >/dev/null && command -v latexmk >/dev/null && tex=1
[ $tex = 1 ] || echo "note: no TeX Live here (bash scripts/install-deps.sh package): the statements are not rendered"
# bt remembers every problem it saw by uuid, machine-wide, and warns about a second folder
# with the same one: a package's uuid stays the same per task, so the packages checked here
# are remembered in a state of their own, one per task, since the tasks are checked side
# by side (each into a log of its own, printed in task order).
check_task() {
  local task=$1 failed=0
  export XDG_CONFIG_HOME=$out/bt-state/$task
  solutions=(--solution "$filed/$task/wrong.cpp:wa" --solution "$filed/slow.cpp:tl" --solution "$filed/crash.cpp:re")
  [ -f "$filed/$task/mine.cpp" ] && solutions+=(--solution "$filed/$task/mine.cpp:ok")
  for format in legacy 2025-09; do
    dir=$out/$format/${task//_/}   # a short name is of a-z and 0-9 only
    rm -rf "$dir" && mkdir -p "$out/$format"
    if ! "$tool" "$task" "$dir" --format "$format" --sources "$sources/$task" "${solutions[@]}" >"$out/$format/$task.package.log" 2>&1; then
      echo "FAIL: pp-package $task --format $format:"; cat "$out/$format/$task.package.log"; failed=1; continue
    fi
    if [ "$format" = legacy ]; then
      log=$out/legacy/$task.verifyproblem.log
      parts=(config validators graders data submissions)
      [ $tex = 1 ] && parts+=(statement)
      "$bin/verifyproblem" "$dir" -p "${parts[@]}" >"$log" 2>&1
      if grep -q "tested: 0 errors, 0 warnings" "$log"; then echo "ok: verifyproblem $task (${parts[*]})"
      else echo "FAIL: verifyproblem $task:"; grep -E "ERROR|WARNING|tested:" "$log"; failed=1; fi
      if [ $tex = 1 ]; then
        log=$out/legacy/$task.problem2pdf.log
        if (cd "$out/legacy" && "$bin/problem2pdf" "$dir") >"$log" 2>&1 && [ -s "$out/legacy/${task//_/}.pdf" ]; then
          echo "ok: problem2pdf $task"
        else echo "FAIL: problem2pdf $task:"; tail -5 "$log"; failed=1; fi
      fi
    else
      # bt generate makes every test again, byte for byte, from the generators the
      # package carries: into a copy without data/ (first: bt's other steps
      # generate in place), with a bt state of its own (the copy has the same uuid).
      copy=$out/2025-09/remade/${task//_/}
      log=$out/2025-09/$task.bt-generate.log
      rm -rf "$copy" && mkdir -p "$out/2025-09/remade" && cp -r "$dir" "$copy" && rm -rf "$copy/data"
      if (cd "$copy" && XDG_CONFIG_HOME=$out/bt-state/$task-remade "$bin/bt" generate --no-bar) >"$log" 2>&1 &&
        ! grep -q WARNING "$log" && diff -r "$dir/data" "$copy/data" >"$log.diff" 2>&1; then
        echo "ok: bt generate $task remakes data/ byte for byte"
      else echo "FAIL: bt generate $task:"; grep -iE "error|warn|crash|fail" "$log" | head -20; head -20 "$log.diff"; failed=1; fi
      # Any warning fails a step (bt exits 1 on one; checked in the log too): for
      # bt constraints a bound no test reaches, a validator's bound that the
      # statement does not state, or a kind of validator missing.
      steps=(validate constraints run)
      [ $tex = 1 ] && steps+=(pdf)
      for step in "${steps[@]}"; do
        log=$out/2025-09/$task.bt-$step.log
        if (cd "$dir" && "$bin/bt" "$step" --no-bar) >"$log" 2>&1 && ! grep -q WARNING "$log"; then echo "ok: bt $step $task"
        else echo "FAIL: bt $step $task (exit $?):"; grep -iE "error|warn" "$log" | head -20; failed=1; fi
      done
    fi
  done
  return $failed
}
mkdir -p "$out"
# The checkers time the solutions against the time limit: side by side only where the
# machine has cores to spare (the test runs alone, RUN_SERIAL).
parallel=0
[ "$(nproc)" -ge 8 ] && parallel=1
pids=()
for task in $tasks; do
  if [ $parallel = 1 ]; then
    check_task "$task" >"$out/$task.check.log" 2>&1 &
    pids+=($!)
  else
    check_task "$task" >"$out/$task.check.log" 2>&1
    pids+=($?)
  fi
done
failed=0 i=0
for task in $tasks; do
  if [ $parallel = 1 ]; then wait "${pids[$i]}" || failed=1
  else [ "${pids[$i]}" = 0 ] || failed=1; fi
  cat "$out/$task.check.log"
  i=$((i + 1))
done
exit $failed
