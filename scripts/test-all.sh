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

sanitized_tests="platform_test platform_files_test platform_stream_test shared_test
  shared_settings_test shared_startup_order_test kernel_test objects_test toolpath_stream_test toolpath_corpus_test gcode_test
  simulation_stock_tests simulation_driver_test components_calculator_test options_rules_test"
cmake -S . -B build-sanitize -G Ninja -DTORVIX_SANITIZE=ON
# shellcheck disable=SC2086
cmake --build build-sanitize --target $sanitized_tests
for t in $sanitized_tests; do
  echo "== $t (sanitized)"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-sanitize/bin/$t" --gtest_brief=1
done
