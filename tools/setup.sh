#!/usr/bin/env bash
# Installs the Debian packages that a use of Pellux needs, when missing:
#   tools/setup.sh SET...   SET: runtime, vignette, docs, site, test or bench
# Prints one line; apt-get's output goes to build/setup.log (its tail on failure).
set -euo pipefail

# Building and running the package: R with its headers and compilers, Rcpp, cli (progress bars),
# and libxml2 (reading SDD).
runtime=(r-base-dev r-cran-rcpp r-cran-cli libxml2-dev)
# Building the vignette.
vignette=(r-cran-knitr r-cran-rmarkdown pandoc)
# Writing the help pages and NAMESPACE from the roxygen2 blocks.
docs=(r-cran-roxygen2)
# Building the package's web site.
site=(r-cran-pkgdown)
# Every test: the C++ core and its unit tests, fuzzing and sanitizers, the core built with libc++
# (with GoogleTest's sources), a locale with a decimal comma made for the tests, memory checks of
# the R suite, the testthat suite with the suggested packages, R CMD check --as-cran's helpers, and
# xmllint (the SDD schema check).
test=(make g++ cmake libgtest-dev googletest clang clang-format libclang-rt-14-dev libc++-dev libc++abi-dev
      locales valgrind r-cran-testthat r-cran-jsonlite r-cran-ape r-cran-phangorn r-cran-cluster qpdf tidy
      chromium libxml2-utils)
# Node.js and npm drive the browser test; a machine that has them from elsewhere keeps them.
node_packages=(nodejs npm)
# The benchmark: the readers Pellux is measured against, and the data set generator.
bench=(r-cran-data.table r-cran-ape python3)

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
log="$repo/build/setup.log"

(($#)) || { echo "usage: tools/setup.sh runtime|vignette|docs|site|test|bench..." >&2; exit 2; }
wanted=()
for set in "$@"; do
  case "$set" in
    runtime) wanted+=("${runtime[@]}") ;;
    vignette) wanted+=("${runtime[@]}" "${vignette[@]}") ;;
    docs) wanted+=("${runtime[@]}" "${docs[@]}") ;;
    site) wanted+=("${runtime[@]}" "${vignette[@]}" "${site[@]}") ;;
    test)
      wanted+=("${runtime[@]}" "${vignette[@]}" "${docs[@]}" "${site[@]}" "${test[@]}")
      command -v node > /dev/null && command -v npm > /dev/null || wanted+=("${node_packages[@]}")
      ;;
    bench) wanted+=("${runtime[@]}" "${bench[@]}") ;;
    *) echo "setup: unknown set '$set' (runtime, vignette, docs, site, test, bench)" >&2; exit 2 ;;
  esac
done

missing=()
for package in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$package")
done
((${#missing[@]})) || exit 0

echo "Installing Debian packages: ${missing[*]} (log: build/setup.log)"
mkdir -p "$(dirname "$log")"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
{
  $sudo apt-get update -q &&
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
} > "$log" 2>&1 || { tail -n 30 "$log"; echo "setup: apt-get failed (build/setup.log)" >&2; exit 1; }
