#!/bin/sh
# The main job: builds the options host and its library, loads the library
# against a fresh settings folder under out/ and prints the settings file
# that its start-up created.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja
cmake --build build --target prefhost
windows_dir=out/main-job/windows
rm -rf "$windows_dir"
mkdir -p "$windows_dir"
WINDIR="$PWD/$windows_dir" build/bin/prefhost load
echo "== $windows_dir/torvix5.ini"
cat "$windows_dir/torvix5.ini"
