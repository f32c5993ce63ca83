# Entry points for people and CI; CMake does the work.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all build run test sanitize asan tsan clang fuzz valgrind format format-check clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/is_good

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

# Debian packages that a target needs, installed when missing (CI and fresh
# machines run as root).
define ensure_packages
	@missing=""; for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
		echo "installing$$missing"; \
		apt-get update -qq && apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

# The memcheck tests (ctest label valgrind), with valgrind installed first;
# `make test` runs them too once valgrind is there.
valgrind: build
	$(call ensure_packages,valgrind)
	ctest --test-dir $(BUILD) --output-on-failure -L valgrind -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS seconds in a clang build of its own;
# fails on any finding.
FUZZ_SECONDS ?= 20
fuzz:
	$(call ensure_packages,clang libclang-rt-dev)
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEST_T_FUZZ=ON \
		-DTEST_T_BUILD_TESTS=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run_fuzzers build-fuzz

# is_good.cpp is left as it is written: its report names the line of every
# expectation, so its layout is part of its output.
SOURCES = $(filter-out is_good.cpp,$(shell git ls-files '*.c' '*.cpp' '*.h' '*.hpp'))

format:
	clang-format -i $(SOURCES)

format-check:
	clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf build build-asan build-tsan build-clang build-fuzz
