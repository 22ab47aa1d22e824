#!/usr/bin/env bash
# Installs what is needed and runs every check CI runs:
#  1. everything built under AddressSanitizer and UndefinedBehaviorSanitizer, every test;
#  2. the tests built optimised as released (warnings that only show at -O3);
#  3. the threaded tests built under ThreadSanitizer;
#  4. the libFuzzer harnesses (clang), all at once, each from its kept corpus for
#     QV_FUZZ_RUNS executions or QV_FUZZ_SECONDS, whichever comes first.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=ON -DQV_BUILD_BENCH=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 600

cmake -S . -B build/release-tests -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release-tests -j "$jobs"
ctest --test-dir build/release-tests -j "$jobs" --output-on-failure --timeout 600

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_TSAN=ON
cmake --build build/tsan -j "$jobs" --target threaded_tests
ctest --test-dir build/tsan -j "$jobs" -L threads --output-on-failure --timeout 600

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQV_FUZZ_SECONDS="${QV_FUZZ_SECONDS:-120}" -DQV_FUZZ_RUNS="${QV_FUZZ_RUNS:-300000}"
cmake --build build/fuzz -j "$jobs"
ctest --test-dir build/fuzz -j "$jobs" --output-on-failure -L fuzz
