#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz for SECONDS each, up to JOBS at a time, from the seeds in
# tests/fuzz/corpus/<target>/ (new inputs it finds go to build/fuzz/corpus/<target>/). Any crash, leak,
# sanitizer report, time-out or failed check fails the run: the input that caused it is kept as
# build/fuzz/findings/<target>-*, and the end of that target's log is printed.
#   tools/fuzz.sh [SECONDS] [JOBS] [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
jobs=${2:-$(nproc)}
shift $(($# < 2 ? $# : 2))
build=build/fuzz
targets=("$@")
if ((${#targets[@]} == 0)); then
  for program in "$build"/fuzz/*_fuzz; do targets+=("$(basename "$program" _fuzz)"); done
fi
mkdir -p "$build/findings" "$build/logs"

run_one() {
  local name=$1 seconds=$2 build=$3
  local dict=tests/fuzz/json.dict
  [[ $name == script ]] && dict=tests/fuzz/script.dict
  mkdir -p "$build/corpus/$name"
  # -timeout: no single input may take over 10 s; -rss_limit_mb: none may grow past 2 GiB.
  "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict="$dict" -print_final_stats=1 -artifact_prefix="$build/findings/$name-" \
    "$build/corpus/$name" "tests/fuzz/corpus/$name" > "$build/logs/$name.log" 2>&1
  local status=$?
  local runs cov
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$name.log" | grep -o '[0-9]*$')
  cov=$(grep -o 'cov: [0-9]*' "$build/logs/$name.log" | tail -1)
  if ((status == 0)); then
    echo "fuzz $name: ok, ${runs:-?} inputs, ${cov:-cov: ?}"
  else
    echo "fuzz $name: FAILED (status $status) after ${runs:-?} inputs; log $build/logs/$name.log"
    tail -n 40 "$build/logs/$name.log" | sed "s/^/  $name | /"
  fi
  return $status
}
export -f run_one

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$build"
status=$?
if ((status != 0)); then
  echo "fuzzing found faults; inputs kept in $build/findings/"
  exit 1
fi
echo "fuzzing: ${#targets[@]} targets, ${seconds} s each, nothing found"
