#!/usr/bin/env bash
# One copy of tesmira at a time, run on an X display with a notification area:
# the first starts hidden in the tray (--background); a second brings its
# window back and ends with 0; once the first is killed outright, the next
# start is the one copy. Nothing is shared with the real session: every
# directory the program uses is the test's own.
set -euo pipefail
program=$1
work=$(mktemp -d)
pids=()
trap 'kill -9 "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" XDG_DATA_HOME="$work/data" \
  XDG_CONFIG_HOME="$work/config" HOME="$work/home"
mkdir -p "$XDG_RUNTIME_DIR" "$TMPDIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"

waitFor() {  # a condition, for at most 90 s: a busy machine starts a panel slowly
  for _ in $(seq 900); do eval "$1" && return 0; sleep 0.1; done
  echo "waited in vain for: $1" >&2
  return 1
}
viewable() { xwininfo -name Tesmira 2>/dev/null | grep -q 'Map State: IsViewable'; }

trayer >/dev/null 2>&1 &
pids+=($!)
waitFor 'xwininfo -root -tree | grep -q "\"panel\""'

"$program" --background >"$work/first.log" 2>&1 &
first=$!
pids+=($first)
sleep 3  # time to come up: a hidden window has no event to wait for
kill -0 "$first"
! viewable
# Its memory holds the session: a crash writes no core file.
grep -q '^Max core file size *0 *0 ' "/proc/$first/limits"

timeout 20 "$program" >"$work/second.log" 2>&1
waitFor viewable
kill -0 "$first"

kill -9 "$first"
wait "$first" 2>/dev/null || true  # reaped, as the session reaps a crashed program
"$program" --background >"$work/third.log" 2>&1 &
third=$!
pids+=($third)
sleep 3
kill -0 "$third"  # the lock of the killed copy did not stop it
timeout 20 "$program"  # and it is the one copy now: this one ends at once
kill -0 "$third"
# Its socket is in the private runtime folder, nothing in the shared one.
[ -S "$XDG_RUNTIME_DIR/tesmira.socket" ]
[ -z "$(ls -A "$TMPDIR")" ]
kill -9 "$third"
wait "$third" 2>/dev/null || true

# Without a runtime folder, a private folder of the program's own under the
# home, not Qt's stand-in in the shared temporary folder.
unset XDG_RUNTIME_DIR
"$program" --background >"$work/fourth.log" 2>&1 &
fourth=$!
pids+=($fourth)
waitFor '[ -S "$HOME/.local/state/tesmira/tesmira.socket" ]'
[ "$(stat -c %a "$HOME/.local/state/tesmira")" = 700 ]
timeout 20 "$program"
kill -0 "$fourth"
echo "a second copy brought the first's window back; a killed copy's lock stopped no start;" \
  "the socket is private"
