# Entry points for people and CI. Everything else is plain CMake.
PRESET ?= default
BUILD_DIR = build/$(PRESET)

.PHONY: all deps configure build run test screenshots bench bench-open asan fuzz crash-test format install uninstall package clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) > /dev/null

build: configure
	@cmake --build --preset $(PRESET)

# Only the application itself: the tests and benchmarks are not waited for.
run: configure
	@cmake --build --preset $(PRESET) --target wendra
	$(BUILD_DIR)/src/app/wendra $(ARGS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

# The pictures that are only there for people to look at (the chart at each zoom level, a bar
# being dragged), saved in $(BUILD_DIR)/test-output.
screenshots: configure
	@cmake --build --preset $(PRESET) --target screenshots

# Each program's figures as it prints them, then the ones with a target beside that target.
# The folder also holds the programs' generated-source folders (bench_*_autogen).
bench: build
	@rm -rf $(BUILD_DIR)/bench-results && mkdir -p $(BUILD_DIR)/bench-results
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; "$$b" \
		--benchmark_out=$(BUILD_DIR)/bench-results/$$(basename $$b).json \
		--benchmark_out_format=json || exit 1; done
	@python3 scripts/bench-summary.py $(BUILD_DIR)/bench-results/*.json

# Launch to idle of the real app on generated projects; RUNS per case (medians are printed).
RUNS ?= 5
bench-open: build
	@BEFORE=$(BEFORE) bash scripts/bench-open.sh $(BUILD_DIR) $(RUNS)

# Qt keeps a few process-lifetime allocations; leaks are not what this run looks for.
asan:
	@ASAN_OPTIONS=detect_leaks=0 $(MAKE) --no-print-directory test PRESET=asan

# The libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer), each run
# for FUZZ_SECONDS; any crash, leak or sanitizer report fails the target.
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz > /dev/null
	@cmake --build --preset fuzz
	@bash scripts/run-fuzz.sh $(FUZZ_SECONDS)

# Kills the real app at random moments while it saves (TRIALS times, under Xvfb) and fails on
# any lost or corrupted work. Long, and needs its own tools: not part of `make test`.
TRIALS ?= 200
crash-test: build
	@python3 scripts/crash-test.py --build-dir $(BUILD_DIR) --trials $(TRIALS)

# Rewrites every C++ file with the repository's .clang-format; CI fails on unformatted files.
format:
	@bash scripts/check-format.sh --fix

# `make install PREFIX=~/.local` for one user; the default needs root. It builds what it
# installs and nothing more, and keeps the list of installed files for `make uninstall`
# (CMake's own list is rewritten by every install, the staged ones of the tests included).
PREFIX ?= /usr/local
INSTALLED = $(BUILD_DIR)/installed-files.txt
install: configure
	@cmake --build --preset $(PRESET) --target wendra-installables
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)
	@cp $(BUILD_DIR)/install_manifest.txt $(INSTALLED)

# Removes what the last `make install` put in place and brings the desktop's caches up to date.
uninstall:
	@cmake -DINSTALLED=$(INSTALLED) -P cmake/uninstall.cmake

# A release build of its own (no tests, hardened as Debian builds its packages), turned into
# build/package/wendra_<version>_<arch>.deb and judged by lintian: errors fail the target,
# what else it says is printed. Lintian takes a program that imports no __*_chk function for
# one built without _FORTIFY_SOURCE; glibc leaves a call unfortified both when the compiler
# proves it safe and when it cannot know the buffer's size (our reads go into QByteArray), so
# a program can be fortified and still show none.
package:
	@bash scripts/install-deps.sh packaging
	@cmake --preset package > /dev/null
	@cmake --build --preset package
	@cd build/package && cpack -G DEB
	@lintian --fail-on error --info build/package/wendra_*.deb

clean:
	rm -rf build
