# The two commands of the README:
#   make run   installs what is missing, builds the game and its Data folder, starts the game
#   make test  the same set-up, then every test (GL tests under Xvfb when there is no display)
#              and the unit and headless tests again in a sanitizer build
BUILD ?= build
SAN_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Every Debian package the build, the game and the tests need.
PACKAGES := cmake g++ make pkg-config \
	libsdl2-dev libepoxy-dev libopenal-dev libmpg123-dev libfreetype-dev libstb-dev \
	libjpeg62-turbo-dev libpng-dev \
	fonts-ipaexfont-gothic fonts-dejavu-core libmp3lame-dev libgtest-dev libbenchmark-dev \
	xvfb xauth libgl1-mesa-dri mesa-utils-bin \
	desktop-file-utils appstream

# Only `make fuzz` needs clang and libFuzzer's runtime.
FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_BUILD ?= build-fuzz
# Seconds each reader's fuzz target runs: make fuzz TIME=600
TIME ?= 60

XVFB := xvfb-run -a -s "-screen 0 1024x768x24"
# GL tests draw with Mesa's software renderer so every machine gives the same pixels.
GL_ENV := LIBGL_ALWAYS_SOFTWARE=1

.PHONY: all deps configure build run test test-fast test-gl test-sanitize bench fuzz soak clean \
	install uninstall screenshots whole-game-keys

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES) $(EXTRA_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing packages:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi; \
	  $$SUDO apt-get update -q && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -q $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	cd $(BUILD) && ./quillmoor

test: build test-fast test-gl test-sanitize

test-fast:
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) -L 'unit|headless'

test-gl:
	@if [ -n "$$DISPLAY" ]; then \
	  cd $(BUILD) && $(GL_ENV) ctest --output-on-failure -L gl; \
	else \
	  cd $(BUILD) && $(GL_ENV) $(XVFB) ctest --output-on-failure -L gl; \
	fi

# Address and undefined-behaviour sanitizers over the unit and headless tests, and every
# reader's stored fuzz inputs replayed once (label replay). The sanitized build reads the Data
# folder of the normal build rather than generating its own.
SAN_FLAGS = -DQM_SANITIZE=ON -DQM_BUILD_DATA=OFF -DQM_BUILD_BENCH=OFF \
	-DQM_TEST_DATA_DIR=$(abspath $(BUILD))
SAN_ENV := UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
test-sanitize:
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug $(SAN_FLAGS)
	cmake --build $(SAN_BUILD) -j$(JOBS)
	cd $(SAN_BUILD) && $(SAN_ENV) ctest --output-on-failure -j$(JOBS) -L 'unit|headless|replay'

# Long random-key runs on every stage under the sanitizers: the mice's special attacks and
# group attacks, then (developer mode's G downs the holes three fifths in) the stage's boss
# battle, over tens of thousands of frames and several seeds. The runs build in their own
# optimised sanitizer tree (-O1 keeps the checks and the assertions and runs several times
# faster than the Debug tree) and the three stages run side by side, each in its own process
# with its own log. Each run prints its frames, the frames against the boss and its time.
SOAK_BUILD ?= build-soak
SOAK_FRAMES ?= 30000
SOAK_SEEDS ?= 2
soak: build
	cmake -S . -B $(SOAK_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" $(SAN_FLAGS)
	cmake --build $(SOAK_BUILD) -j$(JOBS) --target quillmoor test_enemy_moves_game
	cd $(SOAK_BUILD) && printf '%s\n' 0 1 2 | xargs -P$(JOBS) -I{} sh -c \
	  '$(SAN_ENV) QM_SOAK_FRAMES=$(SOAK_FRAMES) QM_SOAK_SEEDS=$(SOAK_SEEDS) \
	   ./tests/test_enemy_moves_game --gtest_filter="Stages/SpecialsRun.*/{}" \
	   > soak_stage{}.log 2>&1'; \
	  status=$$?; \
	  grep -hE '\[ soak|FAIL|ERROR|runtime error|^\[  PASSED' soak_stage0.log soak_stage1.log \
	    soak_stage2.log; \
	  exit $$status

# The key script of the whole-game replay test, found again by the automatic player.
whole-game-keys: build
	$(BUILD)/tools/playthrough/playthrough --data $(abspath $(BUILD)) --seed 1 \
	  --out $(abspath tests/game/data/whole_game.keys)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $(GL_ENV) $(XVFB) $$b; done

# Each reader under libFuzzer (clang, address and undefined-behaviour sanitizers) for TIME
# seconds, seeded from the generated Data: make fuzz TIME=300
fuzz: build
	@$(MAKE) --no-print-directory deps EXTRA_PACKAGES="$(FUZZ_PACKAGES)"
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_SANITIZE=ON -DQM_BUILD_DATA=OFF \
	  -DQM_BUILD_BENCH=OFF -DQM_TEST_DATA_DIR=$(abspath $(BUILD))
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_all
	fuzz/run.sh $(abspath $(FUZZ_BUILD)) $(abspath $(BUILD)) $(TIME)

# make install [PREFIX=/usr/local] [DESTDIR=/staging]: the program, its Data, the menu entry,
# the icon, the AppStream metadata and the man page. make uninstall [DESTDIR=...] removes
# exactly the files the last install from this build put in place.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=$(abspath $(BUILD))/install_manifest.txt \
	  -P cmake/uninstall.cmake

# The README's and the metadata's pictures (docs/*.png), made by the game's own --shot from
# the recorded key scripts listed in docs/shots/shots.txt. SCALE=2 makes them at 1280 x 960.
SCALE ?= 1
screenshots: build
	docs/shots/make.sh $(BUILD) $(SCALE)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(SOAK_BUILD) $(FUZZ_BUILD)
