#!/usr/bin/env bash
# Runs a windows' test built with ThreadSanitizer and fails on any report
# whose racing (or faulting) access is in the project's own code. Reports
# from inside Qt, Chromium, GLib or Mesa, whose synchronisation the
# sanitizer cannot see (they are not built with it), are counted and left.
#   thread_sanitizer_reports.sh SOURCE_DIRECTORY TEST [ARGUMENTS...]
set -uo pipefail
root=${1:?usage: thread_sanitizer_reports.sh SOURCE_DIRECTORY TEST [ARGUMENTS...]}
shift
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# Accesses whose synchronisation lies wholly inside such a library, though
# the access is ours, are named one by one, with the reason, in the
# suppressions beside this script.
suppressions="$(cd "$(dirname "$0")" && pwd)/thread_sanitizer.supp"
TSAN_OPTIONS="halt_on_error=0 exitcode=0 report_signal_unsafe=0 suppressions=$suppressions log_path=$logs/report ${TSAN_OPTIONS:-}" \
  "$@"
status=$?
# The first frame of each access stack that is not the sanitizer's own
# interceptor: where the access happened.
ours=$(cat "$logs"/report* 2>/dev/null | awk -v root="$root" '
  # A data race names its two accesses; any other report (a use after
  # free, a thread leak, a lock-order inversion) starts with its own stack.
  /^WARNING: ThreadSanitizer/ { reports++; inStack = ($0 !~ /data race/); next }
  /^  (Previous )?([Aa]tomic )?([Ww]rite|[Rr]ead) of size/ { inStack = 1; next }
  /^  [A-Z]/ { inStack = 0; next }
  inStack && /^    #[0-9]+ / {
    if ($0 ~ /libsanitizer|libtsan/) next
    inStack = 0
    if (index($0, root "/src/") || index($0, root "/tests/") || index($0, root "/marketsim/") ||
        index($0, "/layers/tesmira_")) {
      print; found++
    }
  }
  END { printf "thread sanitizer: %d reports, %d in the project'\''s code\n", reports, found > "/dev/stderr" }
')
if [ -n "$ours" ]; then
  echo "thread sanitizer: reports in the project's code:"
  echo "$ours"
  cat "$logs"/report*
  exit 1
fi
exit $status
