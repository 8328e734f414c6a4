#!/usr/bin/env bash
# Installs what building, running and testing Pellux need, when missing.
# Debian packages through apt-get; nothing is installed that is already there.
set -euo pipefail

packages=(
  make g++ cmake libgtest-dev          # the C++ core and its unit tests
  clang libclang-rt-14-dev             # fuzzing and sanitizers
  valgrind                             # memory checks of the R suite
  r-base-dev r-cran-rcpp               # the R package
  r-cran-testthat r-cran-knitr r-cran-rmarkdown pandoc   # its tests, vignette, README check
  r-cran-ape                           # NEXUS round trip tests (suggested package)
  r-cran-data.table                    # the benchmark's fread comparison
  qpdf tidy                            # R CMD check --as-cran helpers
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
