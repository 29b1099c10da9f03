# make       installs the packages of the build and its tests, configures and builds everything
# make run   installs what the station needs, builds only the station program and what it loads or
#            copies beside itself, and starts it (the first start makes the demo station)
# make host  the same for the instrument host, started on the run's station with its proof-sheet frame
# make host-a1  the same for both programs, then the A1 walk on a station of its own (A1_WALK, default
#            /tmp/a1-walk): a first start makes it when it is missing (close its login), frame 0 is
#            set to run in the library, and the host starts with the A1 example
# make test  installs the test packages as well, configures again (the tests are defined once their
#            packages are there), builds everything and runs every test through ctest
# make release  builds the release preset in build-release/ (NDEBUG, no tests)
# make check-all  runs the checks of the tree over every file on the build at hand (PRESET=dev checks
#            build-dev/, PRESET=ci build-ci/), built before: the layering, the layout's documentation,
#            the formatting and every source and header compiling alone; fails when any fails
# All but release share one build folder: `make test` after `make run` builds the tests beside the
# station, and `make run` after `make test` finds everything built.
JOBS ?= $(shell nproc)
# One test more than processors: the server kill loops and the windows' waits leave a processor
# idle part of the time, which the extra test fills.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) + 1 )))
# CI builds without debug information (its own preset and folder); everyone else uses the default.
PRESET ?= $(if $(filter true,$(CI)),ci,default)
# Each preset builds into build-<preset>/, the default one into build/.
BUILD_DIR := $(if $(filter default,$(PRESET)),build,build-$(PRESET))
# The targets `make run` and `make host` build by name; each depends on what its program loads.
RUN_TARGETS := stavelo
HOST_TARGETS := ormidex-host

.PHONY: all deps deps-run configure configure-run build run host host-a1 test release check-all clean

all: build

deps:
	@scripts/install-deps test

deps-run:
	@scripts/install-deps run

configure: deps
	@cmake --preset $(PRESET) >/dev/null

configure-run: deps-run
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: configure-run
	@cmake --build --preset $(PRESET) -j $(JOBS) --target $(RUN_TARGETS)
	@$(BUILD_DIR)/Stavelo/App/stavelo

host: configure-run
	@cmake --build --preset $(PRESET) -j $(JOBS) --target $(HOST_TARGETS)
	@$(BUILD_DIR)/Stavelo/App/ormidex-host --frame 4 --param 4=0 $(HOST_OPTIONS)

A1_WALK ?= /tmp/a1-walk
host-a1: configure-run
	@cmake --build --preset $(PRESET) -j $(JOBS) --target $(RUN_TARGETS) $(HOST_TARGETS)
	@export STAVELO_DATA=$(A1_WALK) STAVELO_CLIENTS=$(A1_WALK)/clients.ini; \
	test -e $(A1_WALK)/stavelo.db || $(BUILD_DIR)/Stavelo/App/stavelo; \
	sqlite3 $(A1_WALK)/stavelo.db "UPDATE \"NOXKALAP\$$INFORMATION\" SET INF_DATA = '' WHERE INF_ID || '' = 'EXTERNAL_MODULE_ID'" && \
	$(BUILD_DIR)/Stavelo/App/ormidex-host --script Ormidex/Host/examples/a1-pass.txt $(HOST_OPTIONS)

test: build
	@ctest --preset $(PRESET) -j $(TEST_JOBS)

release: deps-run
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# Every check runs, so that one run names every fault; a check that cannot run (no formatter, no
# git work tree) fails it too.
check-all:
	@test -f $(BUILD_DIR)/build.ninja || { echo "check-all: nothing is built in $(BUILD_DIR): cmake --build --preset $(PRESET) first"; exit 1; }
	@failed=""; \
	scripts/check-layers $(BUILD_DIR) "$$(command -v ninja)" || failed="$$failed layers"; \
	scripts/check-layout-docs . || failed="$$failed layout-docs"; \
	scripts/check-changed format . --all || failed="$$failed format"; \
	scripts/check-changed alone . $(BUILD_DIR) --all || failed="$$failed alone"; \
	if [ -n "$$failed" ]; then echo "check-all: failed:$$failed"; exit 1; fi; \
	echo "check-all: every check passes on $(BUILD_DIR)"

clean:
	rm -rf build build-ci build-release
