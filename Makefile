# SPDX-FileCopyrightText: 2026 the Brikolo developers
# SPDX-License-Identifier: MIT
# The two commands of the README, and the further checks that CI runs. An
# index: each target names the package groups it uses (scripts/deps), then a
# preset of CMakePresets.json or a script that says what it does. `make help`
# lists them.
SHELL    := /bin/bash
BUILD    := build
JOBS     := $(shell nproc)
CMAKE    := cmake
export CMAKE_BUILD_PARALLEL_LEVEL := $(JOBS)
export CTEST_PARALLEL_LEVEL := $(JOBS)
DEPS     := @bash scripts/deps
WINDOWS  := $(BUILD)-windows
WEB      := $(BUILD)-web

.PHONY: help run test deps ci-deps build windows windows-test web web-run web-test web-test-node web-screenshots debian13 wayland-desktops debian-builds package-arm64 reuse format-check asan rules-gcc rules-clang bench screenshot source package desktop-check lintian reproducible piuparts fuzz close-storm valgrind tidy cppcheck clean

# `make` alone runs the game, as `make run` does.
.DEFAULT_GOAL := run

# Each target's line of help is the "#:" line right above it.
#: this list of the targets, a line each
help:
	@bash scripts/help $(firstword $(MAKEFILE_LIST))

# The setup and the game

#: install what is missing, build the game and start it
run:
	$(DEPS) build run
	@bash scripts/build default test brikolo
	$(BUILD)/brikolo

#: install what is missing, build the game and its tests, and run them all
test: build
	bash scripts/run-tests $(BUILD) default

#: install the packages that building and testing need
deps:
	@bash scripts/deps

#: install the packages of every check CI runs
ci-deps:
	@bash scripts/deps --ci

#: build the game and its tests
build: deps
	@bash scripts/build default test

# The Windows program and the browser's page, each built by itself: neither
# Qt nor the Linux build is needed, and the project's icon generator is built
# for this machine first.

#: the Windows program and its installer, cross-built, in build-windows/
windows:
	$(DEPS) cross windows
	@bash scripts/build windows windows-test
	@echo "make windows: $(WINDOWS)/brikolo.exe and $$(ls $(WINDOWS)/brikolo-*.msi)"

#: the Windows program's tests under Wine
windows-test:
	$(DEPS) build test windows windows-test
	@$(MAKE) --no-print-directory windows
	bash scripts/windows-test

#: the browser's page, in build-web/site/, and its zip
web:
	$(DEPS) cross web
	@bash scripts/build web web-test
	@echo "make web: $(WEB)/site/ and $$(ls $(WEB)/brikolo-web-*.zip)"

# The page served on this machine alone, at WEB_PORT.
WEB_PORT := 8000
#: serve the page to this machine alone, at WEB_PORT
web-run: web
	node tools/serve-site.mjs $(WEB)/site $(WEB_PORT)

#: the tests built by emscripten, under Node
web-test-node:
	$(DEPS) cross web web-test
	@$(MAKE) --no-print-directory web
	ctest --preset web

# The page in Debian's Chromium, headless, played as the Linux program is and
# compared with its pixels, by touch, and in Firefox and WebKitGTK; then the
# site as its host meets it: the server, a new build at the next load, the
# worker's own folder and cache, every fault told, and the content policy.
#: the Node tests, then the page in Chromium, Firefox and WebKit, and the site as its host meets it
web-test: web-test-node
	$(DEPS) build test browser-test
	BRIKOLO_SITE=$(abspath $(WEB))/site bash scripts/browser-program browser_tests
	BRIKOLO_SITE=$(abspath $(WEB))/site node --test tests/web/site.test.mjs

#: the screenshots that the site's manifest names, taken anew
web-screenshots: web
	$(DEPS) build test browser-test
	bash scripts/browser-program web_screenshots $(abspath $(WEB))/site src/platform/web/site/screenshots
	@echo "make web-screenshots: src/platform/web/site/screenshots/; make web puts them in the site"

# The checks a player does not need

#: the C++, the shell scripts and the JavaScript as their formatters and linters want them
format-check:
	$(DEPS) format
	.ci/format-check

#: the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer
asan: deps
	$(CMAKE) --workflow --preset asan

#: the rules alone, without Qt, by g++
rules-gcc:
	$(DEPS) build test
	$(CMAKE) --workflow --preset rules-gcc

#: the rules alone, without Qt, by clang
rules-clang:
	$(DEPS) build test clang
	$(CMAKE) --workflow --preset rules-clang

FUZZ_SECONDS := 60
#: the rules under libFuzzer for FUZZ_SECONDS
fuzz:
	$(DEPS) build clang
	.ci/fuzz $(FUZZ_SECONDS)

# The real program closed in every way, at every moment, a few hundred times.
CLOSE_RUNS := 297
#: the real program closed in every way, on X11 and on sway
close-storm: build
	$(DEPS) wayland-desktops
	$(CMAKE) --build $(BUILD) --target close_storm && $(BUILD)/tests/close_storm $(BUILD)/brikolo $(CLOSE_RUNS)

#: clang-tidy over our own sources
tidy: build
	$(DEPS) tidy
	@.ci/static-check tidy $(BUILD)

#: cppcheck's findings of faults over our own sources
cppcheck:
	$(DEPS) cppcheck
	.ci/static-check cppcheck

#: a ten-second real game under Valgrind's memcheck
valgrind: build
	$(DEPS) valgrind
	.ci/valgrind-run $(BUILD)

#: every file's copyright and licence, the REUSE way
reuse:
	$(DEPS) reuse
	.ci/check-licensing

# Qt scales by fractions on Wayland from 6.5 on: Debian 13 runs it. sway does
# not run as root: started by root it runs as nobody.
#: the program on sway, mutter and weston
wayland-desktops: build
	$(DEPS) wayland-desktops
	BRIKOLO_WAYLAND_DESKTOPS=1 $(BUILD)/tests/wayland_desktop_tests

# The Debian package

PACKAGE_DIR := $(BUILD)-package
# Only the clean rule runs for the source package, which needs debhelper
# alone of the build dependencies.
#: the Debian source package, in build-package/
source:
	$(DEPS) package
	@bash scripts/package-build source $(PACKAGE_DIR) -d

#: the Debian package built from it, with its tests
package:
	$(DEPS) build test package
	@bash scripts/package-build full $(PACKAGE_DIR)

#: the package unpacked and its desktop files validated
desktop-check: package
	$(DEPS) desktop
	tests/packages/check-package $(PACKAGE_DIR)

#: Debian's lintian at its strictest on the package
lintian: package
	$(DEPS) package-checks
	.ci/lintian-strict $(PACKAGE_DIR)/brikolo_*.changes

#: the packages, the Windows program and the site built twice: the same bytes
reproducible: package windows web
	$(DEPS) package-checks
	.ci/reproducible

#: install, remove and purge in a fresh Debian 12 chroot (root)
piuparts: package
	$(DEPS) package-checks
	.ci/piuparts $(PACKAGE_DIR)

DEBIAN_RELEASES := bookworm trixie
#: the source package built and tested in fresh Debian 12 and 13 roots (root)
debian-builds: source
	$(DEPS) debian-release
	@for release in $(DEBIAN_RELEASES); do .ci/debian-release $$release || exit 1; done

# The build and test groups: the installed game is played on this machine's
# Xvfb by a player built here.
#: the package cross-built for arm64 and tested under qemu-user (root)
package-arm64: source
	$(DEPS) build test debian-release
	@for release in $(DEBIAN_RELEASES); do .ci/debian-release $$release arm64 || exit 1; done

# The first two are the first commands of the README's Windows program and of
# its package, as a new user runs them on a machine that has only make and
# git; the whole suite is checked on Debian 13 by debian-builds.
DEBIAN13_TARGETS := windows package format-check cppcheck tidy asan valgrind wayland-desktops web-test
#: the package and the given targets once more in a Debian 13 root (root)
debian13: package
	$(DEPS) chroot
	.ci/debian13 $(PACKAGE_DIR)/brikolo_*.deb $(DEBIAN13_TARGETS)

# Figures

# Figures, never pass or fail: the machines are shared and noisy.
#: figures beside their baselines, never pass or fail
bench:
	$(DEPS) build test bench windows windows-test web browser-test
	@$(MAKE) --no-print-directory windows web
	bench/run.sh $(BUILD)-bench $(WINDOWS) $(WEB)/site

#: the README's picture, taken anew
screenshot: build
	$(CMAKE) --build $(BUILD) --target screenshot && $(BUILD)/tests/screenshot $(BUILD)/brikolo docs/screenshot.png
	@echo "make screenshot: docs/screenshot.png"

#: remove every build folder
clean:
	rm -rf $(BUILD) $(BUILD)-*
