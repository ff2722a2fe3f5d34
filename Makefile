# Velorin: `make run` builds and starts the Linux edition; `make test` builds both editions and
# runs every test. Both install what is missing first (Debian packages, npm packages).
SHELL := /bin/bash
.DEFAULT_GOAL := run
JOBS ?= $(shell nproc)
SUDO := $(if $(filter 0,$(shell id -u)),,sudo)

# Debian packages: build (both editions), Wine for the Windows tests, Chromium for the page tests.
BUILD_PKGS := cmake g++ make libboost1.81-dev googletest libgtest-dev media-types
WINDOWS_PKGS := g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
TEST_PKGS := chromium curl procps
BENCH_PKGS := nginx-light wrk

define need_packages
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

need_packages_inline = { $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $(1); }

.PHONY: run test deps-build deps-test deps-bench native windows asan npm \
        test-host test-windows test-page test-e2e test-assets bench clean

deps-build:
	$(call need_packages,$(BUILD_PKGS))

deps-test: deps-build
	$(call need_packages,$(WINDOWS_PKGS) $(TEST_PKGS))
	@# Node.js and npm: the machine's own when present (it may not be Debian's), else Debian's.
	@command -v node >/dev/null && command -v npm >/dev/null || $(call need_packages_inline,nodejs npm)

deps-bench:
	$(call need_packages,$(BENCH_PKGS))

npm: deps-test
	@[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund

native: deps-build
	cmake --preset native >/dev/null
	cmake --build --preset native -j$(JOBS)

windows: deps-test
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j$(JOBS)

asan: deps-build
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j$(JOBS)

# Starts the Linux edition without installing it.
run: native
	build/native/velorin --portable

test: deps-test npm native windows asan
	$(MAKE) --no-print-directory -k test-host test-assets test-page test-e2e

test-host:
	ctest --preset native -j$(JOBS)
	ctest --preset asan -j$(JOBS)
	prefix=$$(mktemp -d) && trap 'WINEPREFIX=$$prefix wineserver -k 2>/dev/null; rm -rf $$prefix' EXIT && \
	  WINEPREFIX=$$prefix WINEDEBUG=-all ctest --preset windows

test-assets:
	node tools/check-page.mjs build/native/stage/site/index.html
	@if [ -d tests/assets ]; then node --test tests/assets/; fi

test-page:
	tests/web/run.sh

test-e2e:
	tests/run-e2e.sh $(wildcard tests/e2e/*.test.sh) $(wildcard tests/windows/*.test.sh)

bench: deps-bench native windows
	tools/bench-server.sh

clean:
	rm -rf build
