# SPDX-FileCopyrightText: 2026 the Brikolo developers
# SPDX-License-Identifier: MIT
# The two commands of the README, and the further checks that CI runs.
SHELL    := /bin/bash
BUILD    := build
JOBS     := $(shell nproc)
CMAKE    := cmake
# Every build variant is a preset of CMakePresets.json; these run them in
# parallel.
export CMAKE_BUILD_PARALLEL_LEVEL := $(JOBS)
export CTEST_PARALLEL_LEVEL := $(JOBS)

.PHONY: help run test deps ci-deps build windows windows-test web web-run web-test web-test-node web-screenshots debian13 wayland-desktops debian-builds package-arm64 reuse format-check asan rules-gcc rules-clang bench screenshot source package desktop-check lintian reproducible piuparts fuzz close-storm valgrind tidy cppcheck clean

# Every make target names the package groups it uses. A build of the game
# has its tests where what they need is installed: `make run` installs only
# what the game needs, and builds only the game.
DEPS := @bash scripts/deps
TESTS_IF_INSTALLED = -DBUILD_TESTING=$$(bash scripts/deps --installed $(1) && echo ON || echo OFF)

# `make` alone runs the game, as `make run` does.
.DEFAULT_GOAL := run

# Each target's line of help is the "#:" line right above it.
#: this list of the targets, a line each
help:
	@awk '/^#: / { said = substr($$0, 4); next } \
	  /^[a-z0-9-]+:/ && !/:=/ { name = $$1; sub(/:.*/, "", name); printf "  %-17s %s\n", name, said } \
	  { said = "" }' $(firstword $(MAKEFILE_LIST))

#: install what is missing, build the game and start it
run:
	$(DEPS) build run
	@$(CMAKE) --preset default $(call TESTS_IF_INSTALLED,test) >/dev/null
	@$(CMAKE) --build --preset default --target brikolo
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
	@$(CMAKE) --preset default -DBUILD_TESTING=ON >/dev/null
	@$(CMAKE) --build --preset default

# The packages that a folder's npm lock file names, with npm where the Node
# installed has none.
NPM_CI = { command -v npm >/dev/null || bash scripts/deps npm; } && \
  (cd $(1) && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

# The shell scripts: every tracked file that starts with a shell's #! line,
# and those sourced by others, which name their shell to shellcheck instead.
SHELL_SCRIPTS = $(shell git ls-files -z | xargs -0 awk 'FNR == 1 && /^\#!.*[/ ](ba|da)?sh( |$$)/ || \
  FNR <= 5 && /^\# shellcheck shell=/ { print FILENAME; nextfile } FNR > 5 { nextfile }' 2>/dev/null)

# The JavaScript: the scripts themselves, and the templates that CMake fills
# in, checked as built with each @NAME@ taken for a value.
JS_FILES = $(shell git ls-files '*.js' '*.mjs')
JS_TEMPLATES = $(shell git ls-files '*.js.in')
LINT := tools/lint/node_modules/.bin

# The C++ as .clang-format writes it, every shell script as shellcheck finds
# it (.shellcheckrc), and the JavaScript as ESLint finds it
# (tools/lint/eslint.config.mjs) and prettier writes it (.prettierrc.yaml),
# both as tools/lint's lock file names them.
#: the C++, the shell scripts and the JavaScript as their formatters and linters want them
format-check:
	$(DEPS) format
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')
	shellcheck $(SHELL_SCRIPTS)
	@$(call NPM_CI,tools/lint)
	$(LINT)/eslint --config tools/lint/eslint.config.mjs $(JS_FILES)
	$(LINT)/prettier --check --log-level=warn $(JS_FILES)
	@for template in $(JS_TEMPLATES); do \
	  built=$$(sed 's/@[A-Z_]*@/0/g' "$$template") && \
	  $(LINT)/eslint --config tools/lint/eslint.config.mjs --stdin --stdin-filename "$${template%.in}" <<<"$$built" && \
	  $(LINT)/prettier --stdin-filepath "$${template%.in}" <<<"$$built" | \
	    diff -u --label "$$template" --label "$$template, as prettier writes it" <(echo "$$built") - || exit 1; \
	done

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
#: the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer
asan: deps
	$(CMAKE) --workflow --preset asan

# The rules alone, with no Qt on the include or link path, by both compilers.
#: the rules alone, without Qt, by g++
rules-gcc:
	$(DEPS) build test
	$(CMAKE) --workflow --preset rules-gcc

#: the rules alone, without Qt, by clang
rules-clang:
	$(DEPS) build test clang
	$(CMAKE) --workflow --preset rules-clang

# The rules under libFuzzer for a bounded time; any crash fails.
FUZZ_SECONDS := 60
#: the rules under libFuzzer for FUZZ_SECONDS
fuzz:
	$(DEPS) build clang
	$(CMAKE) --workflow --preset fuzz
	mkdir -p $(BUILD)-fuzz/corpus
	$(BUILD)-fuzz/rules_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $(BUILD)-fuzz/corpus tests/rules/fuzz/corpus

# The real program closed in every way, at every moment, a few hundred times,
# on X11 and then on sway.
CLOSE_RUNS := 297
#: the real program closed in every way, on X11 and on sway
close-storm: build
	$(DEPS) wayland-desktops
	$(CMAKE) --build $(BUILD) --target close_storm
	$(BUILD)/tests/close_storm $(BUILD)/brikolo $(CLOSE_RUNS)

# Static checks over our own sources: the checks chosen in .clang-tidy, and
# cppcheck's findings of faults (its style advice is left to review, and so is
# the note of newer versions that they limit their analysis of branches).
# One program links one backend of the window layer: each is checked with the
# rest of the program apart from the others, whose classes of the same names
# it never meets. The Windows backend is not in the Linux build's compilation
# database, which clang-tidy reads; cppcheck needs none. clang-tidy checks a
# file at a time, as many at once as the machine has cores. The browser's
# backend is cppcheck's alone: clang-tidy has no compilation database of the
# emscripten build to read it by.
LINUX_SOURCES = $$(git ls-files 'src/*.cpp' 'tools/*.cpp' ':!src/platform/win32' ':!src/platform/null' ':!src/platform/web')
WINDOWS_SOURCES = $$(git ls-files 'src/*.cpp' ':!src/platform/qt' ':!src/platform/null' ':!src/platform/web')
NULL_SOURCES = $$(git ls-files 'src/*.cpp' ':!src/platform/qt' ':!src/platform/win32' ':!src/platform/web')
WEB_SOURCES = $$(git ls-files 'src/*.cpp' ':!src/platform/qt' ':!src/platform/win32' ':!src/platform/null')
#: clang-tidy over our own sources
tidy: build
	$(DEPS) tidy
	@printf '%s\n' $(LINUX_SOURCES) $$(git ls-files 'src/platform/null/*.cpp') | xargs -P $(JOBS) -n 1 clang-tidy -p $(BUILD) --quiet 2>&1 | \
	  { grep -v -e ' warnings generated\.$$' -e '^\[[0-9]*/[0-9]*\] Processing file ' || true; }; \
	  exit $${PIPESTATUS[1]}

CPPCHECK = cppcheck --enable=warning,performance,portability --std=c++20 --error-exitcode=1 --quiet \
	  --suppress=missingIncludeSystem --suppress=normalCheckLevelMaxBranches -I src
#: cppcheck's findings of faults over our own sources
cppcheck:
	$(DEPS) cppcheck
	$(CPPCHECK) $(LINUX_SOURCES)
	$(CPPCHECK) $(WINDOWS_SOURCES)
	$(CPPCHECK) $(NULL_SOURCES)
	$(CPPCHECK) $(WEB_SOURCES)

# A ten-second real game under Valgrind's memcheck.
#: a ten-second real game under Valgrind's memcheck
valgrind: build
	$(DEPS) valgrind
	$(CMAKE) --build $(BUILD) --target play_and_close
	.ci/valgrind-run $(BUILD)

# The Debian source package and the package built from it, in $(BUILD)-package:
# the tracked files as they stand in the working tree are copied there, and
# dpkg-buildpackage builds from that copy, so that no build directory of the
# working tree reaches the source package and its results land beside it.
# Debian's tools make it reproducible: every time stamp is the changelog's
# latest entry's, the build's own path is mapped away from what the compiler
# records, and the modes come from dpkg-buildpackage's own umask. The copy's
# modes, which the source package carries, are git's whatever the umask of the
# checkout: 755 for folders and executables, 644 for the rest. The tests run
# during the build unless DEB_BUILD_OPTIONS holds nocheck. What was built from
# the same files is not built again: the checks of the package each ask for it.
PACKAGE_DIR := $(BUILD)-package
define package_build
	@fingerprint=$$({ echo "$$DEB_BUILD_OPTIONS"; git ls-files -z | xargs -0 sha256sum 2>/dev/null; } | sha256sum); \
	if grep -qxF -e "full $$fingerprint" $(if $(filter source,$(1)),-e "source $$fingerprint") $(PACKAGE_DIR)/built 2>/dev/null; then \
	  echo "$(PACKAGE_DIR): already built from these files"; exit 0; fi; \
	tree=$(PACKAGE_DIR)/brikolo-$$(dpkg-parsechangelog -S Version); \
	rm -rf $(PACKAGE_DIR) && mkdir -p $$tree && \
	git ls-files -z | xargs -0 sh -c 'for f; do test ! -e "$$f" || printf "%s\0" "$$f"; done' _ | \
	  tar --null -T - -cf - | tar -C $$tree -xf - && chmod -R u=rwX,go=rX $$tree && \
	(cd $$tree && dpkg-buildpackage --build=$(1) -us -uc -j$(JOBS) $(2)) && \
	echo "$(1) $$fingerprint" >$(PACKAGE_DIR)/built
endef
# Only the clean rule runs for the source package, which needs debhelper
# alone of the build dependencies.
#: the Debian source package, in build-package/
source:
	$(DEPS) package
	$(call package_build,source,-d)
	ls $(PACKAGE_DIR)/*.dsc

#: the Debian package built from it, with its tests
package:
	$(DEPS) build test package
	$(call package_build,full)
	cp $(PACKAGE_DIR)/brikolo-*/obj-*/package-facts.sh $(PACKAGE_DIR)/
	ls $(PACKAGE_DIR)/brikolo_*.deb

# The package unpacked, its files checked where the desktop looks for them, and
# its desktop entry and metadata validated as it ships them.
#: the package unpacked and its desktop files validated
desktop-check: package
	$(DEPS) desktop
	tests/packages/check-package $(BUILD)-package

# Debian's own checker, at its strictest, on the source package and the
# package built from it: any tag that is not overridden in the package (with
# its reason) fails.
#: Debian's lintian at its strictest on the package
lintian: package
	$(DEPS) package-checks
	.ci/lintian-strict $(BUILD)-package/brikolo_*.changes

# The package built twice, and the same bytes both times: the one `make
# package` built here, with its tests, against the last commit cloned to
# another path and built after it under another umask and time zone, without
# its tests. Both the source packages and the packages are compared, and so
# are the Windows program and its installer and the site's zip, built the
# same two ways; so the working tree must hold the last commit.
REPRO := $(abspath $(BUILD))-reproducible
#: the packages, the Windows program and the site built twice: the same bytes
reproducible: package windows web
	$(DEPS) package-checks
	@git diff --quiet HEAD || { echo "reproducible: the working tree differs from the last commit; commit first." >&2; exit 1; }
	rm -rf $(REPRO)
	umask 0077 && git clone -q . $(REPRO)/at/another/path
	umask 0077 && TZ=Pacific/Kiritimati DEB_BUILD_OPTIONS=nocheck $(MAKE) -C $(REPRO)/at/another/path package windows web
	@for built in $(PACKAGE_DIR)/brikolo_*.tar.xz $(PACKAGE_DIR)/brikolo_*.deb $(WINDOWS)/brikolo.exe $(WINDOWS)/brikolo-*.msi \
	    $(WEB)/brikolo-web-*.zip; do \
	  set -- $$built $(REPRO)/at/another/path/$$built; \
	  if cmp "$$1" "$$2"; then sha256sum "$$1" "$$2"; else \
	    if command -v diffoscope >/dev/null; then diffoscope "$$1" "$$2"; fi; exit 1; fi; done

# The source package built as Debian builds it, in fresh minimal roots of
# Debian 12 and 13 that hold only its declared build dependencies, as an
# unprivileged user, with its build-time tests unless the release is this
# machine's own and DEB_BUILD_OPTIONS holds nocheck; that release's lintian on
# the .changes (source and binary), any tag failing; and autopkgtest on the
# built package in another fresh root of the same release. Needs root.
DEBIAN_RELEASES := bookworm trixie
#: the source package built and tested in fresh Debian 12 and 13 roots (root)
debian-builds: source
	$(DEPS) debian-release
	@for release in $(DEBIAN_RELEASES); do .ci/debian-release $$release || exit 1; done

# The package cross-built for arm64 in fresh roots of Debian 13 and 12, and
# linted; then, in an arm64 root of the same release under qemu-user, the
# package installed, the build-time tests that need no display server, and
# the installed game played on this machine's Xvfb by a player built here
# (hence the build and test groups). Needs root.
#: the package cross-built for arm64 and tested under qemu-user (root)
package-arm64: source
	$(DEPS) build test debian-release
	@for release in $(DEBIAN_RELEASES); do .ci/debian-release $$release arm64 || exit 1; done

# Every file's copyright and licence, the REUSE way, agreeing with Debian's
# copyright file.
#: every file's copyright and licence, the REUSE way
reuse:
	$(DEPS) reuse
	.ci/check-licensing

# Install, remove and purge in a fresh minimal Debian 12 chroot: nothing may
# be left behind. piuparts needs root. The chroot comes from the Debian archive
# that this machine's apt uses, unless PIUPARTS_MIRROR names another. The
# minimal system piuparts sets up is kept, as the roots of the Debian builds
# are (in BRIKOLO_CHROOT_CACHE, default /var/cache/brikolo-ci): a later run
# unpacks it and brings it up to date with apt instead of making it again.
AS_ROOT := $(if $(filter 0,$(shell id -u)),,sudo)
PIUPARTS_BASE := $(or $(BRIKOLO_CHROOT_CACHE),/var/cache/brikolo-ci)/piuparts-bookworm-$(shell dpkg --print-architecture).tar.gz
#: install, remove and purge in a fresh Debian 12 chroot (root)
piuparts: package
	$(DEPS) package-checks
	@mirror=$(or $(PIUPARTS_MIRROR),$$(.ci/apt-mirror)) && \
	  if [ -s $(PIUPARTS_BASE) ]; then base=--basetgz=$(PIUPARTS_BASE); \
	  else $(AS_ROOT) mkdir -p $(dir $(PIUPARTS_BASE)) && base=--save=$(PIUPARTS_BASE).part; fi && \
	  if ! $(AS_ROOT) piuparts --distribution=bookworm --mirror="$$mirror" --no-upgrade-test $$base \
	    --log-file=$(BUILD)-package/piuparts.log $(BUILD)-package/brikolo_*.deb >/dev/null; then \
	    tail -n 40 $(BUILD)-package/piuparts.log; exit 1; fi && \
	  if [ -s $(PIUPARTS_BASE).part ]; then $(AS_ROOT) mv $(PIUPARTS_BASE).part $(PIUPARTS_BASE); fi
	@grep -h "PASS: All tests" $(BUILD)-package/piuparts.log

# The program on the compositors of the Wayland desktops: sway at whole and
# fractional output scales, mutter's and weston's title bars under a real
# pointer. Qt scales by fractions on Wayland from 6.5 on: Debian 13 runs it.
# sway does not run as root: started by root it runs as nobody.
#: the program on sway, mutter and weston
wayland-desktops: build
	$(DEPS) wayland-desktops
	BRIKOLO_WAYLAND_DESKTOPS=1 $(BUILD)/tests/wayland_desktop_tests

# Debian 13 beside this Debian 12: these targets in a fresh minimal Debian 13
# root holding the commit, then the package built here installed there with apt
# and started on Xvfb. Needs root. The first two are the first commands of the
# README's Windows program and of its package, as a new user runs them on a
# machine that has only make and git. The last is the browser's page built by
# Debian 13's own emscripten, with its tests under its own Node and played in
# Debian 13's own Chromium, Firefox and WebKitGTK. The whole
# suite and the package's files are checked on Debian 13 by its build from the
# source package (debian-builds).
DEBIAN13_TARGETS := windows package format-check cppcheck tidy asan valgrind wayland-desktops web-test
#: the package and the given targets once more in a Debian 13 root (root)
debian13: package
	$(DEPS) chroot
	.ci/debian13 $(BUILD)-package/brikolo_*.deb $(DEBIAN13_TARGETS)

# The Windows program, cross-built by MinGW-w64: build-windows/brikolo.exe
# and its installer, build-windows/brikolo-VERSION.msi, with the tests
# cross-built where what runs them is installed. The icon is drawn by the
# project's generator, which the Windows build makes for this machine itself:
# neither Qt nor the Linux build is needed.
WINDOWS := $(BUILD)-windows
#: the Windows program and its installer, cross-built, in build-windows/
windows:
	$(DEPS) cross windows
	@$(CMAKE) --preset windows $(call TESTS_IF_INSTALLED,windows-test) >/dev/null
	@$(CMAKE) --build --preset windows
	@echo "make windows: $(WINDOWS)/brikolo.exe and $$(ls $(WINDOWS)/brikolo-*.msi)"

# The Windows program's tests under Wine, in a prefix made once for this run:
# the rules' and the layer's own tests and the game's window in-process,
# cross-built, through CTest; the real-window tests of the Linux program
# against brikolo.exe, bare and under metacity, and a game played until rows
# are cleared, whose picture is left in build-windows/screenshot.png; and the
# installer's install, upgrade and removal. Each step runs, whatever the last
# one's result, and the end names those that failed.
WINE_PREFIX := $(abspath $(WINDOWS))/wine
# A size given to the X window from outside is the Linux program's case
# alone: Wine keeps the Windows window at its size and leaves the X window at
# the one it was given, where Windows has no such request at all.
WINDOWS_E2E := EndToEndTest.*:Desktops/DesktopTest.*/Dpi96*:Desktops/DesktopTest.*/Dpi120*:Desktops/DesktopTest.*/Dpi144*:Desktops/DesktopTest.*/Dpi192*:-EndToEndTest.ASizeFromOutsideIsGivenBack
#: the Windows program's tests under Wine
windows-test:
	$(DEPS) build test windows windows-test
	@$(MAKE) --no-print-directory windows
	@$(CMAKE) --build --preset default --target x11_desktop_tests screenshot
	tests/support/wine/make-prefix $(WINE_PREFIX)
	@export BRIKOLO_PROGRAM_UNDER_TEST=$(abspath $(WINDOWS))/brikolo.exe WINEPREFIX=$(WINE_PREFIX); failed=; \
	  ctest --preset windows || failed+=" (the cross-built tests)"; \
	  $(BUILD)/tests/x11_desktop_tests --gtest_filter='$(WINDOWS_E2E)' || failed+=" (the real-window tests)"; \
	  $(BUILD)/tests/screenshot $$BRIKOLO_PROGRAM_UNDER_TEST $(WINDOWS)/screenshot.png || failed+=" (the screenshot)"; \
	  tests/packages/installer-test $(WINDOWS) || failed+=" (the installer test)"; \
	  if [ -n "$$failed" ]; then echo "make windows-test: FAILED:$$failed" >&2; exit 1; fi; \
	  echo "make windows-test: all passed; the game's picture in $(WINDOWS)/screenshot.png"

# The browser's page, built by emscripten: $(WEB)/site/, which any static web
# server serves as it stands, and its zip beside it, with the tests for Node
# built where what runs them is installed. The icons are drawn by the
# project's generator, which the web build makes for this machine itself:
# neither Qt nor the Linux build is needed.
WEB := $(BUILD)-web
#: the browser's page, in build-web/site/, and its zip
web:
	$(DEPS) cross web
	@$(CMAKE) --preset web $(call TESTS_IF_INSTALLED,web-test) >/dev/null
	@$(CMAKE) --build --preset web
	@echo "make web: $(WEB)/site/ and $$(ls $(WEB)/brikolo-web-*.zip)"

# The page served on this machine alone, at WEB_PORT.
WEB_PORT := 8000
#: serve the page to this machine alone, at WEB_PORT
web-run: web
	node tools/serve-site.mjs $(WEB)/site $(WEB_PORT)

# The rules', the layer's and the window's own tests, built by emscripten and
# run under Node.
#: the tests built by emscripten, under Node
web-test-node:
	$(DEPS) cross web web-test
	@$(MAKE) --no-print-directory web
	ctest --preset web

# playwright-core as tests/support/web's lock file names it, with npm where the Node
# installed has none: 1.61, the last release that runs on Node 18, Debian 12's
# own.
PLAYWRIGHT := $(call NPM_CI,tests/support/web)

# Those, then the page in Debian's Chromium, headless, driven through
# playwright-core, which downloads no browser:
# played as the Linux program is on X11, at each factor in a browser of its
# own, and compared with the Linux program's pixels on Xvfb; by touch in a
# phone's and a tablet's emulated screens; and in Firefox and WebKitGTK. Then
# the site as its host meets it: the server, a new build at the next load, the
# worker's own folder and cache, every fault told, and the content policy.
#: the Node tests, then the page in Chromium, Firefox and WebKit, and the site as its host meets it
web-test: web-test-node
	$(DEPS) build test browser-test
	@$(PLAYWRIGHT)
	@$(CMAKE) --preset default -DBUILD_TESTING=ON >/dev/null
	@$(CMAKE) --build --preset default --target browser_tests
	BRIKOLO_SITE=$(abspath $(WEB))/site $(BUILD)/tests/browser_tests
	BRIKOLO_SITE=$(abspath $(WEB))/site node --test tests/web/site.test.mjs

# The screenshots of a game in the page that the site's manifest names, on a
# phone and on a desktop, taken in Chromium by the tests' player.
#: the screenshots that the site's manifest names, taken anew
web-screenshots: web
	$(DEPS) build test browser-test
	@$(PLAYWRIGHT)
	@$(CMAKE) --preset default -DBUILD_TESTING=ON >/dev/null
	@$(CMAKE) --build --preset default --target web_screenshots
	$(BUILD)/tests/web_screenshots $(abspath $(WEB))/site src/platform/web/site/screenshots
	@echo "make web-screenshots: src/platform/web/site/screenshots/; make web puts them in the site"

# Figures, never pass or fail: the machines are shared and noisy.
# The Windows program's rows come from Wine, beside an empty Win32 window.
# The browser's rows come from Debian's Chromium, beside a blank page and
# the floor, the smallest program built as the game is.
#: figures beside their baselines, never pass or fail
bench:
	$(DEPS) build test bench windows windows-test web browser-test
	@$(MAKE) --no-print-directory windows web
	$(CMAKE) --build --preset web --target floor
	@$(PLAYWRIGHT)
	$(CMAKE) --workflow --preset bench
	$(CMAKE) --build --preset windows --target empty_window
	bench/run.sh $(BUILD)-bench $(WINDOWS) $(WEB)/site

# The README's picture, from the real program's window under Xvfb.
#: the README's picture, taken anew
screenshot: build
	$(CMAKE) --build $(BUILD) --target screenshot
	$(BUILD)/tests/screenshot $(BUILD)/brikolo docs/screenshot.png
	@echo "make screenshot: docs/screenshot.png"

#: remove every build folder
clean:
	rm -rf $(BUILD) $(BUILD)-*
