# Top-level commands of the LetterWhirl suite.
#   make run    install what is missing, build, start lwhirl
#   make test   install what is missing, build, run every test through ctest
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

ASAN_BUILD ?= build-asan
# The readers of outside files also run under AddressSanitizer, on their damaged-file corpora,
# and the engine, whose stages run in bands on a thread pool.
ASAN_TESTS ?= test_codecs test_files test_engine

.PHONY: all setup configure build run test asan-test bench clean

all: build

setup:
	@bash scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)

test: build asan-test
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 600

asan-test: setup
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLWHIRL_ASAN=ON -DLWHIRL_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target $(ASAN_TESTS)
	@for t in $(ASAN_TESTS); do $(ASAN_BUILD)/tests/$$t --gtest_brief=1 || exit 1; done

# BENCH_FILTER=REGEX runs only the benchmarks it names, e.g. BENCH_FILTER=BM_Render make bench.
BENCH_FILTER ?=

bench: build
	@$(BUILD)/bench/lwhirl_bench $(if $(BENCH_FILTER),--benchmark_filter='$(BENCH_FILTER)')

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD)
