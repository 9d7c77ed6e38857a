# Top-level commands of the LetterWhirl suite.
#   make run    install what is missing, build, start lwhirl
#   make test   install what is missing, build, run every test through ctest
#   make fuzz   build the libFuzzer harnesses with clang and run each for FUZZ_SECONDS
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

ASAN_BUILD ?= build-asan
# The readers of outside files also run under AddressSanitizer, on their damaged-file corpora,
# the engine, whose stages run in bands on a thread pool, and the fuzz harnesses on their
# committed corpora (documents are rendered too).
ASAN_TESTS ?= test_codecs test_files test_engine

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4

.PHONY: all setup configure build run test asan-test fuzz bench gallery clean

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
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target $(ASAN_TESTS) fuzz_all
	@for t in $(ASAN_TESTS); do $(ASAN_BUILD)/tests/$$t --gtest_brief=1 || exit 1; done
	@cd $(ASAN_BUILD) && ctest -R '^fuzz\.' --output-on-failure

fuzz:
	@bash scripts/setup.sh fuzz
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DLWHIRL_FUZZ=ON -DLWHIRL_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all
	@bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# BENCH_FILTER=REGEX runs only the benchmarks it names, e.g. BENCH_FILTER=BM_Render make bench.
BENCH_FILTER ?=

bench: build
	@$(BUILD)/bench/lwhirl_bench $(if $(BENCH_FILTER),--benchmark_filter='$(BENCH_FILTER)')

# Contact sheets of the generated pictures, written into $(BUILD)/gallery/.
gallery: build
	@cmake --build $(BUILD) --target gallery

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
