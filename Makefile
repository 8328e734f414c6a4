# Developer entry points. `make example` and `make test` set up a fresh machine first.
SHELL := /bin/bash
BUILD := $(CURDIR)/build
R_LIB := $(BUILD)/Rlib
VERSION := $(shell sed -n 's/^Version: //p' DESCRIPTION)
JOBS := $(shell nproc 2>/dev/null || echo 2)
# The real data sets beside the repository; tests skip when they are absent.
export PELLUX_SHARED_DATA ?= $(abspath $(CURDIR)/../shared/data)

.PHONY: setup source-copy install example test core-test core-sanitize r-check clean
.PHONY: fuzz fuzz-smoke fuzz-build valgrind
.PHONY: bench

setup:
	@bash tools/setup.sh

# A copy of the package's files (tracked, and new ones git does not ignore),
# without what compiling in place leaves in src/ (R CMD INSTALL would reuse
# stale objects) or anything under build/.
SOURCE := $(BUILD)/source
source-copy:
	rm -rf $(SOURCE) && mkdir -p $(SOURCE)
	if git rev-parse --git-dir > /dev/null 2>&1; then \
	  git ls-files -z -co --exclude-standard | tar -c --null --ignore-failed-read -T - 2> /dev/null; \
	else \
	  tar -c --exclude=./build --exclude='*.o' --exclude='*.so' .; \
	fi | tar -x -C $(SOURCE)

# The package installed into a private library under build/.
install: setup source-copy
	@mkdir -p $(R_LIB)
	R CMD INSTALL --no-test-load --library=$(R_LIB) $(SOURCE) > $(BUILD)/install.log 2>&1 \
	  || { cat $(BUILD)/install.log; exit 1; }

# The main job: a tour of the bundled example data set.
example: install
	R_LIBS=$(R_LIB) Rscript inst/scripts/tour.R

# Every test.
test: setup core-test core-sanitize r-check fuzz-smoke valgrind

# The C++ core alone, with its GoogleTest suite.
core-test:
	cmake -S . -B $(BUILD)/core -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	cmake --build $(BUILD)/core -j $(JOBS)
	cd $(BUILD)/core && ctest --output-on-failure -j $(JOBS)

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer.
core-sanitize:
	cmake -S . -B $(BUILD)/sanitize -DCMAKE_BUILD_TYPE=Debug -DPELLUX_SANITIZE=ON > /dev/null
	cmake --build $(BUILD)/sanitize -j $(JOBS)
	cd $(BUILD)/sanitize && ctest --output-on-failure -j $(JOBS)

# The R package as CRAN checks it, testthat suite included.
r-check: source-copy
	rm -rf $(BUILD)/check && mkdir -p $(BUILD)/check
	cd $(BUILD)/check && R CMD build $(SOURCE) > build.log 2>&1 || { cat build.log; exit 1; }
	cd $(BUILD)/check && _R_CHECK_CRAN_INCOMING_REMOTE_=false _R_CHECK_SYSTEM_CLOCK_=false \
	  _R_CHECK_FORCE_SUGGESTS_=false \
	  R CMD check --as-cran --no-manual Pellux_$(VERSION).tar.gz
	@! grep -E "^Status:.*(ERROR|WARNING)" $(BUILD)/check/Pellux.Rcheck/00check.log

# libFuzzer targets of the readers (clang, ASan, UBSan): each runs for
# FUZZ_SECONDS on its seed corpus (tests/fuzz/corpus/<target>, left as it is)
# and on what it finds (build/fuzz/corpus/<target>). A crash stops the run and
# leaves its input in build/fuzz/artifacts/.
FUZZ_SECONDS ?= 600
FUZZ_TARGETS := chars items specs attribute model
FUZZ_BUILD := $(BUILD)/fuzz

fuzz-build:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPELLUX_FUZZ=ON -DPELLUX_TESTS=OFF > /dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

fuzz: fuzz-build
	@mkdir -p $(FUZZ_BUILD)/artifacts
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  echo "fuzz_$$t: $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=30 -max_len=8192 \
	    -dict=tests/fuzz/delta.dict -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$t- \
	    $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t > $(FUZZ_BUILD)/$$t.log 2>&1 \
	    || { tail -n 60 $(FUZZ_BUILD)/$$t.log; exit 1; }; \
	  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" $(FUZZ_BUILD)/$$t.log; \
	done

# The same for about a minute per target: part of `make test`.
fuzz-smoke:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=60

# The testthat suite under valgrind's memcheck, on the package installed from
# the source copy into build/valgrind/lib (a few minutes; part of `make test`;
# the heavy loops of test-hostile.R are shorter). An invalid read or
# write, a use of an uninitialised value or a block definitely lost fails it;
# what R and its libraries report themselves is suppressed by
# tools/valgrind.supp. The report is build/valgrind/memcheck.log.
VALGRIND_BUILD := $(BUILD)/valgrind
VALGRIND := valgrind --tool=memcheck --error-exitcode=42 --leak-check=full \
  --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --suppressions=$(CURDIR)/tools/valgrind.supp --log-file=$(VALGRIND_BUILD)/memcheck.log

valgrind: setup source-copy
	rm -rf $(VALGRIND_BUILD) && mkdir -p $(VALGRIND_BUILD)/lib
	R CMD INSTALL --no-test-load --library=$(VALGRIND_BUILD)/lib $(SOURCE) \
	  > $(VALGRIND_BUILD)/install.log 2>&1 || { cat $(VALGRIND_BUILD)/install.log; exit 1; }
	echo 'testthat::test_dir(".", package = "Pellux", load_package = "installed", stop_on_failure = TRUE)' \
	  > $(VALGRIND_BUILD)/run-tests.R
	cd $(SOURCE)/tests/testthat && PELLUX_VALGRIND=1 R_LIBS=$(VALGRIND_BUILD)/lib \
	  R -d "$(VALGRIND)" --vanilla -f $(VALGRIND_BUILD)/run-tests.R \
	  || { grep -A25 -E "Invalid|uninitialised|definitely lost in" $(VALGRIND_BUILD)/memcheck.log; exit 1; }
	@grep -E "ERROR SUMMARY|definitely lost" $(VALGRIND_BUILD)/memcheck.log

# The benchmark, not a test: Pellux beside readLines, fread, read.csv and ape on generated data
# sets, written to bench/results.md (bench/README.md). BENCH_RUNS, BENCH_SETS choose the runs.
bench: setup
	bash bench/run.sh

clean:
	rm -rf $(BUILD)
