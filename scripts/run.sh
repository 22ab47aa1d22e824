#!/usr/bin/env bash
# Installs what is needed, builds the release configuration, makes the wizard known to the desktop,
# registers the bundled themes and the sample album for this user, and starts the wizard.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF
cmake --build build/release -j "$(nproc)"

./scripts/install-desktop.sh build/release
build/release/bin/qv-setup

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Quivera is built, but there is no display to show the wizard on: start it on a desktop, or under xvfb-run." >&2
  exit 1
fi
exec build/release/bin/qv "$@"
