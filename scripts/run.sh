#!/usr/bin/env bash
# Installs what is needed, builds the release configuration and starts the main program.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF
cmake --build build/release -j "$(nproc)"

if [ -x build/release/bin/qv ]; then
  exec build/release/bin/qv "$@"
fi
echo "Built every module into build/release/bin; the wizard program qv is not part of this build yet."
