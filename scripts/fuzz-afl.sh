#!/usr/bin/env bash
# Coverage-guided fuzzing of one program with AFL++, from the robustness seed
# corpus and the bundled example, with a dictionary of the input format's tokens.
#
#   scripts/fuzz-afl.sh <program> <minutes> [out-dir]
#
# Builds every program instrumented (with ASan and UBSan) in build/afl, fuzzes
# the named one for the given minutes, then prints executions, paths found,
# crashes and hangs, and replays each finding with the validator's verdict.
# With 0 minutes it only reports on the findings of an earlier run.
set -euo pipefail
prog=${1:?usage: fuzz-afl.sh <program> <minutes> [out-dir]}
minutes=${2:?usage: fuzz-afl.sh <program> <minutes> [out-dir]}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${3:-$root/build/afl-out/$prog}
# The program's task and the bounds for the dictionary come from the
# registry's listings, printed by the release build's pp-gen.
rel=$root/build/release/bin
release() { (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release >/dev/null); }
[ -x "$rel/pp-gen" ] && [ -x "$rel/pp-validate" ] || release
task=$("$rel/pp-gen" --list | awk -F'\t' -v p="$prog" '$2 == p { print $1 }')
[ -n "$task" ] || { echo "fuzz-afl.sh: unknown program '$prog' (see pp-gen --list)" >&2; exit 2; }
[ -x "$rel/$prog" ] || release

bash "$root/scripts/install-deps.sh" fuzz
build=$root/build/afl
if [ ! -x "$build/bin/$prog" ] || [ -n "$(find "$root/common" "$root/$task" -newer "$build/bin/$prog" -name '*.[ch]pp' 2>/dev/null)" ]; then
  AFL_USE_ASAN=1 AFL_USE_UBSAN=1 AFL_QUIET=1 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER=afl-clang-fast++ -DBUILD_TESTS=OFF -DBUILD_BENCH=OFF >/dev/null
  AFL_USE_ASAN=1 AFL_USE_UBSAN=1 AFL_QUIET=1 cmake --build "$build" -j 2 --target "$prog" >/dev/null
fi

seeds=$out/seeds
mkdir -p "$seeds"
cp "$root"/tests/robustness/seeds/$task/*.txt "$seeds"/
[ -f "$root/examples/$task.txt" ] && cp "$root/examples/$task.txt" "$seeds/example.txt"

dict=$out/tokens.dict
{
  # Every bound of the limits headers, one below it and one past it.
  "$rel/pp-gen" --limits | while IFS=$'\t' read -r _ v; do
    echo "\"$((v - 1))\""; echo "\"$v\""; echo "\"$((v + 1))\""
  done
  for t in 0 1 2 3 -1 2147483647 2147483648 -2147483649 9223372036854775807 9223372036854775808; do
    echo "\"$t\""
  done
  printf '"%s"\n' " " "\\n" "\\t" "+" "-" "+ " "- "
} | awk '!seen[$0]++' > "$dict"

export AFL_NO_UI=1 AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_AFFINITY=1
export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:hard_rss_limit_mb=2048
# 0 minutes only reports on an earlier campaign's findings.
if [ "$minutes" -gt 0 ]; then
  afl-fuzz -V $((minutes * 60)) -i "$seeds" -o "$out/findings" -x "$dict" -m none -t 2000 \
    -- "$build/bin/$prog" > "$out/afl.log" 2>&1 || true
fi

stats=$out/findings/default/fuzzer_stats
get() { awk -F' *: *' -v k="$1" '$1 == k { print $2 }' "$stats"; }
echo "$prog: $(get execs_done) executions in $(( $(get run_time) / 60 )) min, $(get corpus_count) paths, $(get saved_crashes) crashes, $(get saved_hangs) hangs"
# Replay every finding on the plain release build (built if missing) with the
# validator's verdict beside it: a "hang" that exits by itself within 10 s
# there is slow only under the instrumented build and AFL's 2 s limit.
for f in "$out"/findings/default/crashes/id* "$out"/findings/default/hangs/id*; do
  [ -f "$f" ] || continue
  echo "--- $f"
  echo "    validator: $("$rel/pp-validate" "$task" "$f" 2>&1 | head -1 || true)"
  start=$(date +%s.%N)
  st=0; timeout 10 "$rel/$prog" < "$f" > /dev/null 2> "$out/replay.err" || st=$?
  echo "    release build: status $st after $(echo "$(date +%s.%N) - $start" | bc) s; $(head -c 200 "$out/replay.err")"
  st=0; ASAN_OPTIONS=detect_leaks=0 timeout 10 "$build/bin/$prog" < "$f" > /dev/null 2> "$out/replay.err" || st=$?
  echo "    instrumented build: status $st; $(grep -m1 -E 'ERROR|runtime error|^[a-z_]+:' "$out/replay.err" || true)"
done
