#!/usr/bin/env bash
# Instructions per source of a build of the program, counted by valgrind's
# cachegrind: a figure that does not depend on the machine's speed or load.
#
# Builds nothing. Generates two point-source files of 65 000 sources with
# fixed seeds (once; reused while their generator arguments are unchanged):
#   mixed     bench/gen_kld.py --sources 65000 --seed 5
#   exponent  the same with --emissions exponent (emissions mostly in
#             exponent form, as programs that edit reals that way write them)
# and runs the program on each under cachegrind (no cache simulation), with
# the name on standard input, in a scratch directory and a fixed
# environment. Prints per file the total instructions divided by the number
# of sources, and the compiler that built the program (the strings of its
# .comment section).
#
# Usage: bench/instructions.sh [options]
#   --program PATH  program measured (default <repo>/build/release/punktvaegten)
#   --baseline PATH another build, measured on the same files; adds its
#                   figures and the ratio program/baseline
#   --budget FILE   checks the figures against FILE (bench/instruction_budget.txt):
#                   exits 1 when one exceeds its budget by more than 1 %.
#                   A program built by another compiler than the one FILE
#                   names, or files generated otherwise than the ones FILE
#                   was measured on (another Python's random numbers), are
#                   reported and not checked.
#   --dir DIR       where the files are generated and the runs made
#                   (default /tmp/pv-instructions); outside the source tree
#
# Exit status 0 when measured (and within the budget), 1 when over budget or
# a run failed, 2 on a wrong command line.

set -euo pipefail

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(cd "$script_dir/.." && pwd)

program=$repo_root/build/release/punktvaegten
baseline=
budget=
work=/tmp/pv-instructions
sources=65000
seed=5
kinds=(mixed exponent)
tolerance_percent=1

usage() {
  sed -n '/^# Usage:/,/^# Exit status/p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

while (($# > 0)); do
  case $1 in
  --program) program=$2; shift 2 ;;
  --baseline) baseline=$2; shift 2 ;;
  --budget) budget=$2; shift 2 ;;
  --dir) work=$2; shift 2 ;;
  -h | --help) usage ;;
  *) echo "instructions: unknown option: $1" >&2; usage ;;
  esac
done

die() {
  echo "instructions: $*" >&2
  exit 1
}

[[ -x $program ]] || die "program not found or not executable: $program"
[[ -z $baseline || -x $baseline ]] || die "baseline not found or not executable: $baseline"
[[ -z $budget || -f $budget ]] || die "budget file not found: $budget"
command -v valgrind >/dev/null || die "valgrind is needed"
command -v python3 >/dev/null || die "python3 is needed for the generator"
command -v readelf >/dev/null || die "readelf (binutils) is needed"
program=$(realpath -- "$program")
[[ -z $baseline ]] || baseline=$(realpath -- "$baseline")

work=$(realpath -m -- "$work")
case $work/ in
"$repo_root"/*) die "--dir must be outside the source tree: $work" ;;
esac
mkdir -p "$work/run"

# generator_args KIND: the generator's arguments for a file of the kind.
generator_args() {
  local args="--sources $sources --seed $seed"
  [[ $1 == mixed ]] || args+=" --emissions $1"
  echo "$args"
}

# The files, generated when missing or made with other arguments.
for kind in "${kinds[@]}"; do
  file=$work/$kind.kld
  args=$(generator_args "$kind")
  if [[ ! -f $file || ! -f $file.args || $(cat "$file.args") != "$args" ]]; then
    rm -f "$file.args"
    # shellcheck disable=SC2086 # the arguments are words
    python3 "$script_dir/gen_kld.py" $args --quiet --out "$file"
    printf '%s' "$args" >"$file.args"
  fi
done

# compiler_of PROGRAM: the distinct strings of its .comment section, joined
# by "; " (a static program holds those of the C library's objects too).
compiler_of() {
  local strings
  strings=$(readelf -p .comment "$1" 2>/dev/null |
    sed -n 's/^ *\[ *[0-9a-f]*\] *//p' | sort -u | paste -sd ';' | sed 's/;/; /g')
  echo "${strings:-unknown}"
}

# count PROGRAM KIND: the program's instructions on the file of the kind,
# name on standard input, in the scratch directory and a fixed environment.
count() {
  local binary=$1 kind=$2
  local log=$work/run/cachegrind.log
  rm -f "$work/run/Punktvaegten.dat" "$log"
  ln -sfn "$work/$kind.kld" "$work/run/$kind.kld"
  local status=0
  (cd "$work/run" && printf "'%s.kld'\n" "$kind" |
    env -i PATH=/usr/bin:/bin LC_ALL=C \
      valgrind --tool=cachegrind --cache-sim=no --cachegrind-out-file=/dev/null \
      --log-file="$log" "$binary" >/dev/null 2>"$work/run/stderr") || status=$?
  ((status == 0)) || die "$binary on $kind.kld: exit status $status ($(head -c 300 "$work/run/stderr"))"
  [[ -s $work/run/Punktvaegten.dat ]] || die "$binary on $kind.kld: no Punktvaegten.dat"
  local refs
  refs=$(sed -n 's/^==[0-9]*== I *refs: *//p' "$log" | tr -d ',')
  [[ $refs =~ ^[0-9]+$ ]] || die "$binary on $kind.kld: no instruction count in $log"
  echo "$refs"
}

per_source() {
  awk -v n="$1" -v s="$sources" 'BEGIN { printf "%.1f", n / s }'
}

compiler=$(compiler_of "$program")
echo "program:  $program"
echo "compiler: $compiler"
if [[ -n $baseline ]]; then
  echo "baseline: $baseline"
  echo "          built by $(compiler_of "$baseline")"
fi
declare -A figure checksum
header=$(printf '%-9s %8s %14s %12s' file sources instructions per_source)
[[ -z $baseline ]] || header+=$(printf ' %14s %8s' base_per_source ratio)
echo "$header"
for kind in "${kinds[@]}"; do
  checksum[$kind]=$(sha256sum "$work/$kind.kld" | cut -c1-16)
  refs=$(count "$program" "$kind")
  figure[$kind]=$(per_source "$refs")
  line=$(printf '%-9s %8d %14d %12s' "$kind" "$sources" "$refs" "${figure[$kind]}")
  if [[ -n $baseline ]]; then
    base_refs=$(count "$baseline" "$kind")
    line+=$(printf ' %14s %8s' "$(per_source "$base_refs")" \
      "$(awk -v a="$refs" -v b="$base_refs" 'BEGIN { printf "%.3f", a / b }')")
  fi
  echo "$line"
done
echo "per_source = instructions (cachegrind's I refs) / sources;" \
  "files $(for kind in "${kinds[@]}"; do printf '%s %s ' "$kind" "${checksum[$kind]}"; done)(sha256)"

[[ -n $budget ]] || exit 0

# The budget file: "compiler STRING", and per kind "KIND FIGURE CHECKSUM";
# "#" starts a comment.
budget_compiler=$(sed -n 's/^compiler  *//p' "$budget")
if [[ $budget_compiler != "$compiler" ]]; then
  echo "budget: not checked: the program was built by \"$compiler\"," \
    "the budget in $budget was measured with \"$budget_compiler\""
  exit 0
fi
over=0
for kind in "${kinds[@]}"; do
  read -r allowed file_sum < <(awk -v k="$kind" '$1 == k { print $2, $3 }' "$budget")
  [[ -n ${allowed:-} ]] || die "$budget: no budget for $kind"
  if [[ ${file_sum:-} != "${checksum[$kind]}" ]]; then
    echo "budget: $kind: not checked: the file generated here (${checksum[$kind]})" \
      "is not the one the budget was measured on (${file_sum:-none})"
    continue
  fi
  limit=$(awk -v a="$allowed" -v t="$tolerance_percent" 'BEGIN { printf "%.1f", a * (1 + t / 100) }')
  if awk -v f="${figure[$kind]}" -v l="$limit" 'BEGIN { exit !(f > l) }'; then
    echo "budget: $kind: ${figure[$kind]} per source exceeds the budget of $allowed" \
      "by more than $tolerance_percent % (at most $limit)"
    over=1
  else
    echo "budget: $kind: ${figure[$kind]} per source, budget $allowed (at most $limit): within"
  fi
done
exit "$over"
