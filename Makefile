# The README's commands. Each installs what is missing, then builds with CMake and Ninja.
BUILD   ?= build
RUN     := $(BUILD)/run
JOBS    ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
# Precompiled headers are cacheable only with these relaxations.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

.PHONY: all setup configure build program test prepare run bench bench-scale fuzz dorvex-win32 clean

all: build

setup:
	@sh tools/setup.sh

$(BUILD)/build.ninja:
	@$(MAKE) --no-print-directory setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: $(BUILD)/build.ninja

build: setup configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the program folder needs: the program, the database maker, the code setter and the
# sqlite3 shell's collation extension.
program: setup configure
	cmake --build $(BUILD) -j $(JOBS) --target program

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

# Lays out the program folder; the delivered databases are made only where none exist yet.
prepare: program
	sh tools/prepare.sh $(BUILD) $(RUN)

# A new installation is first asked for its master code on the terminal.
run: prepare
	sh tools/run.sh $(BUILD) $(RUN)

bench: build
	JOBS=$(JOBS) sh tools/bench.sh $(BUILD)

# Time and peak memory of the batches, slips, payslips and backup at 100, 1,000 and 10,000 employees.
bench-scale: build
	JOBS=$(JOBS) sh tools/bench-scale.sh $(BUILD)

# libFuzzer builds of the fuzz targets (clang); `make test` replays their seed corpora.
fuzz: setup
	cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPELKAN_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzzers

# The Win32 DLL of the file-utility library, cross-built with MinGW-w64 (build-win32/Dorvex.dll).
dorvex-win32:
	@sh tools/setup.sh mingw
	cmake -S src/dorvex -B $(BUILD)-win32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-i686.cmake
	cmake --build $(BUILD)-win32 -j $(JOBS)

clean:
	rm -rf $(BUILD) $(BUILD)-fuzz $(BUILD)-win32
