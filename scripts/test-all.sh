#!/bin/sh
# Configures build/ with Ninja, builds everything and runs every test.
# Exits non-zero when the build or any test fails.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure
