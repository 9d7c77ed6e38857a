#!/usr/bin/env bash
# Runs every libFuzzer harness of BUILD for SECONDS each, JOBS at a time under nice, from its
# committed corpus (tests/fuzz/corpus/NAME, read only) into a working corpus of the build.
# Prints each harness's executions and exits 1 when any harness found a fault; the input that
# made it is kept as BUILD/fuzz/crashes/NAME-*.
set -euo pipefail
build=${1:?build folder}
seconds=${2:-60}
jobs=${3:-4}
work="$build/fuzz"
mkdir -p "$work/crashes" "$work/logs"
harnesses=$(cd tests/fuzz/corpus && ls)

run_one() {
  local name=$1
  mkdir -p "$work/corpus/$name"
  nice -n 10 "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$work/crashes/$name-" \
    "$work/corpus/$name" "tests/fuzz/corpus/$name" >"$work/logs/$name.log" 2>&1 || true
}
export -f run_one
export build work seconds
printf '%s\n' $harnesses | xargs -P "$jobs" -I{} bash -c 'run_one {}'

status=0
for name in $harnesses; do
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/logs/$name.log" | tail -1 | grep -o '[0-9]*$' || echo 0)
  found=$(ls "$work/crashes" | grep -c "^$name-" || true)
  printf '%-16s %12s executions  %s\n' "$name" "$runs" "$([ "$found" -gt 0 ] && echo "FAULT: see $work/logs/$name.log" || echo "no fault")"
  [ "$found" -gt 0 ] && status=1
done
exit $status
