#!/usr/bin/env bash
# The main job: every program of each task on the task's bundled example.
# Usage: run_examples.sh BIN EXAMPLES PLAN, PLAN being the build's
# example_plan, which reads the registry and the validator without CLI11.
# With the cross-check tools (built when CLI11 is installed) the programs are
# shown side by side, judged against the validator's verdict on where they may
# differ. Without them each program's plain output is shown under the same
# verdict: a program that refuses the example where the verdict says it does
# is shown as such, and only a program that does otherwise fails the job.
set -u
bin=$1 examples=$2 plan=$3
side_by_side=$bin/pp-side_by_side
listing=$("$plan") || exit 1
err=$(mktemp) || exit 1
trap 'rm -f "$err"' EXIT
status=0

# plain TASK FILE: each program's output, its refusal or failure, then the verdict.
plain() {
  local task=$1 example=$2 lines program expect rc
  lines=$("$plan" "$task" "$example") || return 1
  while IFS=$'\t' read -r program expect; do
    [ "$program" = verdict ] && continue
    "$bin/$program" < "$example" > "$err.out" 2> "$err"
    rc=$?
    case $rc:$expect in
      0:runs | 0:may*) echo "--- $program" ;;
      1:refuses) echo "--- $program: refuses this input, as the verdict below says it must" ;;
      1:may*) echo "--- $program: refuses this input, which the verdict below allows" ;;
      *:runs) echo "--- $program: exit $rc, where it must run: FAILED"; status=1 ;;
      *) echo "--- $program: exit $rc, where it must refuse the input with exit 1: FAILED"; status=1 ;;
    esac
    cat "$err.out" "$err"
  done <<< "$lines"
  rm -f "$err.out"
  while IFS=$'\t' read -r program expect; do
    if [ "$program" = verdict ]; then echo "verdict: $expect"; fi
  done <<< "$lines"
}

if [ ! -x "$side_by_side" ]; then
  echo "(the cross-check tools are not built: CLI11 (Debian libcli11-dev) is missing; as root," \
       "'bash scripts/install-deps.sh tools' installs it, then this command again gives the judged view)"
  echo
fi
for task in $(cut -f1 <<< "$listing" | uniq); do
  example=$examples/$task.txt
  [ -f "$example" ] || continue
  echo "=== $task: $example"
  if [ -x "$side_by_side" ]; then
    "$side_by_side" "$task" "$example" || status=1
  else
    plain "$task" "$example" || status=1
  fi
  echo
done
exit $status
