#!/usr/bin/env bash
# The main job: every program of each task on the task's bundled example,
# shown side by side with the validator's verdict on where they may differ.
set -u
bin=$1 examples=$2
status=0
for task in peeling tree_tour power_array hexagon; do
  echo "=== $task: $examples/$task.txt"
  "$bin/side_by_side" "$task" "$examples/$task.txt" || status=1
  echo
done
exit $status
