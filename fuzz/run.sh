#!/usr/bin/env bash
# Fuzzing the program's readers with libFuzzer (the fuzz preset, build/fuzz).
#
#   fuzz/run.sh smoke                  replay the kept regression inputs, then
#                                      fuzz each target for 30 s
#   fuzz/run.sh campaign SECONDS JOBS  fuzz each target for SECONDS with JOBS
#                                      parallel jobs, then report per target
#                                      the executions and what was found
#
# Both build the preset first and write fresh seeds (fuzz/make_corpus.py) to
# build/fuzz/seeds. A campaign keeps what it learns in build/fuzz/corpus and
# its logs in build/fuzz/campaign. An input that crashes, leaks, runs past
# the timeout or the memory limit is written to fuzz/regressions/<target>/
# (libFuzzer's artifact name), where the smoke replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

targets=(fuzz_main_procedure fuzz_conversion fuzz_value_scanner fuzz_kildekort)
build=build/fuzz
seeds=$build/seeds
smoke_seconds=30

# Options of every run; the main procedure also gets inputs longer than the
# 8192-byte transfer buffer. kildekort gets data files of up to 64 KiB, and
# must read and write each in far less memory than every run may take: no
# allocation over 128 MB, no more than 256 MB resident.
common_options=(-timeout=1 -rss_limit_mb=2048 -dict="$root/fuzz/kld.dict"
                -print_final_stats=1)
target_options() {
  case $1 in
  fuzz_main_procedure) echo -max_len=20000 ;;
  # A 64 KB file may ask for a million null values, written out by the
  # GeoJSON and CSV writers as tens of megabytes and all checked: seconds
  # under the sanitizers, so its timeout is longer (libFuzzer takes the last).
  fuzz_kildekort)
    echo -max_len=65536 -malloc_limit_mb=128 -rss_limit_mb=256 -timeout=10
    ;;
  *) ;;
  esac
}

usage() {
  sed -n '2,9p' "$0" >&2
  exit 2
}

build_targets() {
  local log=$root/$build.log
  mkdir -p "$(dirname "$log")"
  if ! { cmake --preset fuzz && cmake --build --preset fuzz; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "fuzz: the build failed" >&2
    exit 1
  fi
  rm -rf "$seeds"
  python3 fuzz/make_corpus.py "$seeds" >/dev/null
}

# The kept inputs of a target (every file of its directory but the README).
regression_inputs() {
  find "fuzz/regressions/$1" -type f ! -name README.md | sort
}

# The executions a libFuzzer log reports: the final statistics, or the last
# status line when the run ended before printing them.
executions_in() {
  local count
  count=$(sed -n 's/^stat::number_of_executed_units: *//p' "$1" | tail -n 1)
  if [[ -z $count ]]; then
    count=$(sed -n 's/^#\([0-9][0-9]*\)[[:space:]].*/\1/p' "$1" | tail -n 1)
  fi
  echo "${count:-0}"
}

# What a libFuzzer log says went wrong, one line per finding.
findings_in() {
  grep -E '^(==[0-9]+== ?ERROR|SUMMARY: |.*runtime error: )' "$1" || true
}

replay() {
  local target=$1 inputs
  mapfile -t inputs < <(regression_inputs "$target")
  if ((${#inputs[@]} == 0)); then
    echo "$target: no kept inputs to replay"
    return 0
  fi
  local log=$root/$build/replay-$target.log
  if ! "$build/fuzz/$target" "${inputs[@]}" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "$target: a kept input fails again (log: $log)" >&2
    return 1
  fi
  echo "$target: ${#inputs[@]} kept inputs replayed"
}

smoke() {
  local target=$1
  local work=$root/$build/smoke/$target
  local log=$root/$build/smoke-$target.log
  rm -rf "$work"
  mkdir -p "$work"
  # shellcheck disable=SC2046 # the target's options are words
  if ! "$build/fuzz/$target" "${common_options[@]}" $(target_options "$target") \
      -max_total_time="$smoke_seconds" \
      -artifact_prefix="$root/fuzz/regressions/$target/" \
      "$work" "$seeds/$target" >"$log" 2>&1; then
    findings_in "$log" >&2
    tail -n 40 "$log" >&2
    echo "$target: the smoke run found a failing input, kept in fuzz/regressions/$target/ (log: $log)" >&2
    return 1
  fi
  local executions
  executions=$(executions_in "$log")
  echo "$target: $executions executions in $smoke_seconds s ($((executions / smoke_seconds)) exec/s), nothing found"
}

campaign() {
  local target=$1 seconds=$2 jobs=$3
  local corpus=$root/$build/corpus/$target
  local logs=$root/$build/campaign/$target
  local artifacts=$root/fuzz/regressions/$target
  mkdir -p "$corpus"
  rm -rf "$logs"
  mkdir -p "$logs"
  local before
  before=$(regression_inputs "$target")
  # Each job writes fuzz-<job>.log in the working directory.
  # shellcheck disable=SC2046 # the target's options are words
  (cd "$logs" && "$root/$build/fuzz/$target" "${common_options[@]}" \
    $(target_options "$target") -max_total_time="$seconds" \
    -jobs="$jobs" -workers="$jobs" -artifact_prefix="$artifacts/" \
    "$corpus" "$root/$seeds/$target" >parent.log 2>&1) || true

  local total=0 log found=()
  for log in "$logs"/fuzz-*.log; do
    [[ -e $log ]] || continue
    total=$((total + $(executions_in "$log")))
    mapfile -t -O "${#found[@]}" found < <(findings_in "$log")
  done
  local kept
  mapfile -t kept < <(comm -13 <(echo "$before") <(regression_inputs "$target"))
  echo "$target: $total executions ($jobs jobs x $seconds s, $((total / (seconds * jobs))) exec/s per job)"
  if ((${#found[@]} == 0 && ${#kept[@]} == 0)); then
    echo "  no crash, leak or timeout"
    return 0
  fi
  if ((${#found[@]} > 0)); then
    printf '  %s\n' "${found[@]}"
  fi
  if ((${#kept[@]} > 0)); then
    echo "  kept for replay (logs: $logs):"
    printf '    %s\n' "${kept[@]}"
  fi
  return 1
}

case ${1:-} in
smoke)
  (($# == 1)) || usage
  build_targets
  status=0
  for target in "${targets[@]}"; do
    replay "$target" || status=1
  done
  for target in "${targets[@]}"; do
    smoke "$target" || status=1
  done
  exit $status
  ;;
campaign)
  (($# == 3)) || usage
  [[ $2 =~ ^[1-9][0-9]*$ && $3 =~ ^[1-9][0-9]*$ ]] || usage
  build_targets
  status=0
  for target in "${targets[@]}"; do
    campaign "$target" "$2" "$3" || status=1
  done
  exit $status
  ;;
*)
  usage
  ;;
esac
