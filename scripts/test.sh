#!/usr/bin/env bash
# Installs what is needed, builds everything under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test, builds and runs the tests optimised as released, then builds the libFuzzer
# harnesses with clang and runs each for a fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=ON -DQV_BUILD_BENCH=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 600

# The optimised build with the tests, which meets warnings that only show at -O3.
cmake -S . -B build/release-tests -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release-tests -j "$jobs"
ctest --test-dir build/release-tests -j "$jobs" --output-on-failure --timeout 600

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ_SECONDS="${QV_FUZZ_SECONDS:-20}"
cmake --build build/fuzz -j "$jobs"
ctest --test-dir build/fuzz -j "$jobs" --output-on-failure -L fuzz
