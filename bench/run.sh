#!/usr/bin/env bash
# Pellux side by side with the readers an R user would use instead.
#
#   bench/run.sh            (or: make bench)
#
# Generates the three data sets into bench/data/ when they are missing, installs the package from
# the working tree into a library of its own, measures, and writes bench/results.md (also printed).
# Settings (environment):
#   BENCH_RUNS          runs per figure, each a fresh R process; the median is reported (default 5)
#   BENCH_SETS          data sets to measure (default "small medium large")
#   BENCH_PAGE_SETS     of those, the sets whose identification page is measured in Chromium
#                       (default "medium large")
#   BENCH_QUERY_CALLS   calls per query after one parse; the median is reported (default 11)
#   BENCH_LIB           library the package is installed into (default build/bench/Rlib)
#   BENCH_OUT           results table (default bench/results.md)
#   BENCH_GENERATOR     data set generator (default ../shared/tools/gen_delta.py)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/.." && pwd)"
data="$here/data"
generator="${BENCH_GENERATOR:-$repo/../shared/tools/gen_delta.py}"
export BENCH_RUNS="${BENCH_RUNS:-5}"
export BENCH_SETS="${BENCH_SETS:-small medium large}"
export BENCH_QUERY_CALLS="${BENCH_QUERY_CALLS:-11}"
export BENCH_LIB="${BENCH_LIB:-$repo/build/bench/Rlib}"
export BENCH_OUT="${BENCH_OUT:-$here/results.md}"
export BENCH_DATA="$data"
# The identification page's measure runs from the repository (bench/key_page.mjs, tests/browser).
export BENCH_REPO="$repo"
seed=1
# Far above any item's joined attribute text: no attribute is dropped.
max_item_text=100000000

for value in "$BENCH_RUNS" "$BENCH_QUERY_CALLS"; do
  [[ "$value" =~ ^[1-9][0-9]*$ ]] || { echo "bench: runs and calls must be positive integers" >&2; exit 2; }
done

# The three data sets: characters x items.
set_size() {
  case "$1" in
    small) echo "100 1000" ;;
    medium) echo "500 10000" ;;
    large) echo "500 40000" ;;
    *) return 1 ;;
  esac
}

for set in $BENCH_SETS; do
  size="$(set_size "$set")" || { echo "bench: unknown data set '$set' (small, medium, large)" >&2; exit 2; }
  read -r chars items <<< "$size"
  dir="$data/$set"
  stamp="$dir/.generated"
  wanted="chars=$chars items=$items seed=$seed max-item-text=$max_item_text"
  if [[ -f "$stamp" && "$(cat "$stamp")" == "$wanted" ]]; then
    continue
  fi
  [[ -f "$generator" ]] || { echo "bench: the generator $generator is missing" >&2; exit 1; }
  echo "bench: generating the $set data set ($chars characters x $items items) into $dir"
  rm -rf "$dir"
  mkdir -p "$data"
  python3 "$generator" --chars "$chars" --items "$items" --seed "$seed" \
    --max-item-text "$max_item_text" "$dir" > "$data/$set.log"
  cat "$data/$set.log"
  grep -q "attributes dropped=0" "$data/$set.log" \
    || { echo "bench: the generator dropped attributes from the $set data set" >&2; exit 1; }
  echo "$wanted" > "$stamp"
done

# The sparse set of the key's figures: 969 items of 187 characters, each item coding about 0.6 of
# them, as a published set of viruses does.
sparse="$data/sparse"
sparse_wanted="chars=187 items=969 seed=$seed coverage=0.6"
if [[ ! -f "$sparse/.generated" || "$(cat "$sparse/.generated")" != "$sparse_wanted" ]]; then
  [[ -f "$generator" ]] || { echo "bench: the generator $generator is missing" >&2; exit 1; }
  rm -rf "$sparse"
  mkdir -p "$data"
  python3 "$generator" --chars 187 --items 969 --seed "$seed" --coverage 0.6 "$sparse" > "$data/sparse.log"
  echo "$sparse_wanted" > "$sparse/.generated"
fi

# The package as it is in the working tree (committed or not), built from a clean copy so that
# objects left in src/ by other builds play no part.
echo "bench: installing Pellux from $repo into $BENCH_LIB"
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
mkdir -p "$copy/Pellux" "$BENCH_LIB"
if git -C "$repo" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  (cd "$repo" && git ls-files -z --cached --others --exclude-standard -- DESCRIPTION NAMESPACE LICENSE R src man inst \
     | while IFS= read -r -d '' file; do [[ -e "$file" ]] && printf '%s\0' "$file"; done \
     | tar --null -T - -cf -) | tar -xf - -C "$copy/Pellux"
else
  (cd "$repo" && tar --exclude='*.o' --exclude='*.so' -cf - DESCRIPTION NAMESPACE LICENSE R src man inst) \
    | tar -xf - -C "$copy/Pellux"
fi
MAKEFLAGS="-j$(nproc 2>/dev/null || echo 2)" R CMD INSTALL --no-test-load --library="$BENCH_LIB" "$copy/Pellux" > "$copy/install.log" 2>&1 \
  || { cat "$copy/install.log"; exit 1; }
export BENCH_INSTALLED="$(cd "$repo" && git describe --always --dirty 2>/dev/null || echo unknown)"

# The core's parse on its own, its items file read on one thread or two (bench/parse_threads.cpp),
# compiled from the same copy with the compiler and flags R builds the package with.
echo "bench: compiling the core's parse program"
export BENCH_CORE="$copy/parse_threads"
(cd "$copy/Pellux/src" \
   && $(R CMD config CXX17) $(R CMD config CXX17STD) $(R CMD config CXX17FLAGS) -DNDEBUG -pthread -I. \
        file/*.cpp delta/*.cpp model/*.cpp work/*.cpp "$here/parse_threads.cpp" -o "$BENCH_CORE") \
  > "$copy/core.log" 2>&1 || { cat "$copy/core.log"; exit 1; }

# The scripts run from a copy, so that editing them does not disturb a run in progress.
cp "$here/driver.R" "$here/measure.R" "$here/queries.R" "$here/key.R" "$copy/"
Rscript "$copy/driver.R"
