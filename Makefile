# Developer entry points. `make example` and `make test` set up a fresh machine first.
SHELL := /bin/bash
BUILD := $(CURDIR)/build
R_LIB := $(BUILD)/Rlib
VERSION := $(shell sed -n 's/^Version: //p' DESCRIPTION)
JOBS := $(shell nproc 2>/dev/null || echo 2)
# The real data sets beside the repository; tests skip when they are absent.
export PELLUX_SHARED_DATA ?= $(abspath $(CURDIR)/../shared/data)

.PHONY: setup install example test core-test core-sanitize r-check clean

setup:
	@bash tools/setup.sh

# The package installed into a private library under build/.
install: setup
	@mkdir -p $(R_LIB)
	R CMD INSTALL --no-test-load --library=$(R_LIB) . > $(BUILD)/install.log 2>&1 \
	  || { cat $(BUILD)/install.log; exit 1; }

# The main job: a tour of the bundled example data set.
example: install
	R_LIBS=$(R_LIB) Rscript inst/scripts/tour.R

# Every test.
test: setup core-test core-sanitize r-check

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
r-check:
	rm -rf $(BUILD)/check && mkdir -p $(BUILD)/check
	cd $(BUILD)/check && R CMD build $(CURDIR) > build.log 2>&1 || { cat build.log; exit 1; }
	cd $(BUILD)/check && _R_CHECK_CRAN_INCOMING_REMOTE_=false _R_CHECK_FUTURE_FILE_TIMESTAMPS_=false \
	  _R_CHECK_FORCE_SUGGESTS_=false \
	  R CMD check --as-cran --no-manual Pellux_$(VERSION).tar.gz
	@! grep -E "^Status:.*(ERROR|WARNING)" $(BUILD)/check/Pellux.Rcheck/00check.log

clean:
	rm -rf $(BUILD)
