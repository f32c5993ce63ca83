# Entry points for people and CI; CMake does the work.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test sanitize asan tsan clang fuzz valgrind bazel format format-check clean bench

all: build

# The Debian packages that the suite needs beside a compiler and CMake:
# GoogleTest, pkg-config (the pkg-config consumer), xmllint (the JUnit schema
# checks), valgrind (the memcheck tests), clang with its runtime libraries
# (make clang, and libFuzzer for make fuzz), Bazel (make bazel), meson and
# ninja (the meson example), perl's prove (the TAP stream). Installs the
# missing ones.
DEB_PACKAGES = libgtest-dev pkg-config libxml2-utils valgrind clang libclang-rt-dev bazel-bootstrap \
	meson ninja-build perl
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

# $(call install_missing,PACKAGES): installs those of the Debian PACKAGES that
# are missing.
define install_missing
@missing=$$(for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
if [ -n "$$missing" ]; then $(SUDO) apt-get update && $(SUDO) apt-get install -y $$missing; fi
endef

deps:
	$(call install_missing,$(DEB_PACKAGES))

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The library and is_good alone, then is_good's report (ARGS are its options,
# e.g. ARGS="-p 4 -o -r"); `make test` builds the rest.
ARGS ?=
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target is_good
	$(BUILD)/is_good $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite under AddressSanitizer with UndefinedBehaviorSanitizer, then
# under ThreadSanitizer.
sanitize: asan tsan

asan:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DTEST_T_SANITIZE=address"

tsan:
	$(MAKE) test BUILD=build-tsan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DTEST_T_SANITIZE=thread"

# The same build and suite with clang++.
clang:
	$(MAKE) test BUILD=build-clang CMAKE_FLAGS="-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++"

# The memcheck tests alone (ctest label valgrind); `make test` runs them too.
valgrind: deps build
	ctest --test-dir $(BUILD) --output-on-failure -L valgrind -j $(JOBS)

# The Bazel build and its example under the distribution's Bazel, offline
# (tests/bazel/run says what it checks); Bazel's files go to build-bazel/.
# It reads the JUnit files with xmllint.
BAZEL_PACKAGES = bazel-bootstrap libxml2-utils

bazel:
	$(call install_missing,$(BAZEL_PACKAGES))
	JOBS=$(JOBS) tests/bazel/run

# Each libFuzzer target for FUZZ_SECONDS seconds in a clang build of its own;
# fails on any finding.
FUZZ_SECONDS ?= 20
fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEST_T_FUZZ=ON \
		-DTEST_T_BUILD_TESTS=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run_fuzzers build-fuzz

# test_t beside the distribution's GoogleTest, doctest and Catch2 (bench/bench.sh
# says what it measures); not part of test.
BENCH_PACKAGES = libgtest-dev doctest-dev catch2

bench:
	@missing=$$(for p in $(BENCH_PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		if [ "$$(id -u)" = 0 ]; then \
			apt-get update && apt-get install -y $$missing; \
		else \
			echo "make bench needs these packages: sudo apt-get install" $$missing; \
			exit 1; \
		fi; \
	fi
	bash bench/bench.sh

# is_good.cpp is left as it is written: its report names the line of every
# expectation, so its layout is part of its output.
SOURCES = $(filter-out is_good.cpp,$(shell git ls-files '*.c' '*.cpp' '*.h' '*.hpp'))

format:
	clang-format -i $(SOURCES)

format-check:
	clang-format --dry-run --Werror $(SOURCES)

# Bazel leaves parts of its output read-only.
clean:
	rm -rf build build-asan build-tsan build-clang build-fuzz build-bench
	if [ -d build-bazel ]; then chmod -R u+w build-bazel && rm -rf build-bazel; fi
