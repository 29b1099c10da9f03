# make       installs missing packages, configures and builds everything
# make run   the same, then starts the station program (the first start makes the demo station)
# make host  the same, then starts the instrument host on the run's station with the A1 example
# make test  the same, then runs every test through ctest (debug assertions on)
# make release  builds the release preset in build-release/ (NDEBUG, no tests)
JOBS ?= $(shell nproc)
# CI builds without debug information (its own preset and folder); everyone else uses the default.
PRESET ?= $(if $(filter true,$(CI)),ci,default)
BUILD_DIR := $(if $(filter ci,$(PRESET)),build-ci,build)

.PHONY: all deps configure build run host test release clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	@$(BUILD_DIR)/Stavelo/App/stavelo

host: build
	@$(BUILD_DIR)/Stavelo/App/ormidex-host --script Ormidex/Host/examples/a1-pass.txt $(HOST_OPTIONS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

clean:
	rm -rf build build-ci build-release
