#!/usr/bin/env bash
# One quiet step of the Makefile:
#   tools/step.sh [-s PATTERN] LOG TITLE COMMAND...
# prints TITLE, runs COMMAND with all its output in LOG and, on success, ends the line with the
# time taken and the last line of LOG matching PATTERN (a grep -E pattern). On failure, prints
# the log's tail.
set -uo pipefail

summary=""
if [[ "${1:-}" == "-s" ]]; then
  summary="$2"
  shift 2
fi
(($# >= 3)) || { echo "usage: tools/step.sh [-s PATTERN] LOG TITLE COMMAND..." >&2; exit 2; }
log="$1"
title="$2"
shift 2

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$(dirname "$log")"
shown="${log#"$repo"/}"
printf '%s (log: %s)' "$title" "$shown"
SECONDS=0
if "$@" > "$log" 2>&1; then
  printf ': %d s' "$SECONDS"
  if [[ -n "$summary" ]]; then
    found="$(grep -E -- "$summary" "$log" | tail -n 1)"
    [[ -n "$found" ]] && printf ', %s' "$found"
  fi
  printf '\n'
else
  status=$?
  printf '\n'
  tail -n "${STEP_TAIL:-40}" "$log"
  echo "FAILED: $title (exit status $status; the whole log is $shown)" >&2
  exit "$status"
fi
