# The README's commands. Each installs what is missing, then builds with CMake and Ninja.
BUILD   ?= build
RUN     := $(BUILD)/run
JOBS    ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
# Precompiled headers are cacheable only with these relaxations.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

.PHONY: all setup configure build program test sanitize prepare run bench bench-scale fuzz dorvex-win32 clean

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

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of its own.
# Leaks of the system's libraries are suppressed by tools/lsan.supp; nothing of src/ ever is.
# GCC's sanitizers make -Wmaybe-uninitialized misfire on calls through member pointers.
SAN_FLAGS := -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
$(BUILD)-san/build.ninja:
	@$(MAKE) --no-print-directory setup
	cmake -S . -B $(BUILD)-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_FLAGS='$(SAN_FLAGS)' -DCMAKE_CXX_FLAGS='$(SAN_FLAGS) -Wno-maybe-uninitialized' \
	  -DCMAKE_C_FLAGS_RELWITHDEBINFO='-O2 -g1 -DNDEBUG' -DCMAKE_CXX_FLAGS_RELWITHDEBINFO='-O2 -g1 -DNDEBUG' \
	  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined

sanitize: $(BUILD)-san/build.ninja
	cmake --build $(BUILD)-san -j $(JOBS)
	cd $(BUILD)-san && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 1200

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
	rm -rf $(BUILD) $(BUILD)-san $(BUILD)-fuzz $(BUILD)-win32
