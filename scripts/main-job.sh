#!/bin/sh
# The main job: builds both hosts, their libraries and the example host, simulates the
# bundled pocket sample against a fresh settings folder under out/ and
# writes the picture of the machined stock to out/pocket.png.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja
cmake --build build --target simhost Simulator prefhost Prefdlg example_host
job=out/main-job
rm -rf "$job" out/pocket.png
mkdir -p "$job/windows"
# The settings' default mail directory is relative to the working directory,
# so the host runs inside the job folder.
(cd "$job" && WINDIR="$PWD/windows" ../../build/bin/simhost render ../../examples/pocket.sim \
  --stock 0,0,-20,100,70,0 --count 500 -o ../pocket.png)
echo "picture of the machined pocket: $PWD/out/pocket.png"
