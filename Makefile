# Entry points for people and CI. Everything else is plain CMake.
PRESET ?= default
BUILD_DIR = build/$(PRESET)

.PHONY: all deps configure build run test bench asan fuzz install package clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) > /dev/null

build: configure
	@cmake --build --preset $(PRESET)

run: build
	$(BUILD_DIR)/src/app/wendra $(ARGS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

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

# `make install PREFIX=~/.local` for one user; the default needs root.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A release build of its own (no tests, hardened as Debian builds its packages), turned into
# build/package/wendra_<version>_<arch>.deb and judged by lintian: errors fail the target,
# what else it says is printed.
package:
	@bash scripts/install-deps.sh packaging
	@cmake --preset package > /dev/null
	@cmake --build --preset package
	@cd build/package && cpack -G DEB
	@lintian --fail-on error --info build/package/wendra_*.deb

clean:
	rm -rf build
