#!/usr/bin/env bash
# The console device of the Windows program, at a Wine console: when
# standard error refuses the pause text, the text goes to the console
# (CONOUT$) instead and the run ends without waiting; when standard error
# takes it, the console shows none of it. The program runs in tmux, with
# standard output on the console, and what the screen shows is compared.
#
# Usage: console_device_test.sh WINE PROGRAM (WINEPREFIX and WINEDEBUG from
# the environment).
set -euo pipefail

wine=$1
program=$2

work=$(mktemp -d /tmp/pv-console-device-XXXXXX)
# Subtle: a tmux server takes a moment to go after kill-server, so each run
# has a server of its own.
socket=pv-console-device-$$
runs=0
cleanup() {
  for ((run = 1; run <= runs; ++run)); do
    tmux -L "$socket-$run" kill-server 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

printf '1\r\nh\r\nh\r\nh\r\nh\r\nh\r\n1 %sA%s 500.0 700.0\r\n2.0\r\n1\r\n' \
  "'" "'" >"$work/p.kld"
printf 'p.kld\r\n' >"$work/in"

# Runs the program at a console of its own with standard error sent to $1;
# prints the screen's last lines of text, then the exit status.
run_at_console() {
  local error_target=$1
  runs=$((runs + 1))
  local server=$socket-$runs
  rm -f "$work/status"
  if ! tmux -L "$server" new-session -d -x 80 -y 40 -c "$work" \
    "env WINEPREFIX='${WINEPREFIX:-}' WINEDEBUG=-all '$wine' '$program' \
       <in 2>'$error_target'; echo \$? >status; sleep 60"; then
    echo "no status: tmux did not start"
    return
  fi
  # Subtle: a safety net, not a measure: a run that hangs fails the test.
  for _ in $(seq 1 120); do
    [[ -s "$work/status" ]] && break
    sleep 0.5
  done
  tmux -L "$server" capture-pane -p | sed -e '/^$/d' | tail -n 4
  tmux -L "$server" kill-server 2>/dev/null || true
  cat "$work/status" 2>/dev/null || echo "no status: the run did not end"
}

failed=0
expect() {
  local what=$1 expected=$2 actual=$3
  if [[ "$actual" != "$expected" ]]; then
    printf 'FAILED: %s\n--- expected\n%s\n--- actual\n%s\n' \
      "$what" "$expected" "$actual"
    failed=1
  fi
}

result_lines=' Tyngdepunkt for emission:
 x:       500.0
 y:       700.0'

# A full device refuses every write to standard error.
expect "standard error refuses the pause text" \
  "$(printf '%s\nPress Enter to Continue.\n0' "$result_lines")" \
  "$(run_at_console /dev/full)"

rm -f "$work/Punktvaegten.dat"
expect "standard error takes the pause text" \
  "$(printf ' og her:\n%s\n0' "$result_lines")" \
  "$(run_at_console err)"
expect "the pause text on standard error" \
  "$(printf '\r\nPress Enter to Continue.\r\n' | od -c)" \
  "$(od -c <"$work/err")"

exit $failed
