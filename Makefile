# The two commands a player or developer types: `make run` and `make test`.
JOBS ?= $(shell nproc)
# The C++ files git tracks: what the format check covers.
CXX_FILES = $(shell git ls-files '*.cpp' '*.h')

.PHONY: all deps build run test check format format-check bench clean install package deb-check

all: build

deps:
	@bash tools/install-deps.sh

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# Only the game: no tests, benchmarks or tools on the way to playing.
run: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target quizladder
	build/release/quizladder

# `make install PREFIX=/usr/local` (the default); DESTDIR works as usual.
PREFIX ?= /usr/local
install: build
	DESTDIR=$(DESTDIR) cmake --install build/release --prefix $(PREFIX)

# A .deb of the release build in build/release/ (quizladder_<version>_<arch>.deb).
package: build
	cd build/release && cpack

# That .deb installed with apt into a fresh Debian 12 root and played there (root and the registry needed).
deb-check: package
	bash tools/deb-check.sh

# What CI runs (.ci/run): the set-up, then every check.
test: deps
	@$(MAKE) --no-print-directory check

# Every check, on a machine that has the packages: the format, the tests under the sanitizers (GCC), the
# speech engine's threads under ThreadSanitizer, the release build and its tests, and the clang build
# (clang-tidy on every file it compiles) and its tests.
check: format-check
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)
	cmake --preset clang
	cmake --build --preset clang -j $(JOBS)
	ctest --preset clang -j $(JOBS)
	$(MAKE) fuzz-smoke

format-check:
	clang-format --dry-run -Werror $(CXX_FILES)

format:
	clang-format -i $(CXX_FILES)

bench: build
	@for b in build/release/bench/bench_*; do $$b; done

clean:
	rm -rf build

# Fuzzing: the targets of tests/fuzz, built with clang into build/fuzz. `make test` runs each for
# FUZZ_SECONDS (several at once), `make fuzz` for FUZZ_LONG_SECONDS; any finding fails.
FUZZ_SECONDS ?= 20
FUZZ_LONG_SECONDS ?= 900

.PHONY: fuzz-build fuzz-smoke fuzz

fuzz-build:
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

fuzz-smoke: fuzz-build
	tools/fuzz.sh $(FUZZ_SECONDS) $(JOBS)

fuzz: deps
	@$(MAKE) --no-print-directory fuzz-build
	tools/fuzz.sh $(FUZZ_LONG_SECONDS) $(JOBS)
