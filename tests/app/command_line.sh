#!/usr/bin/env bash
# The program's command line, run for real with no display: each line of the
# table gives the arguments, the exit code, the stream that speaks and a text
# it must hold. Then --export-history writes the journal of ratings where
# the program keeps it, as CSV or as a workbook, and --diagnostics an archive
# with the versions, each ending without opening a window.
set -euo pipefail
program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"
unset DISPLAY WAYLAND_DISPLAY

failures=0
check() {
  local code=$1 stream=$2 text=$3
  shift 3
  local status=0
  "$program" "$@" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne "$code" ] || ! grep -qF -- "$text" "$work/$stream"; then
    echo "tesmira $*: ended with $status, wanted $code and \"$text\" on std$stream" >&2
    failures=$((failures + 1))
  fi
  if [ "$stream" = out ] && [ -s "$work/err" ]; then
    echo "tesmira $*: wrote to stderr besides: $(cat "$work/err")" >&2
    failures=$((failures + 1))
  fi
}

#     code stream text                                      arguments
check 0 out "Usage: tesmira [--background]"                 --help
check 0 out "Usage: tesmira [--background]"                 -h
check 0 out "tesmira $version"                              --version
check 0 out "Usage: tesmira"                                --version --help
check 2 err "unknown option --bogus"                        --bogus
check 2 err "Usage: tesmira"                                --bogus
check 2 err "unknown option -platform"                      -platform offscreen
check 2 err "--export-history needs the file to write"      --export-history
check 2 err "--since needs a day written YYYY-MM-DD"        --export-history "$work/h.csv" --since 2026-13-40
check 2 err "--since goes with --export-history"            --since 2026-01-01
check 1 err "cannot be written"                             --export-history "$work/no/such/dir/h.csv"
check 0 out "0 ratings written to $work/history.csv"        --export-history "$work/history.csv" --since 2026-01-01
check 0 out "0 ratings written to $work/history.XLSX"       --export-history "$work/history.XLSX"
check 2 err "--diagnostics needs the archive file to write" --diagnostics
check 1 err "cannot be written"                             --diagnostics "$work/no/such/dir/d.tar.gz"
check 0 out "diagnostics written to $work/d.tar.gz"         --diagnostics "$work/d.tar.gz"
check 1 err "one of the program's own files"                --diagnostics "$work/data/Tesmira/journal.sqlite"
[ "$failures" -eq 0 ] || exit 1

# The archive holds the versions of the program and of its libraries.
tar -xzOf "$work/d.tar.gz" versions.txt | grep -q "^tesmira $version$"
tar -xzOf "$work/d.tar.gz" versions.txt | grep -q "^SQLite "
tar -xzOf "$work/d.tar.gz" versions.txt | grep -q "^libcurl/"

[ -f "$work/data/Tesmira/journal.sqlite" ]
[ "$(head -c 6 "$work/data/Tesmira/journal.sqlite")" = "SQLite" ]  # not replaced by an archive
# Its log, or a note that none was found.
tar -tzf "$work/d.tar.gz" | grep -qE "^(log/|log-missing.txt$)"
# The seller's alone: the data folder, the journal, a new export.
[ "$(stat -c %a "$work/data/Tesmira")" = 700 ]
[ "$(stat -c %a "$work/data/Tesmira/journal.sqlite")" = 600 ]
[ "$(stat -c %a "$work/history.csv")" = 600 ]
[ "$(stat -c %a "$work/history.XLSX")" = 600 ]
# Without a home there is nowhere to keep them: it says so, and writes nothing.
status=0
env -u HOME -u XDG_DATA_HOME "$program" --export-history "$work/h2.csv" 2>"$work/err" || status=$?
[ "$status" -eq 1 ]
grep -q "no home folder" "$work/err"
[ ! -e "$work/h2.csv" ]
printf '\xef\xbb\xbf时间,订单编号,买家,评价,来源,结果,内容,原因,店铺\r\n' | cmp - "$work/history.csv"
# A name ending in .xlsx, in any case, is a workbook: a zip.
[ "$(head -c 2 "$work/history.XLSX")" = PK ]
echo "every line of the table ended as it should, and the history was exported with no display"
