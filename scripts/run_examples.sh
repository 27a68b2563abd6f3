#!/usr/bin/env bash
# The main job: every program of each task on the task's bundled example,
# shown side by side with the validator's verdict on where they may differ.
# The tasks come from the registry's listing (pp-gen --list). Without the
# cross-check tools (built when CLI11 is installed) each program's plain output
# is shown instead, unjudged, for every task with a bundled example.
set -u
bin=$1 examples=$2
side_by_side=$bin/pp-side_by_side
status=0
if [ ! -x "$side_by_side" ]; then
  echo "(the cross-check tools are not built: CLI11 is missing; 'bash scripts/install-deps.sh tools' installs it," \
       "then run this command again for the judged view)"
  echo
fi
if [ -x "$bin/pp-gen" ]; then
  tasks=$("$bin/pp-gen" --list | cut -f1 | uniq) || exit 1
else
  tasks=$(for f in "$examples"/*.txt; do basename "$f" .txt; done)
fi
for task in $tasks; do
  echo "=== $task: $examples/$task.txt"
  if [ -x "$side_by_side" ]; then
    "$side_by_side" "$task" "$examples/$task.txt" || status=1
  else
    for program in "$bin/${task/peeling/peel_waves}"_*; do
      [ -x "$program" ] || continue
      echo "--- ${program##*/}"
      "$program" < "$examples/$task.txt" || status=1
    done
  fi
  echo
done
exit $status
