#!/bin/sh
# Every test, three ways:
# 1. configures build/ with Ninja, builds everything and runs every test;
# 2. builds the whole test suite again with AddressSanitizer and
#    UndefinedBehaviorSanitizer in build-sanitize/ (benchmarks left out) and
#    runs it, the Qt tests and the host programs they start included, so that
#    a memory error, a leak or undefined behaviour fails the run;
# 3. runs each fuzzer for 30 seconds (scripts/fuzz.sh).
# Exits non-zero when a build, any test or a fuzzer fails.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"

cmake -S . -B build-sanitize -G Ninja -DTORVIX_SANITIZE=ON -DTORVIX_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize
# Mesa's software driver is preloaded (after the sanitizer runtime, which
# must come first), so that it stays mapped up to the leak check at exit:
# unloaded by eglTerminate, what it still holds would be reported from an
# unknown module that no suppression can name. Leaks of system libraries we
# cannot mend are listed, each with its reason, in the suppression file; none
# of ours is. The layer checks only run the compiler and are left out here.
# The viewer test runs under xvfb-run, whose X server must not get the
# preload; it runs on its own, with the leak check off (its GLX driver and
# D-Bus are unloaded before exit, see docs/reliability.md).
xvfb_tests='^simhost_view_test$'
preload="$(gcc -print-file-name=libasan.so)"
mesa_driver="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
if [ -e "$mesa_driver" ]; then preload="$preload $mesa_driver"; fi
# intercept_tls_get_addr=0: GCC 12's sanitizer runtime takes a dynamic TLS
# block that happens to start 16 bytes into a page for one with glibc 2.19's
# header and hands the leak check a range of garbage, on which its tracer
# dies at exit ("Tracer caught signal 11"), depending only on where malloc
# put the block (google/sanitizers#1322; fixed after GCC 13).
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
LD_PRELOAD="$preload" \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
LSAN_OPTIONS=suppressions="$PWD/tests/lsan_suppressions.txt":print_suppressions=0 \
  ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" -E "^layers_|$xvfb_tests"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:intercept_tls_get_addr=0 \
  ctest --test-dir build-sanitize --output-on-failure -R "$xvfb_tests"

scripts/fuzz.sh 30
