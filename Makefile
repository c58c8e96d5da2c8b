# Vondrelaskit: `make run` sets up, builds and starts the launcher; `make test` sets up,
# builds and runs every test; `make bench` runs the benchmarks. Each installs the Debian
# packages it needs that are missing, and only those.

BUILD ?= build
JOBS ?= $(shell nproc)
# Building and running.
PACKAGES = qt6-base-dev qt6-multimedia-dev libqt6sql6-sqlite libqt6svg6 libglib2.0-dev \
           libxcb1-dev libsqlite3-dev libjpeg-dev cmake g++ make pkg-config fonts-dejavu-core fonts-nanum
# The tests: GoogleTest, and a virtual X session the end-to-end tests drive (a window
# manager, a compositing manager and an icon theme, as a person's desktop has).
TEST_PACKAGES = libgtest-dev xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick sqlite3 \
                openbox i3-wm xcompmgr adwaita-icon-theme
# The benchmarks: Google Benchmark; the X benchmark's own server (Xvfb), its listening client
# (xev, without which the server does not track the keys it presses), xwatch's libraries, and
# plank, which it compares with.
BENCH_PACKAGES = libbenchmark-dev xvfb x11-utils libx11-dev libxtst-dev libxdamage-dev plank

.PHONY: all setup setup-test setup-bench build build-launcher run test bench clean

# The steps (set-up, configuring, building) run one after another even under make -j; the
# build itself runs in parallel.
.NOTPARALLEL:
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c

# Configuring prints a page of findings, Qt's optional parts included (such as XKB, which only
# Qt's private API needs): they go to $(BUILD)/configure.log, all shown if configuring fails.
CONFIGURE = mkdir -p $(BUILD) && cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
                >$(BUILD)/configure.log 2>&1 && sed '/^-- /d' $(BUILD)/configure.log \
            || { cat $(BUILD)/configure.log; exit 1; }
# A build shows the targets as they are made and whatever the compiler says (warnings, errors
# in full), not a line per file; all of it goes to $(BUILD)/build.log.
BUILD_QUIETLY = cmake --build $(BUILD) -j $(JOBS) $(1) -- --no-print-directory 2>&1 \
                | tee $(BUILD)/build.log | sed -u -E '/^\[ *[0-9]+%\] /{/ Built target /!d;/_autogen$$/d};/^-- /d'

all: build

setup:
	@bash tools/install-packages $(PACKAGES)

setup-test:
	@bash tools/install-packages $(PACKAGES) $(TEST_PACKAGES)

setup-bench:
	@bash tools/install-packages $(PACKAGES) $(BENCH_PACKAGES)

$(BUILD)/Makefile: CMakeLists.txt
	@$(CONFIGURE)

build: setup $(BUILD)/Makefile
	@$(call BUILD_QUIETLY)

# The launcher alone: the tests and benchmarks are built by make test and make bench.
build-launcher: setup $(BUILD)/Makefile
	@$(call BUILD_QUIETLY,--target vondrelaskit)

# Without a display there is nothing to run, and nothing went wrong: the launcher is built and
# the message says where to start it, as the last thing printed.
run: build-launcher
	@if [ -z "$$DISPLAY" ]; then \
	    echo "Built $(CURDIR)/$(BUILD)/vondrelaskit. It shows its windows in your X11 session, and"; \
	    echo "DISPLAY is not set here (a text console, or a remote shell without X forwarding)."; \
	    echo "Start it from a terminal in the X session:  make run  or  $(CURDIR)/$(BUILD)/vondrelaskit"; \
	else \
	    echo $(BUILD)/vondrelaskit; exec $(BUILD)/vondrelaskit; \
	fi

# Configured again so that a build made before GoogleTest or Google Benchmark was installed
# picks them up.
test: setup-test
	@$(CONFIGURE)
	@$(call BUILD_QUIETLY)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: setup-bench
	@$(CONFIGURE)
	@$(call BUILD_QUIETLY)
	$(BUILD)/bench/vondrelaskit_bench
	@if [ -x $(BUILD)/bench/vondrelaskit_xbench ]; then $(BUILD)/bench/vondrelaskit_xbench; \
	else echo "X11 benchmarks not built: libx11-dev, libxtst-dev and libxdamage-dev are needed"; fi

clean:
	rm -rf $(BUILD)
