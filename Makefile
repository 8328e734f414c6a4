# Developer entry points. `make example` installs what running needs and `make test` what
# testing needs, on a fresh Debian machine (tools/setup.sh). Each step prints one line; its whole
# output is in a log under build/, whose tail is printed when the step fails (tools/step.sh).
SHELL := /bin/bash
BUILD := $(CURDIR)/build
R_LIB := $(BUILD)/Rlib
VERSION := $(shell sed -n 's/^Version: //p' DESCRIPTION)
JOBS := $(shell nproc 2>/dev/null || echo 2)
STEP := bash $(CURDIR)/tools/step.sh
# The real data sets beside the repository; tests skip when they are absent.
export PELLUX_SHARED_DATA ?= $(abspath $(CURDIR)/../shared/data)

.PHONY: setup setup-runtime setup-vignette setup-docs setup-site source-copy install vignette example
.PHONY: docs docs-check site
.PHONY: test format-check core-test core-sanitize core-libcxx r-check browser-test screenshot clean FORCE
.PHONY: fuzz fuzz-smoke fuzz-build valgrind
.PHONY: bench bench-scripts

setup-runtime:
	@bash tools/setup.sh runtime

setup-vignette:
	@bash tools/setup.sh vignette

setup-docs:
	@bash tools/setup.sh docs

setup-site:
	@bash tools/setup.sh site

setup:
	@bash tools/setup.sh test

# A copy of the package's files under build/ (tools/source_copy.sh).
SOURCE := $(BUILD)/source
COPY_SOURCE := bash tools/source_copy.sh $(SOURCE)

source-copy:
	@$(COPY_SOURCE)

# The files an installed package is built from, and the vignette's; the list itself is kept in
# build/package-files.txt, rewritten only when a file is added or removed.
PACKAGE_PATHS := DESCRIPTION NAMESPACE LICENSE R src man inst
list_files = $(sort $(wildcard $(shell \
  if git rev-parse --git-dir > /dev/null 2>&1; then git ls-files -co --exclude-standard -- $(1); \
  else find $(1) -type f ! -name '*.o' ! -name '*.so'; fi 2> /dev/null)))
PACKAGE_FILES := $(call list_files,$(PACKAGE_PATHS))
VIGNETTE_FILES := $(call list_files,vignettes)
FILE_LIST := $(BUILD)/package-files.txt

$(FILE_LIST): FORCE
	@mkdir -p $(BUILD)
	@printf '%s\n' $(PACKAGE_FILES) $(VIGNETTE_FILES) | cmp -s - $@ \
	  || printf '%s\n' $(PACKAGE_FILES) $(VIGNETTE_FILES) > $@

# The package installed into a private library under build/, again only when one of its files
# changed: the installed DESCRIPTION is the stamp (a failed install leaves the older one).
INSTALLED := $(R_LIB)/Pellux/DESCRIPTION
R_INSTALL := env MAKEFLAGS=-j$(JOBS) R CMD INSTALL --no-test-load --library=$(R_LIB)

$(INSTALLED): $(PACKAGE_FILES) $(FILE_LIST) | setup-runtime
	@$(COPY_SOURCE)
	@mkdir -p $(R_LIB)
	@$(STEP) $(BUILD)/install.log "Installing Pellux into build/Rlib" $(R_INSTALL) $(SOURCE)
	@touch $@

install: $(INSTALLED)

# The main job: a tour of the bundled example data set.
example: install
	@echo "Running the tour of the bundled oaks, inst/scripts/tour.R"
	@R_LIBS=$(R_LIB) Rscript inst/scripts/tour.R
	@echo
	@echo "Next: R_LIBS=build/Rlib R, then library(Pellux) and ?read_delta;" \
	  "make vignette adds vignette(\"pellux\")."

# The package with its vignette, built by R CMD build (knitr, rmarkdown and pandoc) and installed
# from the tarball into the same library. The temporary folders the two steps compile in differ:
# ccache, where it is used, is told to share its results between them.
VIGNETTE_BUILD := $(BUILD)/vignette
VIGNETTE_STAMP := $(VIGNETTE_BUILD)/installed.stamp

$(VIGNETTE_STAMP): $(PACKAGE_FILES) $(VIGNETTE_FILES) $(FILE_LIST) | setup-vignette
	@$(COPY_SOURCE)
	@rm -rf $(VIGNETTE_BUILD) && mkdir -p $(VIGNETTE_BUILD) $(R_LIB)
	@cd $(VIGNETTE_BUILD) && $(STEP) $(VIGNETTE_BUILD)/build.log \
	  "Building Pellux with its vignette (R CMD build)" \
	  env MAKEFLAGS=-j$(JOBS) CCACHE_NOHASHDIR=true R CMD build --no-manual $(SOURCE)
	@$(STEP) $(VIGNETTE_BUILD)/install.log "Installing it into build/Rlib" \
	  env CCACHE_NOHASHDIR=true $(R_INSTALL) $(VIGNETTE_BUILD)/Pellux_$(VERSION).tar.gz
	@touch $(INSTALLED) $@

vignette: $(VIGNETTE_STAMP)
	@echo 'The vignette: vignette("pellux") in R_LIBS=build/Rlib R; its file: build/Rlib/Pellux/doc/pellux.html'

# The help pages (man/) and NAMESPACE, written by roxygen2 from the #' blocks of R/: it reads
# the package's objects from the copy installed into build/Rlib.
ROXYGENISE := env R_LIBS=$(R_LIB) Rscript -e 'roxygen2::roxygenise()'
docs: install | setup-docs
	@$(STEP) $(BUILD)/docs.log "Writing man/ and NAMESPACE from the roxygen2 blocks" $(ROXYGENISE)

# The same in a copy of the sources, which must leave man/ and NAMESPACE as they are (part of
# `make test`): a block changed without `make docs` fails here.
DOCS_CHECK := $(BUILD)/docs-check
docs-check: install | setup-docs
	@bash tools/source_copy.sh $(DOCS_CHECK)
	@cd $(DOCS_CHECK) && $(STEP) $(BUILD)/docs-check.log \
	  "Checking that roxygen2 rewrites man/ and NAMESPACE unchanged" $(ROXYGENISE)
	@diff -r man $(DOCS_CHECK)/man && diff NAMESPACE $(DOCS_CHECK)/NAMESPACE \
	  || { echo "FAILED: man/ or NAMESPACE differ from the roxygen2 blocks: run make docs" >&2; exit 1; }

# The package's web site (pkgdown, _pkgdown.yml) in build/site, built from a copy of the sources
# with the package of build/Rlib: reference pages with their examples run, the vignette as an
# article, the news. It needs no network: pkgdown is told not to look the package up on CRAN,
# and where a network namespace can be made (unshare) it is built without any network at all.
SITE := $(BUILD)/site
SITE_SOURCE := $(BUILD)/site-source
OFFLINE := $(shell unshare -n true 2> /dev/null && echo unshare -n || \
  { unshare -rn true 2> /dev/null && echo unshare -rn; })
BUILD_SITE := options(pkgdown.internet = FALSE); \
  pkgdown::build_site(".", devel = FALSE, install = FALSE, new_process = FALSE, preview = FALSE, \
                      override = list(destination = "$(SITE)"))
site: install | setup-site
	@bash tools/source_copy.sh $(SITE_SOURCE)
	@rm -rf $(SITE)
	@cd $(SITE_SOURCE) && $(STEP) $(BUILD)/site.log \
	  "Building the pkgdown site into build/site$(if $(OFFLINE), without network)" \
	  env R_LIBS=$(R_LIB) $(OFFLINE) Rscript -e '$(BUILD_SITE)'
	@echo "The site: build/site/index.html"

# Every test.
test: setup docs-check site format-check core-test core-sanitize core-libcxx r-check browser-test bench-scripts fuzz-smoke valgrind

# Every C++ file as .clang-format lays it out (clang-format -i on a file mends it).
CXX_FILES = $(call list_files,src tests bench)
format-check:
	@$(STEP) $(BUILD)/format-check.log "Checking the layout of the C++ files (clang-format)" \
	  clang-format --dry-run -Werror $(filter %.cpp %.h,$(CXX_FILES))

# The C++ core alone, with its GoogleTest suite.
core-test:
	@$(STEP) $(BUILD)/core-build.log "Building the C++ core and its GoogleTest suite" \
	  bash -c 'cmake -S . -B $(BUILD)/core -DCMAKE_BUILD_TYPE=RelWithDebInfo && \
	           cmake --build $(BUILD)/core -j $(JOBS)'
	@cd $(BUILD)/core && $(STEP) -s 'tests passed' $(BUILD)/core-test.log \
	  "Running the GoogleTest suite" ctest --output-on-failure -j $(JOBS)

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer.
core-sanitize:
	@$(STEP) $(BUILD)/sanitize-build.log "Building the C++ core and its suite with ASan and UBSan" \
	  bash -c 'cmake -S . -B $(BUILD)/sanitize -DCMAKE_BUILD_TYPE=Debug -DPELLUX_SANITIZE=ON && \
	           cmake --build $(BUILD)/sanitize -j $(JOBS)'
	@cd $(BUILD)/sanitize && $(STEP) -s 'tests passed' $(BUILD)/sanitize-test.log \
	  "Running the suite under the sanitizers" ctest --output-on-failure -j $(JOBS)

# The same suite built with clang and libc++, the standard library of macOS toolchains
# (Debian's libc++-dev and libc++abi-dev); GoogleTest is built from its sources (Debian's
# googletest) with them.
GTEST_SOURCE ?= /usr/src/googletest
core-libcxx:
	@$(STEP) $(BUILD)/libcxx-build.log "Building the C++ core and its suite with clang and libc++" \
	  bash -c 'cmake -S . -B $(BUILD)/libcxx -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	             -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	             -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DPELLUX_GTEST_SOURCE=$(GTEST_SOURCE) && \
	           cmake --build $(BUILD)/libcxx -j $(JOBS)'
	@cd $(BUILD)/libcxx && $(STEP) -s 'tests passed' $(BUILD)/libcxx-test.log \
	  "Running the suite built with libc++" ctest --output-on-failure -j $(JOBS)

# The R package as CRAN checks it, testthat suite included.
CHECK_BUILD := $(BUILD)/check
r-check: source-copy
	@rm -rf $(CHECK_BUILD) && mkdir -p $(CHECK_BUILD)
	@cd $(CHECK_BUILD) && $(STEP) $(CHECK_BUILD)/build.log "Building the package (R CMD build)" \
	  env MAKEFLAGS=-j$(JOBS) R CMD build $(SOURCE)
	@cd $(CHECK_BUILD) && STEP_TAIL=60 $(STEP) -s '^Status:' $(CHECK_BUILD)/check.log \
	  "Checking it (R CMD check --as-cran, testthat suite included)" \
	  env MAKEFLAGS=-j$(JOBS) _R_CHECK_CRAN_INCOMING_REMOTE_=false _R_CHECK_SYSTEM_CLOCK_=false \
	  _R_CHECK_FORCE_SUGGESTS_=false R CMD check --as-cran --no-manual Pellux_$(VERSION).tar.gz
	@! grep -E "^Status:.*(ERROR|WARNING)" $(CHECK_BUILD)/Pellux.Rcheck/00check.log \
	  || { grep -A12 -E "\.\.\. (WARNING|ERROR)" $(CHECK_BUILD)/Pellux.Rcheck/00check.log; exit 1; }

# The identification page of write_delta_key_html in Debian's Chromium (tests/browser): R writes
# the pages and the answers they must give, puppeteer-core (npm, pinned by package-lock.json)
# clicks and types in them. The npm packages are installed again when the lock file changes.
BROWSER_BUILD := $(BUILD)/browser
BROWSER_NPM := tests/browser/node_modules/.installed

$(BROWSER_NPM): tests/browser/package.json tests/browser/package-lock.json
	@bash tools/setup.sh test
	@cd tests/browser && $(STEP) $(BUILD)/browser-npm.log \
	  "Installing the browser test's npm packages (npm ci)" npm ci --no-audit --no-fund
	@touch $@

browser-test: install $(BROWSER_NPM)
	@rm -rf $(BROWSER_BUILD)
	@$(STEP) $(BUILD)/browser-pages.log "Writing the pages of the browser test and their answers" \
	  env R_LIBS=$(R_LIB) Rscript tests/browser/write_pages.R $(BROWSER_BUILD)
	@cd tests/browser && $(STEP) -s '^# pass ' $(BUILD)/browser-test.log \
	  "Running the identification page in Chromium" \
	  env PELLUX_BROWSER_PAGES=$(BROWSER_BUILD) node --test key_page.test.mjs

# The README's pictures of the page for the oaks, with their directive files, at a desktop's and a
# phone's width (man/figures), taken by the browser of the tests.
OAKS_PAGE := $(BUILD)/screenshot/oaks.html
OAKS_R := p <- Pellux::read_delta(system.file("extdata", "quercus", package = "Pellux")); \
  Pellux::write_delta_key_html(p, "$(OAKS_PAGE)", directives = c("toint", "intkey.ink"))
screenshot: install $(BROWSER_NPM)
	@mkdir -p $(dir $(OAKS_PAGE))
	@R_LIBS=$(R_LIB) Rscript -e '$(OAKS_R)'
	@cd tests/browser && node screenshot.mjs $(OAKS_PAGE) $(CURDIR)/man/figures
	@echo "Written: man/figures/key-page-desktop.png, man/figures/key-page-phone.png"

# libFuzzer targets of the readers (clang, ASan, UBSan): each runs for
# FUZZ_SECONDS on its seed corpus (tests/fuzz/corpus/<target>, left as it is)
# and on what it finds (build/fuzz/corpus/<target>). A crash stops the run and
# leaves its input in build/fuzz/artifacts/.
FUZZ_SECONDS ?= 600
FUZZ_TARGETS := chars items specs attribute model directives describe sdd
FUZZ_BUILD := $(BUILD)/fuzz

fuzz-build:
	@$(STEP) $(FUZZ_BUILD)/build.log "Building the fuzz targets with clang" \
	  bash -c 'cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ \
	             -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLUX_FUZZ=ON -DPELLUX_TESTS=OFF && \
	           cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))'

fuzz: fuzz-build
	@mkdir -p $(FUZZ_BUILD)/artifacts
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  STEP_TAIL=60 $(STEP) -s 'Done [0-9]+ runs' $(FUZZ_BUILD)/$$t.log \
	    "Fuzzing fuzz_$$t for $(FUZZ_SECONDS) s" \
	    $(FUZZ_BUILD)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=30 \
	    -max_len=8192 -dict=tests/fuzz/delta.dict -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$t- \
	    $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t || exit 1; \
	done

# The same for half a minute per target: part of `make test`.
fuzz-smoke:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=30

# The testthat suite under valgrind's memcheck, on the package installed into
# build/Rlib (a few minutes; part of `make test`; the heavy loops of
# test-hostile.R are shorter), its files shared out among up to four R
# processes under valgrind, one a core (tools/valgrind_tests.sh). An invalid
# read or write, a use of an uninitialised value or a block definitely lost
# fails it; what R and its libraries report themselves is suppressed by
# tools/valgrind.supp. The reports are build/valgrind/memcheck-N.log.
VALGRIND_BUILD := $(BUILD)/valgrind
VALGRIND_WORKERS := $(shell n=$(JOBS); echo $$(( n < 4 ? n : 4 )))
VALGRIND_OPTIONS := --tool=memcheck --error-exitcode=42 --leak-check=full \
  --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --suppressions=$(CURDIR)/tools/valgrind.supp

valgrind: setup install source-copy
	@rm -rf $(VALGRIND_BUILD)
	@STEP_TAIL=80 $(STEP) -s "ERROR SUMMARY" $(VALGRIND_BUILD)/tests.log \
	  "Running the testthat suite under valgrind's memcheck ($(VALGRIND_WORKERS) processes)" \
	  env PELLUX_VALGRIND=1 R_LIBS=$(R_LIB) \
	  bash tools/valgrind_tests.sh $(SOURCE)/tests/testthat $(VALGRIND_BUILD) $(VALGRIND_WORKERS) \
	  $(VALGRIND_OPTIONS)

# The benchmark, not a test: Pellux beside readLines, fread, read.csv and ape on generated data
# sets, written to bench/results.md (bench/README.md). BENCH_RUNS, BENCH_SETS choose the runs.
bench:
	@bash tools/setup.sh bench
	@bash bench/run.sh

# The benchmark's scripts read without running (part of `make test`): one broken by a change
# fails here, not at the end of a long `make bench`.
bench-scripts:
	@$(STEP) $(BUILD)/bench-scripts.log "Reading the benchmark's scripts (R and JavaScript)" \
	  bash -c 'for f in bench/*.R; do Rscript -e "invisible(parse(\"$$f\"))" || exit 1; done && \
	           node --check bench/key_page.mjs && bash -n bench/run.sh'

clean:
	rm -rf $(BUILD)
