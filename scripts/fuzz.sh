#!/bin/sh
# Builds the libFuzzer programs with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (float-cast-overflow included, see the root
# CMakeLists.txt) in build-fuzz/ and runs each for SECONDS
# (default 30), starting from its seed corpus in fuzz/corpus/NAME/.
# New inputs the fuzzer finds go to build-fuzz/corpus/NAME/, never into the
# repository; a failing input is written to build-fuzz/findings/NAME/.
# Exits non-zero when a build fails or any fuzzer finds a failure.
#   FUZZ_TARGETS="profile number" limits the run to those targets.
#   FUZZ_JOBS=N runs N fuzzers at a time (default 2).
#   FUZZ_SEED=N seeds the mutations (default 1, so that a run retraces the
#   runs before it; 0 lets libFuzzer pick a fresh seed for a longer hunt).
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-30}
jobs=${FUZZ_JOBS:-2}
seed=${FUZZ_SEED:-1}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTORVIX_FUZZ=ON -DTORVIX_SANITIZE=ON \
  -DTORVIX_BUILD_TESTS=OFF -DTORVIX_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz --target fuzzers
targets=${FUZZ_TARGETS:-$(cat build-fuzz/fuzz_targets.txt | tr ';' ' ')}

# One fuzzer run; its log lands in build-fuzz/logs/NAME.log.
run_one() {
  name=$1
  mkdir -p "build-fuzz/corpus/$name" "build-fuzz/findings/$name" build-fuzz/logs
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/bin/fuzz_$name" -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name/" \
      "build-fuzz/corpus/$name" "fuzz/corpus/$name" >"build-fuzz/logs/$name.log" 2>&1; then
    echo "== fuzz_$name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/logs/$name.log" | grep -o '[0-9]*$') runs, no finding"
  else
    echo "== fuzz_$name: FINDING, see build-fuzz/logs/$name.log and build-fuzz/findings/$name/"
    tail -n 40 "build-fuzz/logs/$name.log"
    return 1
  fi
}

status=0
running=0
pids=""
for name in $targets; do
  run_one "$name" &
  pids="$pids $!"
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    for pid in $pids; do wait "$pid" || status=1; done
    pids=""
    running=0
  fi
done
for pid in $pids; do wait "$pid" || status=1; done
exit $status
