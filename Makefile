# make run       install missing packages, configure, build, start VORAN
# make test      the same set-up, then build and run every test headless
# make bench     build and run the benchmarks (the resize steps on one core,
#                at device pixel ratios 1, 1.5 and 2)
# make release   build the program and the benchmarks optimised (Release, in build/release)
# make sanitize  build every test with AddressSanitizer and UBSan and run them
# make fuzz      run each fuzz target for FUZZ_SECONDS (clang with libFuzzer)
# make soak      1000 random designs through the analyses, under the sanitizers
#                (SOAK_DESIGNS, SOAK_SEED choose how many and which)
BUILD := build
SAN_BUILD := $(BUILD)/sanitize
REL_BUILD := $(BUILD)/release
JOBS := $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS := 60
SOAK_DESIGNS := 1000
SOAK_SEED := 1
# The sanitizers' compiler: clang where it is installed, else gcc.
SAN_CXX := $(shell command -v clang++ 2>/dev/null || command -v g++)
# Sanitizer reports end the test that makes them, with a stack to read.
# Leak checking stays on (the default): Qt's offscreen runs leak nothing.
SAN_ENV := ASAN_OPTIONS=abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: all deps configure build run test bench release sanitize-configure sanitize fuzz soak clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target voran
	./$(BUILD)/voran

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target voran_bench
	./$(BUILD)/bench/voran_bench --benchmark_filter=-BM_ResizeStep
	@for ratio in 1 1.5 2; do \
		QT_SCALE_FACTOR=$$ratio taskset -c 0 ./$(BUILD)/bench/voran_bench \
			--benchmark_filter=BM_ResizeStep || exit 1; \
	done

release: deps
	@cmake -S . -B $(REL_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(REL_BUILD) -j $(JOBS) --target voran voran_bench

sanitize-configure:
	@scripts/install-deps sanitize
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVORAN_SANITIZE=ON \
		-DCMAKE_CXX_COMPILER=$(SAN_CXX) >/dev/null

sanitize: sanitize-configure
	@cmake --build $(SAN_BUILD) -j $(JOBS) --target voran_core_tests voran_gui_tests
	cd $(SAN_BUILD) && $(SAN_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

fuzz: sanitize-configure
	@cmake --build $(SAN_BUILD) -j $(JOBS) --target voran_fuzz_all
	$(SAN_ENV) tools/run-fuzz $(SAN_BUILD)/tests/fuzz tests/fuzz/corpus $(FUZZ_SECONDS) $(JOBS)

soak: sanitize-configure
	@cmake --build $(SAN_BUILD) -j $(JOBS) --target voran_soak
	$(SAN_ENV) ./$(SAN_BUILD)/tests/voran_soak $(SOAK_DESIGNS) $(SOAK_SEED)

clean:
	rm -rf $(BUILD)
