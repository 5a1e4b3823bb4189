#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and
# runs them offscreen with leak detection. Slower than scripts/test.sh; run it before a
# change to object ownership or to the store's reader lands.
# Leaks inside Qt's own event and window bookkeeping are Qt's (scripts/lsan.supp); a leak
# whose stack reaches src/ is ours.
# The fuzz targets' CTest entries (fuzz_*, tests/fuzz) replay their seed corpora and the
# inputs a fuzzer once found, here under the sanitizers; they run first, as they are quick.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBELVIRA_TESTS=ON -DBELVIRA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan
cd build-asan
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 \
  LSAN_OPTIONS=suppressions="$PWD/../scripts/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  sh -c 'ctest --output-on-failure -L fuzz && ctest --output-on-failure -j2 --timeout 600 -LE fuzz'
