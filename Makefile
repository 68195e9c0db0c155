# The two commands of the README, and the further checks that CI runs.
SHELL    := /bin/bash
BUILD    := build
JOBS     := $(shell nproc)
CMAKE    := cmake
CTEST    := ctest --output-on-failure -j $(JOBS)

.PHONY: run test deps ci-deps build debian13 format-check asan rules-gcc rules-clang bench screenshot package desktop-check lintian reproducible piuparts fuzz close-storm valgrind tidy cppcheck clean

run: build
	$(BUILD)/brikolo

test: build
	$(CTEST) --test-dir $(BUILD)

deps:
	@bash scripts/deps
# Every further make target names the package groups it uses.
DEPS := @bash scripts/deps

ci-deps:
	@bash scripts/deps --ci

build: deps
	@$(CMAKE) -S . -B $(BUILD) >/dev/null
	@$(CMAKE) --build $(BUILD) -j $(JOBS)

format-check:
	$(DEPS) format
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	$(CMAKE) -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DBRIKOLO_SANITIZE=ON -DBRIKOLO_WERROR=ON >/dev/null
	$(CMAKE) --build $(BUILD)-asan -j $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/.ci/lsan.supp:print_suppressions=0 $(CTEST) --test-dir $(BUILD)-asan

# The rules alone, with no Qt on the include or link path, by both compilers.
rules-gcc:
	$(DEPS) build test
	$(CMAKE) -S . -B $(BUILD)-rules-gcc -DBRIKOLO_RULES_ONLY=ON -DBRIKOLO_WERROR=ON -DCMAKE_CXX_COMPILER=g++ >/dev/null
	$(CMAKE) --build $(BUILD)-rules-gcc -j $(JOBS)
	$(CTEST) --test-dir $(BUILD)-rules-gcc

rules-clang:
	$(DEPS) build test clang
	$(CMAKE) -S . -B $(BUILD)-rules-clang -DBRIKOLO_RULES_ONLY=ON -DBRIKOLO_WERROR=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	$(CMAKE) --build $(BUILD)-rules-clang -j $(JOBS)
	$(CTEST) --test-dir $(BUILD)-rules-clang

# The rules under libFuzzer for a bounded time; any crash fails.
FUZZ_SECONDS := 60
fuzz:
	$(DEPS) build clang
	$(CMAKE) -S . -B $(BUILD)-fuzz -DBRIKOLO_RULES_ONLY=ON -DBRIKOLO_FUZZ=ON -DBUILD_TESTING=OFF -DBRIKOLO_WERROR=ON \
	  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	$(CMAKE) --build $(BUILD)-fuzz -j $(JOBS)
	mkdir -p $(BUILD)-fuzz/corpus
	$(BUILD)-fuzz/rules_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $(BUILD)-fuzz/corpus tests/fuzz/corpus

# The real program closed in every way, at every moment, a few hundred times.
CLOSE_RUNS := 297
close-storm: build
	$(CMAKE) --build $(BUILD) --target close_storm
	$(BUILD)/tests/close_storm $(BUILD)/brikolo $(CLOSE_RUNS)

# Static checks over our own sources: the checks chosen in .clang-tidy, and
# cppcheck's findings of faults (its style advice is left to review).
OWN_SOURCES = $$(git ls-files 'src/*.cpp' 'tools/*.cpp')
tidy: build
	$(DEPS) tidy
	@clang-tidy -p $(BUILD) --quiet $(OWN_SOURCES) 2>&1 | { grep -v ' warnings generated\.$$' || true; }; \
	  exit $${PIPESTATUS[0]}

cppcheck:
	$(DEPS) cppcheck
	cppcheck --enable=warning,performance,portability --std=c++20 --error-exitcode=1 --quiet \
	  --suppress=missingIncludeSystem -I src $(OWN_SOURCES)

# A ten-second real game under Valgrind's memcheck.
valgrind: build
	$(DEPS) valgrind
	$(CMAKE) --build $(BUILD) --target play_and_close
	.ci/valgrind-run $(BUILD)

# A Debian package of a release build, in $(BUILD)-package: built with
# Debian's hardening flags, and reproducibly: every time stamp is the last
# commit's (or, outside git, the changelog's latest entry's), the build's own
# path is mapped away from what the compiler records, and the umask is
# dpkg-buildpackage's: CPack and CMake's install take the modes of the files
# and directories they create from it.
PACKAGE_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_BUILD_OPTIONS= dpkg-buildflags --get
package:
	$(DEPS) build package
	@umask 022; export SOURCE_DATE_EPOCH=$${SOURCE_DATE_EPOCH:-$$(git log -1 --format=%ct 2>/dev/null || \
	    dpkg-parsechangelog -l data/changelog -S Timestamp)}; \
	  prefix_map="-ffile-prefix-map=$(CURDIR)=. -ffile-prefix-map=$(abspath $(BUILD)-package)=."; \
	  echo "SOURCE_DATE_EPOCH=$$SOURCE_DATE_EPOCH"; \
	  $(CMAKE) -S . -B $(BUILD)-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	    -DCMAKE_CXX_FLAGS="$$($(PACKAGE_FLAGS) CPPFLAGS) $$($(PACKAGE_FLAGS) CXXFLAGS) $$prefix_map" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$($(PACKAGE_FLAGS) LDFLAGS)" >/dev/null && \
	  $(CMAKE) --build $(BUILD)-package -j $(JOBS) && \
	  cd $(BUILD)-package && rm -f brikolo_*.deb && cpack -G DEB >/dev/null && ls brikolo_*.deb

# The desktop entry and the metadata validated as the package ships them, the
# package unpacked and its files checked where the desktop looks for them.
desktop-check: package
	$(DEPS) desktop
	rm -rf $(BUILD)-package/unpacked
	dpkg-deb -x $(BUILD)-package/brikolo_*.deb $(BUILD)-package/unpacked
	desktop-file-validate $(BUILD)-package/unpacked/usr/share/applications/org.brikolo.Brikolo.desktop
	appstreamcli validate --no-net $(BUILD)-package/unpacked/usr/share/metainfo/org.brikolo.Brikolo.metainfo.xml
	.ci/check-package $(BUILD)-package

# Debian's own checker, at its strictest: any tag that is not overridden in the
# package (with its reason) fails.
lintian: package
	$(DEPS) package-checks
	lintian --pedantic --display-info --fail-on error,warning,info,pedantic $(BUILD)-package/brikolo_*.deb

# The last commit built twice, from clones at two paths, one after the other
# and under another umask and time zone: the packages must be the same bytes.
REPRO := $(abspath $(BUILD))-reproducible
reproducible:
	$(DEPS) build package package-checks
	rm -rf $(REPRO)
	git clone -q . $(REPRO)/one
	umask 0077 && git clone -q . $(REPRO)/two/at/another/path
	$(MAKE) -C $(REPRO)/one package
	umask 0077 && TZ=Pacific/Kiritimati $(MAKE) -C $(REPRO)/two/at/another/path package
	@cd $(REPRO) && set -- one/build-package/brikolo_*.deb two/at/another/path/build-package/brikolo_*.deb; \
	  if cmp "$$1" "$$2"; then sha256sum "$$1" "$$2"; else \
	    if command -v diffoscope >/dev/null; then diffoscope "$$1" "$$2"; fi; exit 1; fi

# Install, remove and purge in a fresh minimal Debian 12 chroot: nothing may
# be left behind. piuparts needs root.
PIUPARTS_MIRROR := http://deb.debian.org/debian
AS_ROOT := $(if $(filter 0,$(shell id -u)),,sudo)
piuparts: package
	$(DEPS) package-checks
	$(AS_ROOT) piuparts --distribution=bookworm --mirror=$(PIUPARTS_MIRROR) --no-upgrade-test \
	  --log-file=$(BUILD)-package/piuparts.log $(BUILD)-package/brikolo_*.deb >/dev/null || \
	  { tail -n 40 $(BUILD)-package/piuparts.log; exit 1; }
	@grep -h "PASS: All tests" $(BUILD)-package/piuparts.log

# Debian 13 beside this Debian 12: these targets in a fresh minimal Debian 13
# root holding the commit, then the package built here installed there with apt
# and started on Xvfb. Needs root.
DEBIAN13_TARGETS := test package format-check cppcheck tidy
debian13: package
	$(DEPS) chroot
	.ci/debian13 $(BUILD)-package/brikolo_*.deb $(DEBIAN13_TARGETS)

# Figures, never pass or fail: the machines are shared and noisy.
bench:
	$(DEPS) build test bench
	$(CMAKE) -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DBRIKOLO_BENCHMARKS=ON -DBUILD_TESTING=OFF >/dev/null
	$(CMAKE) --build $(BUILD)-bench -j $(JOBS)
	bench/run.sh $(BUILD)-bench

# The README's picture, from the real program's window under Xvfb.
screenshot: build
	$(CMAKE) --build $(BUILD) --target screenshot
	$(BUILD)/tests/screenshot $(BUILD)/brikolo docs/screenshot.png

clean:
	rm -rf $(BUILD) $(BUILD)-*
