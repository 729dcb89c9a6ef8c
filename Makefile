# The two set-up commands of the README:
#   make run   installs what is missing, builds Listok and starts it
#   make test  installs what is missing, builds Listok and runs every test:
#              the suite, the suite again built with AddressSanitizer and
#              UndefinedBehaviorSanitizer, and a short run of each fuzzer

BUILD ?= build
JOBS ?= $(shell nproc)

# ccache finds a compile it has seen in any checkout of the project, not only
# in the folder where it was first made.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: run test build deps screenshot package bench clean

run: build
	./$(BUILD)/app/listok

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLISTOK_SANITIZE=ON -DLISTOK_BUILD_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	# The package is a release artefact, checked in the plain build.
	cd build-asan && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS) -E '^package$$'
	cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build build-fuzz -j $(JOBS)
	cd build-fuzz && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

deps:
	./scripts/install-deps

screenshot: build
	/usr/bin/python3 scripts/screenshot.py ./$(BUILD)/app/listok docs/listok.png

package: build
	cd $(BUILD) && cpack -G DEB

# Benchmarks: bench/run builds in Release (build-release), runs every
# benchmark and prints one table of figures next to their targets.
bench: deps
	JOBS=$(JOBS) ./bench/run

clean:
	rm -rf $(BUILD)
