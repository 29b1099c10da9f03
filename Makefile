# make       installs missing packages, configures and builds everything
# make run   the same, then starts the station program (the first start makes the demo station)
# make host  the same, then starts the instrument host on the run's station with its proof-sheet frame
# make host-a1  the same, then the A1 walk on a station of its own (A1_WALK, default /tmp/a1-walk): a
#            first start makes it when it is missing (close its login), frame 0 is set to run in
#            the library, and the host starts with the A1 example
# make test  the same, then runs every test through ctest (debug assertions on)
# make release  builds the release preset in build-release/ (NDEBUG, no tests)
JOBS ?= $(shell nproc)
# CI builds without debug information (its own preset and folder); everyone else uses the default.
PRESET ?= $(if $(filter true,$(CI)),ci,default)
BUILD_DIR := $(if $(filter ci,$(PRESET)),build-ci,build)

.PHONY: all deps configure build run host host-a1 test release clean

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
	@$(BUILD_DIR)/Stavelo/App/ormidex-host --frame 4 --param 4=0 $(HOST_OPTIONS)

A1_WALK ?= /tmp/a1-walk
host-a1: build
	@export STAVELO_DATA=$(A1_WALK) STAVELO_CLIENTS=$(A1_WALK)/clients.ini; \
	test -e $(A1_WALK)/stavelo.db || $(BUILD_DIR)/Stavelo/App/stavelo; \
	sqlite3 $(A1_WALK)/stavelo.db "UPDATE \"NOXKALAP\$$INFORMATION\" SET INF_DATA = '' WHERE INF_ID || '' = 'EXTERNAL_MODULE_ID'" && \
	$(BUILD_DIR)/Stavelo/App/ormidex-host --script Ormidex/Host/examples/a1-pass.txt $(HOST_OPTIONS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

clean:
	rm -rf build build-ci build-release
