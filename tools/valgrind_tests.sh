#!/usr/bin/env bash
# The testthat suite under valgrind's memcheck, its test files shared out
# among WORKERS R processes that each run under valgrind (memcheck runs a
# process on one core, so that several of them use the machine's cores):
#   tools/valgrind_tests.sh TESTS_DIR OUT_DIR WORKERS VALGRIND_OPTION...
# Each worker takes the next file of a queue (largest files first) until
# none is left; its test output is OUT_DIR/tests-N.log and valgrind's report
# OUT_DIR/memcheck-N.log. Fails when a test fails or valgrind finds an error.
set -euo pipefail

(($# >= 3)) || { echo "usage: tools/valgrind_tests.sh TESTS_DIR OUT_DIR WORKERS VALGRIND_OPTION..." >&2; exit 2; }
tests="$(cd "$1" && pwd)"
out="$(mkdir -p "$2" && cd "$2" && pwd)"
workers="$3"
shift 3
[[ "$workers" =~ ^[1-9][0-9]*$ ]] || { echo "valgrind_tests: WORKERS must be a positive integer" >&2; exit 2; }

queue="$out/queue"
taken="$out/taken"
rm -rf "$queue" "$taken"
mkdir -p "$queue" "$taken"
n=0
while IFS= read -r file; do
  printf -v entry '%03d-%s' "$n" "$file"
  : > "$queue/$entry"
  n=$((n + 1))
done < <(cd "$tests" && ls -S test-*.R)

# A worker renames the first entry of the queue into taken/: only one
# worker's rename of an entry succeeds.
cat > "$out/worker.R" <<'R'
queue <- Sys.getenv("PELLUX_TEST_QUEUE")
taken <- Sys.getenv("PELLUX_TEST_TAKEN")
repeat {
  entry <- NULL
  for (waiting in sort(list.files(queue))) {
    if (suppressWarnings(file.rename(file.path(queue, waiting), file.path(taken, waiting)))) {
      entry <- waiting
      break
    }
  }
  if (is.null(entry)) break
  name <- sub("^[0-9]+-test-(.*)[.]R$", "\\1", entry)
  cat(sprintf("== %s (%s)\n", name, format(Sys.time(), "%H:%M:%S")))
  testthat::test_dir(".", filter = paste0("^", name, "$"), package = "Pellux",
                     load_package = "installed", stop_on_failure = TRUE)
}
R

cd "$tests"
pids=()
for w in $(seq "$workers"); do
  PELLUX_TEST_QUEUE="$queue" PELLUX_TEST_TAKEN="$taken" \
    R -d "valgrind $* --log-file=$out/memcheck-$w.log" --vanilla -f "$out/worker.R" \
    > "$out/tests-$w.log" 2>&1 &
  pids+=("$!")
done
failed=0
for w in "${!pids[@]}"; do
  if ! wait "${pids[$w]}"; then
    failed=1
    echo "worker $((w + 1)) failed: $out/tests-$((w + 1)).log, $out/memcheck-$((w + 1)).log"
    tail -n 40 "$out/tests-$((w + 1)).log"
    grep -A25 -E "Invalid|uninitialised|definitely lost in" "$out/memcheck-$((w + 1)).log" || true
  fi
done
# Every test file has been taken, by a worker that ended well.
left="$(ls "$queue")"
[[ -z "$left" ]] || { echo "test files no worker ran: $left"; failed=1; }
grep -h "ERROR SUMMARY" "$out"/memcheck-*.log
exit "$failed"
