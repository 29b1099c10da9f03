# make       installs missing packages, configures and builds everything
# make run   the same, then starts the station program (the first start makes the demo station)
# make test  the same, then runs every test through ctest (debug assertions on)
# make release  builds the release preset in build-release/ (NDEBUG, no tests)
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test release clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

run: build
	@build/Stavelo/App/stavelo

test: build
	@ctest --preset default -j $(JOBS)

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

clean:
	rm -rf build build-release
