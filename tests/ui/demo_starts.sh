#!/usr/bin/env bash
# tesmira-demo as scripts/demo starts it: it prints where its marketplace
# listens and the credentials, the marketplace serves the login page, and the
# program keeps running with its window up until it is stopped. Its settings
# go to a directory of the demo's own.
set -euo pipefail
program=$1
ca=$2
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
# A runtime folder of its own: one demo at a time, this test's apart.
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"

XDG_DATA_HOME="$work/data" "$program" >"$work/output" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q 'settings in' "$work/output" && break; sleep 0.1; done

grep -q 'log in with    demo / demo1234' "$work/output"
port=$(sed -n 's/.*simulated marketplace on port \([0-9]*\).*/\1/p' "$work/output")
curl -sS --cacert "$ca" "https://login.market.localhost:$port/member/login.jhtml" |
  grep -q J_Quick2Static
[ -d "$work/data/Tesmira demo" ]

# The window and its browser pane come up and stay up.
sleep 8
kill -0 "$pid"
kill "$pid"
wait "$pid" 2>/dev/null || true

# A page served as if the marketplace had changed it; a kind it does not
# know is refused with the ones it does.
XDG_DATA_HOME="$work/data" "$program" --changed-page sold-orders >"$work/output" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q 'settings in' "$work/output" && break; sleep 0.1; done
grep -q 'the marketplace serves sold-orders changed' "$work/output"
kill -0 "$pid"
# A second demo shows the first and ends.
timeout 20 "$program" >"$work/second" 2>&1
kill -0 "$pid"
if "$program" --changed-page nonsense >"$work/refused" 2>&1; then exit 1; else status=$?; fi
[ "$status" -eq 2 ]
grep -q 'takes profile, sold-orders, order-detail, rate-form or rate-answer' "$work/refused"
kill "$pid"
wait "$pid" 2>/dev/null || true

# Three shops: a login for each, listed by the demo and on the login page.
XDG_DATA_HOME="$work/data" "$program" --shops 3 >"$work/output" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q 'settings in' "$work/output" && break; sleep 0.1; done
for login in demo demo2 demo3; do grep -q "log in with    $login / demo1234" "$work/output"; done
port=$(sed -n 's/.*simulated marketplace on port \([0-9]*\).*/\1/p' "$work/output")
curl -sS --cacert "$ca" "https://login.market.localhost:$port/member/login.jhtml" >"$work/login"
for login in demo demo2 demo3; do LC_ALL=C grep -qF "$login / demo1234" "$work/login"; done
kill -0 "$pid"
if "$program" --shops 0 >"$work/refused" 2>&1; then exit 1; else status=$?; fi
[ "$status" -eq 2 ]
grep -q 'takes a number from 1 to 9' "$work/refused"
echo "the demo started, served the login page and kept running; it serves a changed page and several shops when asked"
