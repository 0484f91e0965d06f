#!/bin/sh
# Configures build/ with Ninja, builds everything and runs every test; then
# builds the Qt-free tests again with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/ and runs them, so that a
# memory error or undefined behaviour on hostile input fails the run.
# Exits non-zero when a build or any test fails.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"

cmake -S . -B build-sanitize -G Ninja -DTORVIX_SANITIZE=ON
# The configure step lists the tests that link no Qt and run no program of the
# build; the target "sanitized_tests" builds exactly those.
sanitized_tests=$(cat build-sanitize/sanitized_tests.txt)
cmake --build build-sanitize --target sanitized_tests
for t in $sanitized_tests; do
  echo "== $t (sanitized)"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-sanitize/bin/$t" --gtest_brief=1
done
