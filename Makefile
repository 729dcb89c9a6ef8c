# The two set-up commands of the README:
#   make run   installs what is missing, builds Listok and starts it
#   make test  installs what is missing, builds Listok and runs every test:
#              the suite, the suite again built with AddressSanitizer and
#              UndefinedBehaviorSanitizer, a short run of each fuzzer, and
#              the Windows build's tests (64-bit under Wine)
#   make windows  cross-builds the Windows build with MinGW-w64 into
#              build-windows/x86 (32-bit) and build-windows/x64 (64-bit)

BUILD ?= build
JOBS ?= $(shell nproc)

# ccache finds a compile it has seen in any checkout of the project, not only
# in the folder where it was first made.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: run test build windows deps screenshot package bench clean

run: build
	./$(BUILD)/app/listok

test: build windows
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	# The 32-bit program is checked, the 64-bit build's tests run under Wine
	# with an X server for the windows they show.
	cd build-windows/x86 && ctest --output-on-failure
	cd build-windows/x64 && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j $(JOBS)
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLISTOK_SANITIZE=ON -DLISTOK_BUILD_BENCH=OFF -DLISTOK_WERROR=ON
	cmake --build build-asan -j $(JOBS)
	# The package is a release artefact, checked in the plain build.
	cd build-asan && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS) -E '^package$$'
	cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14
	cmake --build build-fuzz -j $(JOBS)
	cd build-fuzz && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLISTOK_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)

windows: deps
	for arch in x86 x64; do \
	  cmake -S . -B build-windows/$$arch -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-$$arch.cmake \
	    -DCMAKE_BUILD_TYPE=Release -DLISTOK_BUILD_BENCH=OFF -DLISTOK_WERROR=ON && \
	  cmake --build build-windows/$$arch -j $(JOBS) || exit 1; \
	done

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
