#!/bin/sh
# qf_link_report.sh <report> <link command...>: runs the link, writing what the linker prints (its
# list of removed sections) to <report> instead of the build's output; a failed link shows it.
report="$1"
shift
"$@" >"$report" 2>&1 || {
  status=$?
  cat "$report" >&2
  exit "$status"
}
