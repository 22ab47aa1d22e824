#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quivera needs.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # libraries
  qt6-base-dev qt6-svg-dev qt6-image-formats-plugins libgl-dev
  libsqlite3-dev zlib1g-dev
  libjpeg62-turbo-dev libturbojpeg0-dev libgif-dev
  libexiv2-dev libwmf-dev libemf2svg-dev
  fonts-urw-base35 fonts-dejavu-core fonts-lato fonts-font-awesome
  liblua5.1-0-dev libsodium-dev libsane-dev
  libsane1  # the scanner backends, "test" among them
  # run time
  xdg-utils shared-mime-info desktop-file-utils
  # test peers and fixtures
  python3 python3-pyftpdlib python3-aiosmtpd
  imagemagick libimage-exiftool-perl libvips-tools
  chromium
  xvfb xauth
  locales
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${packages[@]}"
