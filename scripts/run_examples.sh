#!/usr/bin/env bash
# Runs every built program on its task's bundled example and prints the answers
# under the program's name, so that the programs of one task can be compared.
set -u
bin=$1 examples=$2
status=0
for task in peeling tree_tour power_array hexagon; do
  case $task in
    peeling) progs="peel_waves_set peel_waves_multiset peel_waves_scan" ;;
    tree_tour) progs="tree_tour_rebuild tree_tour_incremental tree_tour_offline" ;;
    power_array) progs="power_array_direct power_array_tracked" ;;
    hexagon) progs="hexagon_box_scan hexagon_window_scan" ;;
  esac
  input=$examples/$task.txt
  [ -f "$input" ] || continue
  echo "=== $task ($input)"
  for p in $progs; do
    [ -x "$bin/$p" ] || continue
    echo "--- $p"
    "$bin/$p" < "$input" || { echo "($p exited with status $?)"; status=1; }
  done
done
exit $status
