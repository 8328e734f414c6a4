#!/usr/bin/env bash
# Copies the package's files (tracked, and new ones git does not ignore) into DEST:
#   tools/source_copy.sh DEST
# Nothing that compiling in place leaves in src/ is copied (R CMD INSTALL would reuse stale
# objects), nor anything under build/. When src/ is the same as in the previous copy, that copy's
# objects are kept, so that a change of the R code or the help pages installs without compiling.
set -euo pipefail

dest="$1"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
new="$dest.new"
rm -rf "$new" && mkdir -p "$new"
cd "$repo"
if git rev-parse --git-dir > /dev/null 2>&1; then
  git ls-files -z -co --exclude-standard | tar -c --null --ignore-failed-read -T - 2> /dev/null
else
  tar -c --exclude=./build --exclude='*.o' --exclude='*.so' .
fi | tar -x -C "$new"

if [[ -d "$dest/src" && -d "$new/src" ]] &&
   diff -rq -x '*.o' -x '*.so' "$dest/src" "$new/src" > /dev/null 2>&1; then
  (cd "$dest/src" && find . \( -name '*.o' -o -name '*.so' \) -print0 | tar -c --null -T -) \
    | tar -x -C "$new/src"
fi
rm -rf "$dest"
mv "$new" "$dest"
