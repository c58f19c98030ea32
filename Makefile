# Entry points for people and CI. Everything else is plain CMake.
PRESET ?= default
BUILD_DIR = build/$(PRESET)

.PHONY: all deps configure build run test bench asan clean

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

clean:
	rm -rf build
