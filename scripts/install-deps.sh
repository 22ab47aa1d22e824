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
  qt6-webengine-dev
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
apt_get=("${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600)

# The package lists are refreshed only when they are missing or more than a day old, or when an
# install fails (a package the old lists do not know, or a file they name that has gone). The lists
# carry their mirror's dates; the folders' own times tell when apt last wrote them here.
lists_fresh() {
  compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null &&
    [ -n "$(find /var/lib/apt/lists /var/lib/apt/lists/partial -maxdepth 0 -mtime -1 2>/dev/null)" ]
}

updated=no
if ! lists_fresh; then
  "${apt_get[@]}" update
  updated=yes
fi
if ! "${apt_get[@]}" install -y --no-install-recommends "${packages[@]}"; then
  [ "$updated" = no ] || exit 1
  echo "install-deps: installing failed; refreshing the package lists and trying again" >&2
  "${apt_get[@]}" update
  "${apt_get[@]}" install -y --no-install-recommends "${packages[@]}"
fi
