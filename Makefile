# Two commands do everything on a fresh Debian machine:
#   make test   install what is missing, build, run every test (normal and ASan+UBSan builds,
#               and the web page in headless Chromium)
#   make play   install what is missing, build, start the game in a window
# and for the browser:
#   make web        the page in build-web/ (index.html, index.js, index.wasm, index.data)
#   make serve-web  the page on http://127.0.0.1:$(WEB_PORT)/

BUILD      ?= build
BUILD_ASAN ?= build-asan
JOBS       ?= $(shell nproc)

# The window front end's tests run under SDL's offscreen and dummy drivers: no X server needed.
# python3-jsonschema's validator checks escape-lint's schema of scene files.
TEST_PACKAGES = cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
                nlohmann-json3-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev \
                libsdl2-mixer-dev fonts-dejavu-core libcli11-dev python3-jsonschema
PLAY_PACKAGES = $(TEST_PACKAGES)

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DESCAPE_WERROR=ON

BUILD_BENCH ?= build-bench

# The page: Debian's emscripten, whose tools run on node with Debian's node modules. The browser
# test drives Debian's Chromium with puppeteer-core from npm, at a version for the machine's node.
BUILD_WEB    ?= build-web
WEB_PORT     ?= 8080
WEB_PACKAGES  = emscripten nodejs chromium
PUPPETEER     = puppeteer-core@24.43.1
EM_ENV        = NODE_PATH=/usr/share/nodejs

.PHONY: test play bench fuzz tsan build build-asan deps-test deps-play deps-fuzz clean format art \
        scenes behaviour web serve-web test-web deps-web deps-web-test hints

test: deps-test build build-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --test-dir $(BUILD_ASAN) --output-on-failure -j $(JOBS)
	$(MAKE) test-web

web: deps-web
	$(EM_ENV) emcmake cmake -S . -B $(BUILD_WEB) -G Ninja -DCMAKE_BUILD_TYPE=Release -DESCAPE_WERROR=ON
	$(EM_ENV) cmake --build $(BUILD_WEB) -j $(JOBS)

serve-web: web
	node tools/web/serve.js $(BUILD_WEB) $(WEB_PORT)

# The page against the window and escape-run of the normal build.
test-web: web build deps-web-test
	NODE_PATH=$(BUILD_WEB)/node/node_modules node tests/web/test_page.js --page $(BUILD_WEB) \
	    --escape-run $(BUILD)/app/escape-run --window $(BUILD)/app/escape --data data \
	    --walkthroughs tests/walkthroughs --out $(BUILD_WEB)/test

# WATCH=1: scenes, pictures and sounds reload as their files change (escape --watch).
play: deps-play build
	$(BUILD)/app/escape $(if $(WATCH),--watch)

# Release build of the Google Benchmark suite, then the start-up timing against a bare SDL2
# program; figures at the end as "figure NAME VALUE UNIT".
bench: deps-test
	cmake -S . -B $(BUILD_BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DESCAPE_BENCH=ON -DESCAPE_TESTS=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	$(BUILD_BENCH)/bench/escape_bench
	$(BUILD_BENCH)/tools/starttime/starttime

# libFuzzer targets (clang, ASan+UBSan), each run FUZZ_SECONDS from its seeds in
# tests/fuzz_corpus/TARGET, the inputs that once failed (tests/fuzz_corpus/regressions/TARGET) and
# those too large for git that CMake writes under $(BUILD_FUZZ)/fuzz_seeds/TARGET. A crash stops
# with the input in $(BUILD_FUZZ)/findings: keep it in tests/fuzz_corpus/regressions/TARGET so that
# `make test` replays it. Scene files may be as large as the deepest of those seeds.
BUILD_FUZZ         ?= build-fuzz
FUZZ_SECONDS       ?= 60
FUZZ_TARGETS        = archive prefs scene script
FUZZ_SEEDS         ?= tests/fuzz_corpus/regressions $(BUILD_FUZZ)/fuzz_seeds
FUZZ_MAX_LEN       ?= 8192
FUZZ_SCENE_MAX_LEN ?= 524288

fuzz: deps-fuzz
	cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DCMAKE_CXX_COMPILER=clang++ -DESCAPE_FUZZ=ON -DESCAPE_TESTS=OFF
	cmake --build $(BUILD_FUZZ) -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do \
	    mkdir -p $(BUILD_FUZZ)/corpus/$$t $(BUILD_FUZZ)/findings; \
	    dict=; [ -f tests/fuzz_corpus/$$t.dict ] && dict=-dict=tests/fuzz_corpus/$$t.dict; \
	    seeds=tests/fuzz_corpus/$$t; \
	    for h in $(FUZZ_SEEDS); do [ -d $$h/$$t ] && seeds="$$seeds $$h/$$t"; done; \
	    len=$(FUZZ_MAX_LEN); [ $$t = scene ] && len=$(FUZZ_SCENE_MAX_LEN); \
	    echo "fuzz $$t for $(FUZZ_SECONDS) s"; \
	    $(BUILD_FUZZ)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=$$len -timeout=10 \
	        -print_final_stats=1 $$dict -artifact_prefix=$(BUILD_FUZZ)/findings/$$t- \
	        $(BUILD_FUZZ)/corpus/$$t $$seeds || exit 1; \
	done

# Every test again in a ThreadSanitizer build; a data race stops its test with the report.
BUILD_TSAN ?= build-tsan

tsan: deps-test
	cmake -S . -B $(BUILD_TSAN) $(CMAKE_FLAGS) -DESCAPE_TSAN=ON
	cmake --build $(BUILD_TSAN) -j $(JOBS)
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	    ctest --test-dir $(BUILD_TSAN) --output-on-failure -j $(JOBS)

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

deps-fuzz:
	@tools/install-packages $(TEST_PACKAGES) clang libclang-rt-dev

# npm comes with nodejs from some sources, and Debian's npm package would replace that nodejs.
deps-web:
	@tools/install-packages $(WEB_PACKAGES)
	@command -v npm >/dev/null || tools/install-packages npm

deps-web-test: deps-web
	@[ -d $(BUILD_WEB)/node/node_modules/puppeteer-core ] || \
	    npm install --prefix $(BUILD_WEB)/node --no-audit --no-fund --loglevel=error $(PUPPETEER)

# Redraws the game's pictures (through cairo) and sounds under data/Resources, and writes the
# scene files under data/scenes from tools/scenes; both are committed, so the build never runs
# them. Debian's own Python, which has the cairo module.
ART_PACKAGES = python3 python3-cairo
PYTHON ?= /usr/bin/python3

art:
	@tools/install-packages $(ART_PACKAGES)
	$(PYTHON) tools/art/make_art.py

scenes:
	@tools/install-packages python3
	$(PYTHON) tools/scenes/build.py

# Every level's hint table (data/hints/LEVEL.json), written by escape-solve from its proof of the
# level: again after any change to a level's scene (make test finds a table that no longer fits).
HINT_LEVELS ?= $(shell sed -n 's/^ *"\(level[0-9]*\)",*$$/\1/p' data/game.json)

hints: build
	@for l in $(HINT_LEVELS); do \
	    /usr/bin/time -f "$$l: %e s" $(BUILD)/app/escape-solve --data data --scene $$l \
	        --jobs $(JOBS) --hints data/hints/$$l.json > /dev/null || exit 1; \
	done

# A behaviour class with its registration, fixture scene, escape-run script and lint case:
#   make behaviour NAME=Lamp FOLDER=puzzles
behaviour:
	@tools/install-packages python3
	$(PYTHON) tools/new-behaviour "$(NAME)" "$(FOLDER)"

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_WEB)
