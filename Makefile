# Two commands for a fresh Debian 12 machine:
#   make run    build, then start Glowtype in ./run (kept between runs)
#   make test   build everything, then run every test
# Also: make build, make bench (run the benchmarks), make data (regenerate
# the shipped data files), make sheets (contact sheets of the fonts and
# pictures into $(BUILD)/sheets), make fuzz (a fuzz target for every reader
# of outside bytes, FUZZ_SECONDS each), make install (PREFIX, default
# /usr/local), make deb (the Debian package), make boot-test (boots the
# package on a fresh Debian 12 in QEMU), make clean.

BUILD ?= build
# JOBS=n limits the build to n parallel jobs (default: all cores).
JOBS ?=
# What building the programs needs (make install, make deb).
BUILD_PACKAGES := cmake ninja-build g++ pkg-config libsdl2-dev libsystemd-dev libpng-dev libfreetype-dev \
            libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev libgif-dev \
            libx11-dev libcpp-httplib-dev nlohmann-json3-dev libssl-dev
# What the installed programs need to run (make install puts these on the
# machine; the .deb computes its own Depends from the programs).
RUN_PACKAGES := libsdl2-2.0-0 libsystemd0 libpng16-16 libx11-6 libgif7 libavformat59 libavcodec59 \
            libavutil57 libcpp-httplib0.11 libcrypt1 libssl3
# What the Debian package is made with (dpkg-shlibdeps computes its Depends).
DEB_PACKAGES := dpkg-dev file
# What the boot test runs on (make boot-test).
BOOT_PACKAGES := mmdebstrap qemu-system-x86 e2fsprogs python3
# What the tests and the benchmarks need on top (make test); lintian checks
# the package.
TEST_PACKAGES := libgtest-dev libbenchmark-dev gifsicle xvfb openbox matchbox-window-manager x11-apps wmctrl \
            chromium chromium-driver python3-selenium $(DEB_PACKAGES) lintian
# The web tests make certificates (openssl) and check the web page's unit
# (systemd-analyze).
TEST_PACKAGES += openssl systemd
# The browser test moves the web program's clock on (libfaketime) to see a
# sign that has long been silent.
TEST_PACKAGES += faketime
# The fleet test syncs a hub and two signs through Syncthing on the loopback.
TEST_PACKAGES += syncthing
# The fleet's rsync round is tried between local folders (rsync).
TEST_PACKAGES += rsync
PACKAGES := $(BUILD_PACKAGES) $(TEST_PACKAGES)
# What the generators of data/ read (only for make data).
DATA_PACKAGES := hershey-fonts-data console-data fonts-dejavu-core
# What the fuzz target needs (libFuzzer comes with clang).
FUZZ_PACKAGES := clang libclang-rt-14-dev

GLOWTYPE := $(abspath $(BUILD))/glowtype
NO_DISPLAY := glowtype: no display found (DISPLAY is not set); run it on a desktop, or try glowtype-sim

.PHONY: all deps build-deps run-deps deb-deps boot-deps data-deps fuzz-deps build programs run test install deb boot-test bench data sheets fuzz clean

all: build

# Installs the packages of $(1) that are missing, with apt-get as root or
# through sudo otherwise, saying which. Elsewhere than on Debian it only
# names them.
define install_missing
	@if ! command -v dpkg-query >/dev/null; then \
	  echo "Not a Debian system: make sure these are installed: $(1)"; exit 0; \
	fi; \
	missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then sudo=""; \
	  elif command -v sudo >/dev/null; then sudo="sudo"; \
	  else echo "Please install as root: apt-get install$$missing"; exit 1; fi; \
	  $$sudo apt-get update -qq && \
	  $$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

build-deps:
	$(call install_missing,$(BUILD_PACKAGES))

run-deps:
	$(call install_missing,$(RUN_PACKAGES))

deb-deps:
	$(call install_missing,$(DEB_PACKAGES))

boot-deps:
	$(call install_missing,$(BOOT_PACKAGES))

data-deps:
	$(call install_missing,$(DATA_PACKAGES))

fuzz-deps:
	$(call install_missing,$(FUZZ_PACKAGES))

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) $(if $(JOBS),-j $(JOBS))

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$$(nproc)

# ./run is the program's current directory: made once, then left alone, so
# the messages, config.dat and fileconf.dat written there stay. The shipped
# data files are found in data/ without copies.
run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$SDL_VIDEODRIVER" ]; then echo "$(NO_DISPLAY)"; exit 1; fi
	@if [ ! -d run ]; then mkdir run && echo "Made ./run, the folder Glowtype keeps its files in"; fi
	cd run && $(GLOWTYPE)

# Each timing row's label gives its figure beside its goal. The key wait and
# the black sign's wake-ups are measured again under Xvfb when xvfb-run is
# installed (package xvfb), as their goals under X differ from those under
# SDL's dummy driver; so is the Twister at 1920x1080 on each way of drawing.
# The page's Lighthouse scores are printed where npm's lighthouse is installed.
bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b || exit 1; done
	@if command -v xvfb-run >/dev/null; then \
	  echo "== $(BUILD)/bench/bench_sdl_idle under Xvfb"; \
	  SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD)/bench/bench_sdl_idle || exit 1; \
	  echo "== $(BUILD)/bench/bench_sdl_fullscreen_cpu under Xvfb (Mesa's software OpenGL)"; \
	  SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1920x1080x24" $(BUILD)/bench/bench_sdl_fullscreen_cpu || exit 1; \
	else echo "(xvfb-run is not installed: the key wait under X is not measured)"; fi
	@echo "== bench/web_lighthouse.py (the page's Lighthouse scores, where Lighthouse is installed)"
	@python3 bench/web_lighthouse.py $(BUILD)/glowtype-web

# Regenerates data/ from the packages' fonts with the generators in tools/.
data: data-deps build
	$(BUILD)/tools/strokefont/strokefont /usr/share/hershey-fonts data
	$(BUILD)/tools/dfont/dfont /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf data/dfont.fnt
	$(BUILD)/tools/pictures/make_pictures data
	$(BUILD)/tools/biosfont/biosfont /usr/share/consolefonts/default8x16.psf.gz src/platform/bios_font.cpp

# Contact sheets: every stroke font at Normal and Double height, the
# interface font, and each picture with the program's drawing areas marked.
sheets: build
	@mkdir -p $(BUILD)/sheets
	$(BUILD)/tools/sheets/font_sheets $(BUILD)/sheets data
	$(BUILD)/tools/pictures/picture_sheets $(BUILD)/sheets data
	@echo "Contact sheets are in $(BUILD)/sheets"

fuzz: deps fuzz-deps
	$(MAKE) -C fuzz run

# The programs alone, with the build's packages only: a build folder made
# here leaves the tests and benchmarks out (one made by make build or make
# test keeps them).
programs: build-deps
	@if [ ! -f $(BUILD)/build.ninja ]; then cmake -S . -B $(BUILD) -G Ninja -DGLOWTYPE_TESTS=OFF; fi
	cmake --build $(BUILD) $(if $(JOBS),-j $(JOBS)) --target glowtype glowtype-sim glowtype-export glowtype-web \
	  icon compressed_docs

# Installs the programs, their data, the desktop entry, the icon, the man
# page, the sign's session program and systemd user unit under PREFIX (as
# root for the default /usr/local; DESTDIR for a staging folder), and the
# libraries they run with; nothing of the tests.
PREFIX ?= /usr/local
install: programs run-deps
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package $(BUILD)/glowtype_VERSION_ARCH.deb (prefix /usr), for
# `apt install ./glowtype_VERSION_ARCH.deb` on the sign.
deb: programs deb-deps
	cd $(BUILD) && cpack -G DEB

# Boots the package on a fresh Debian 12 in QEMU, once for each of the
# README's recipes, and checks the sign there (as root; see
# tests/boot/boot_test.py). The root file system is kept in
# ~/.cache/glowtype-boot; pictures and console logs go to $(BUILD)/boot-test.
boot-test: deb boot-deps
	cmake --build $(BUILD) --target make_boot_show
	python3 tests/boot/boot_test.py --deb "$$(ls -t $(BUILD)/glowtype_*.deb | head -1)" \
	  --show-maker $(BUILD)/tools/boot_show/make_boot_show --readme README.md --out $(BUILD)/boot-test

clean:
	rm -rf $(BUILD)
