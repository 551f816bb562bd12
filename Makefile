# Two commands do everything on a fresh Debian machine:
#   make test   install what is missing, build, run every test (normal and ASan+UBSan builds)
#   make play   install what is missing, build, start the game in a window

BUILD      ?= build
BUILD_ASAN ?= build-asan
JOBS       ?= $(shell nproc)

TEST_PACKAGES = cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
                nlohmann-json3-dev
PLAY_PACKAGES = $(TEST_PACKAGES) libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
                fonts-dejavu-core

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DESCAPE_WERROR=ON

BUILD_BENCH ?= build-bench

.PHONY: test play bench build build-asan deps-test deps-play clean format

test: deps-test build build-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS)

play: deps-play build
	$(BUILD)/app/escape

# Release build of the Google Benchmark suite; figures at the end as "figure NAME VALUE UNIT".
bench: deps-test
	cmake -S . -B $(BUILD_BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DESCAPE_BENCH=ON -DESCAPE_TESTS=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	$(BUILD_BENCH)/bench/escape_bench

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

build-asan:
	cmake -S . -B $(BUILD_ASAN) $(CMAKE_FLAGS) -DESCAPE_SANITIZE=ON
	cmake --build $(BUILD_ASAN) -j $(JOBS)

deps-test:
	@tools/install-packages $(TEST_PACKAGES)

deps-play:
	@tools/install-packages $(PLAY_PACKAGES)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD_ASAN)
