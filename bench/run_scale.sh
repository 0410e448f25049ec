#!/usr/bin/env bash
# Whole-program throughput at growing file sizes, against the 8192-byte read floor.
#
# For each size: generates a point-source file (once; reused while its
# generator arguments are unchanged), reads it once to warm the page cache,
# then runs the program and the floor alternately for several rounds on the
# same file, and prints per size: file size, median MB/s of program and floor,
# median time ratio program/floor, and the program's peak RSS.
#
# The program is given the file name on standard input and runs in a scratch
# working directory (it writes Punktvaegten.dat there). The name is a bare
# name quoted with apostrophes, via a symbolic link in the scratch directory:
# in free-format input a slash ends the value, so a path cannot be typed
# unquoted, and the name holds at most 100 characters.
#
# The page cache cannot be dropped as a normal user, so the figures are for
# files already in the cache.
#
# Usage: bench/run_scale.sh [options]
#   --program PATH  program under test  (env PV_PROGRAM,
#                   default <repo>/build/bench/punktvaegten)
#   --floor PATH    floor program       (env PV_FLOOR,
#                   default <repo>/build/bench/bench/floor)
#   --baseline PATH another build of the program, timed in the same rounds
#                   (env PV_BASELINE); adds its MB/s and the median time
#                   ratio program/baseline: the way to compare two builds,
#                   since whole runs drift between invocations of the script
#   --peak-rss PATH wait4-based runner  (env PV_PEAK_RSS,
#                   default <repo>/build/bench/bench/peak_rss; when it is
#                   missing, GNU /usr/bin/time is used if installed)
#   --dir DIR       where files are generated (env PV_BENCH_DIR,
#                   default /tmp/pv-bench); keep it outside the source tree
#   --sizes "LIST"  sizes (env PV_BENCH_SIZES, default "10M 100M 1G");
#                   K/M/G are powers of 1024
#   --rounds N      rounds per size (env PV_BENCH_ROUNDS, default 5)
#   --seed N        generator seed (env PV_BENCH_SEED, default 1)
#   --lf            generate LF line ends instead of CR LF
#   --emissions KIND the generator's spellings of the emissions: mixed
#                   (default) or exponent (mostly in exponent form)
#   --file PATH     time this file instead of generated ones (--sizes,
#                   --seed, --lf and --emissions are then not used)
#
# MB means 10^6 bytes. Per-round figures are appended to DIR/rounds.tsv.

set -euo pipefail

script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo_root=$(cd "$script_dir/.." && pwd)

program=${PV_PROGRAM:-$repo_root/build/bench/punktvaegten}
floor=${PV_FLOOR:-$repo_root/build/bench/bench/floor}
baseline=${PV_BASELINE:-}
peak_rss=${PV_PEAK_RSS:-$repo_root/build/bench/bench/peak_rss}
bench_dir=${PV_BENCH_DIR:-/tmp/pv-bench}
sizes=${PV_BENCH_SIZES:-"10M 100M 1G"}
rounds=${PV_BENCH_ROUNDS:-5}
seed=${PV_BENCH_SEED:-1}
line_ends=crlf
emissions=mixed
given_file=
generator=$script_dir/gen_kld.py

usage() {
  sed -n '/^# Usage:/,/^# MB means/p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

while (($# > 0)); do
  case $1 in
  --program) program=$2; shift 2 ;;
  --floor) floor=$2; shift 2 ;;
  --baseline) baseline=$2; shift 2 ;;
  --peak-rss) peak_rss=$2; shift 2 ;;
  --dir) bench_dir=$2; shift 2 ;;
  --sizes) sizes=$2; shift 2 ;;
  --rounds) rounds=$2; shift 2 ;;
  --seed) seed=$2; shift 2 ;;
  --lf) line_ends=lf; shift ;;
  --emissions) emissions=$2; shift 2 ;;
  --file) given_file=$2; shift 2 ;;
  -h | --help) usage ;;
  *) echo "run_scale: unknown option: $1" >&2; usage ;;
  esac
done

die() {
  echo "run_scale: $*" >&2
  exit 1
}

[[ $rounds =~ ^[1-9][0-9]*$ ]] || die "--rounds must be a positive integer"
[[ $emissions == mixed || $emissions == exponent ]] ||
  die "--emissions must be mixed or exponent"
if [[ -n $given_file ]]; then
  [[ -f $given_file ]] || die "file not found: $given_file"
  given_file=$(realpath -- "$given_file")
  sizes=given
fi
[[ -x $program ]] || die "program not found or not executable: $program"
[[ -x $floor ]] || die "floor not found or not executable: $floor"
[[ -z $baseline || -x $baseline ]] || die "baseline not found or not executable: $baseline"
command -v python3 >/dev/null || die "python3 is needed for the generator"
# The runs are made in the scratch directory: names given relative to here
# must still find the programs there.
program=$(realpath -- "$program")
floor=$(realpath -- "$floor")
[[ -z $baseline ]] || baseline=$(realpath -- "$baseline")
[[ ! -e $peak_rss ]] || peak_rss=$(realpath -- "$peak_rss")

# How one run is measured: peak_rss when built, else GNU time.
if [[ -x $peak_rss ]]; then
  measure_with=peak_rss
elif [[ -x /usr/bin/time ]] && /usr/bin/time -f '%M' true >/dev/null 2>&1; then
  measure_with=gnu_time
  echo "run_scale: $peak_rss not found, using /usr/bin/time" >&2
else
  die "neither $peak_rss nor GNU /usr/bin/time is available"
fi

bench_dir=$(realpath -m -- "$bench_dir")
case $bench_dir/ in
"$repo_root"/*) die "--dir must be outside the source tree: $bench_dir" ;;
esac
mkdir -p "$bench_dir"
work_dir=$bench_dir/work
mkdir -p "$work_dir"
report=$bench_dir/report.txt
rounds_file=$bench_dir/rounds.tsv
[[ -f $rounds_file ]] ||
  printf 'date\tsize\tbytes\tround\twhat\tseconds\tpeak_rss_kb\tstatus\n' >"$rounds_file"

# measure REPORT COMMAND... : runs COMMAND (standard streams inherited) and
# writes "<seconds> <peak RSS KiB> <exit status>" to REPORT.
measure() {
  local out=$1
  shift
  if [[ $measure_with == peak_rss ]]; then
    "$peak_rss" -o "$out" -- "$@" || true
  else
    local t0 t1 line
    t0=$EPOCHREALTIME
    /usr/bin/time -f '%M %x' -o "$out.time" "$@" || true
    t1=$EPOCHREALTIME
    line=$(tail -n 1 "$out.time")
    awk -v a="$t0" -v b="$t1" -v l="$line" \
      'BEGIN { split(l, f, " "); printf "%.6f %s %s\n", b - a, f[1], f[2] }' >"$out"
  fi
}

# median of the numbers on standard input, one a line
median() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "nan"; exit }
    if (NR % 2) { print v[(NR + 1) / 2] } else { print (v[NR / 2] + v[NR / 2 + 1]) / 2 }
  }'
}

# run_program NAME REPORT [PROGRAM]: the program (or another build of it)
# with the file name on standard input.
run_program() {
  local name=$1 out=$2 binary=${3:-$program}
  rm -f "$work_dir/Punktvaegten.dat" "$out"
  (cd "$work_dir" && printf "'%s'\n" "$name" | measure "$out" "$binary" >/dev/null 2>&1) || true
}

run_floor() {
  local name=$1 out=$2
  rm -f "$out"
  (cd "$work_dir" && measure "$out" "$floor" "$name" </dev/null >/dev/null 2>&1) || true
}

gen_flags=()
[[ $line_ends == lf ]] && gen_flags+=(--lf)
[[ $emissions == mixed ]] || gen_flags+=(--emissions "$emissions")
kind_suffix=
[[ $emissions == mixed ]] || kind_suffix=-$emissions

if [[ -n $baseline ]]; then
  printf '%-6s %10s %12s %12s %8s %14s %12s %10s\n' size file_MB prog_MB/s floor_MB/s ratio \
    prog_peak_KB base_MB/s prog/base >"$report"
else
  printf '%-6s %10s %12s %12s %8s %14s\n' size file_MB prog_MB/s floor_MB/s ratio prog_peak_KB >"$report"
fi
cat "$report"
for size in $sizes; do
  if [[ -n $given_file ]]; then
    file=$given_file
    # The name the program is given: a bare one, quoted (see above).
    name=given-$(basename "$file" | tr -c 'A-Za-z0-9._\n-' '_' | cut -c1-60)
  else
    file=$bench_dir/pv-$size-s$seed-$line_ends$kind_suffix.kld
    stamp="$file.args"
    args="--size $size --seed $seed ${gen_flags[*]:-}"
    if [[ ! -f $file || ! -f $stamp || $(cat "$stamp") != "$args" ]]; then
      rm -f "$stamp"
      python3 "$generator" --size "$size" --seed "$seed" ${gen_flags[@]+"${gen_flags[@]}"} --out "$file"
      printf '%s' "$args" >"$stamp"
    fi
    name=$(basename "$file")
  fi
  bytes=$(stat -c %s "$file")
  ln -sfn "$file" "$work_dir/$name"

  cat "$file" >/dev/null # warm the page cache

  prog_rates=() floor_rates=() ratios=() base_rates=() base_ratios=()
  peak=0 bad_status="" no_result=0
  runs=(program floor)
  [[ -z $baseline ]] || runs+=(baseline)
  for ((r = 1; r <= rounds; r++)); do
    # Rotate which one goes first, so a drift favours none.
    for ((k = 0; k < ${#runs[@]}; k++)); do
      case ${runs[(r + k) % ${#runs[@]}]} in
      program)
        run_program "$name" "$work_dir/prog.rep"
        [[ -f $work_dir/Punktvaegten.dat ]] || no_result=$((no_result + 1))
        ;;
      floor) run_floor "$name" "$work_dir/floor.rep" ;;
      baseline) run_program "$name" "$work_dir/base.rep" "$baseline" ;;
      esac
    done
    [[ -s $work_dir/prog.rep ]] || die "$size: no measurement of the program (see above)"
    [[ -s $work_dir/floor.rep ]] || die "$size: no measurement of the floor (see above)"
    read -r ps pk pst <"$work_dir/prog.rep"
    read -r fs fk fst <"$work_dir/floor.rep"
    now=$(date +%FT%T)
    printf '%s\t%s\t%s\t%d\tprogram\t%s\t%s\t%s\n' "$now" "$size" "$bytes" "$r" "$ps" "$pk" "$pst" >>"$rounds_file"
    printf '%s\t%s\t%s\t%d\tfloor\t%s\t%s\t%s\n' "$now" "$size" "$bytes" "$r" "$fs" "$fk" "$fst" >>"$rounds_file"
    [[ $pst == 0 ]] || bad_status="$bad_status program:$pst"
    [[ $fst == 0 ]] || bad_status="$bad_status floor:$fst"
    prog_rates+=("$(awk -v b="$bytes" -v s="$ps" 'BEGIN { printf "%.6f", b / 1e6 / s }')")
    floor_rates+=("$(awk -v b="$bytes" -v s="$fs" 'BEGIN { printf "%.6f", b / 1e6 / s }')")
    ratios+=("$(awk -v p="$ps" -v f="$fs" 'BEGIN { printf "%.6f", p / f }')")
    ((pk > peak)) && peak=$pk
    if [[ -n $baseline ]]; then
      [[ -s $work_dir/base.rep ]] || die "$size: no measurement of the baseline (see above)"
      read -r bs bk bst <"$work_dir/base.rep"
      printf '%s\t%s\t%s\t%d\tbaseline\t%s\t%s\t%s\n' "$now" "$size" "$bytes" "$r" "$bs" "$bk" "$bst" >>"$rounds_file"
      [[ $bst == 0 ]] || bad_status="$bad_status baseline:$bst"
      base_rates+=("$(awk -v b="$bytes" -v s="$bs" 'BEGIN { printf "%.6f", b / 1e6 / s }')")
      base_ratios+=("$(awk -v p="$ps" -v q="$bs" 'BEGIN { printf "%.6f", p / q }')")
    fi
  done

  prog_med=$(printf '%s\n' "${prog_rates[@]}" | median)
  floor_med=$(printf '%s\n' "${floor_rates[@]}" | median)
  ratio_med=$(printf '%s\n' "${ratios[@]}" | median)
  line=$(printf '%-6s %10.1f %12.1f %12.1f %8.2f %14d' "$size" \
    "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" "$prog_med" "$floor_med" "$ratio_med" "$peak")
  if [[ -n $baseline ]]; then
    base_med=$(printf '%s\n' "${base_rates[@]}" | median)
    base_ratio_med=$(printf '%s\n' "${base_ratios[@]}" | median)
    line+=$(printf ' %12.1f %10.3f' "$base_med" "$base_ratio_med")
  fi
  printf '%s\n' "$line" | tee -a "$report"
  [[ -z $bad_status ]] || echo "run_scale: $size: non-zero exit status:$bad_status" >&2
  ((no_result == 0)) || echo "run_scale: $size: no Punktvaegten.dat after $no_result of $rounds program runs" >&2
done
echo "ratio = program time / floor time (median of the rounds); peak = max over rounds" | tee -a "$report"
[[ -z $baseline ]] || echo "prog/base = program time / baseline time (median of the rounds)" | tee -a "$report"
