#!/usr/bin/env bash
# tesmira --export-history writes the journal of ratings as CSV and ends,
# with no display to open a window on: the journal is made where the program
# keeps it, and the file holds the byte-order mark and the column titles.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/data" \
  "$program" --export-history "$work/history.csv" --since 2026-01-01 >"$work/output"
grep -q '0 ratings written to' "$work/output"
[ -f "$work/data/Tesmira/journal.sqlite" ]
printf '\xef\xbb\xbf时间,订单编号,买家,评价,来源,结果,内容\r\n' | cmp - "$work/history.csv"

status=0
env -u DISPLAY "$program" --export-history 2>/dev/null || status=$?
[ "$status" -eq 2 ]
echo "the history was exported with no display, and a mistaken line ended with 2"
