# Dotmason: the commands a developer types. CMake and Ninja do the building.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)

# What building and testing need on a Debian 12 machine.
DEPS := g++ cmake ninja-build ccache pkg-config qt6-base-dev qt6-serialport-dev \
        qt6-image-formats-plugins qt6-svg-dev libqt6svg6 \
        libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core \
        scdoc librsvg2-bin man-db desktop-file-utils appstream dpkg-dev file \
        gcc-avr avr-libc binutils-avr libpng-dev libspng-dev \
        libfreetype-dev libfontconfig-dev xfonts-unifont xfonts-terminus fonts-terminus-otb \
        libsimavr-dev libelf-dev lintian
FUZZ_DEPS := clang libclang-rt-14-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps micropython-deps deps-fuzz configure build run test test-asan bench fuzz install package clean format

all: build

deps:
	@missing=$$(for p in $(DEPS); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi
	@$(MAKE) --no-print-directory micropython-deps

# MicroPython's interpreter for the tests, from the npm registry into the build
# folder (never globally), as tests/micropython/package-lock.json pins it.
# Node and npm come from Debian unless the machine has them already.
MP_DIR = $(BUILD)/micropython
micropython-deps:
	@command -v node >/dev/null && command -v npm >/dev/null || { \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends nodejs npm; }
	@mkdir -p $(MP_DIR) && \
	if ! cmp -s tests/micropython/package-lock.json $(MP_DIR)/package-lock.json || \
	   [ ! -d $(MP_DIR)/node_modules ]; then \
	  cp tests/micropython/package.json tests/micropython/package-lock.json $(MP_DIR)/ && \
	  npm ci --prefix $(MP_DIR) --no-audit --no-fund --loglevel=error; \
	fi

deps-fuzz:
	@missing=$$(for p in $(FUZZ_DEPS); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/dotmason

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@$(MAKE) --no-print-directory micropython-deps BUILD=$(ASAN_BUILD)
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDOTMASON_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: build
	cmake --build $(BUILD) --target benchmarks
	for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

fuzz: deps deps-fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DDOTMASON_FUZZ=ON -DDOTMASON_GUI=OFF
	cmake --build $(FUZZ_BUILD) --target fuzzers -j $(JOBS)
	./fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# build/dotmason_VERSION_ARCH.deb, holding what `make install PREFIX=/usr` installs.
package: build
	cd $(BUILD) && cpack -G DEB

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
