#!/usr/bin/env bash
# install-desktop.sh BUILD-FOLDER: makes the wizard in BUILD-FOLDER/bin known to the user's desktop:
# its menu entry, its icon and the type of album projects (.qvp), so that a project opens from the
# file manager; and the configuration tool with the type of theme packages (.thm), which it
# installs. Everything goes into the user's own XDG data folder, never system-wide.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
data=${XDG_DATA_HOME:-$HOME/.local/share}
[ "${data:0:1}" = / ] || data=$HOME/.local/share

mkdir -p "$data/applications" "$data/mime/packages"
sed "s|@QV_PROGRAM@|$build/bin/qv|" app/resources/desktop/quivera.desktop.in > "$data/applications/quivera.desktop"
cp app/resources/desktop/quivera-project.xml "$data/mime/packages/quivera-project.xml"
sed "s|@QV_KNOBWELL@|$build/bin/knobwell|" tools/config/desktop/quivera-knobwell.desktop.in > "$data/applications/quivera-knobwell.desktop"
cp tools/config/desktop/quivera-theme.xml "$data/mime/packages/quivera-theme.xml"
if [ -d "$build/share/icons/hicolor" ]; then
  mkdir -p "$data/icons/hicolor"
  cp -r "$build/share/icons/hicolor/." "$data/icons/hicolor/"
fi

command -v update-mime-database >/dev/null && update-mime-database "$data/mime" || true
command -v update-desktop-database >/dev/null && update-desktop-database -q "$data/applications" || true
command -v xdg-mime >/dev/null && xdg-mime default quivera.desktop application/x-quivera-project 2>/dev/null || true
command -v xdg-mime >/dev/null && xdg-mime default quivera-knobwell.desktop application/x-quivera-theme 2>/dev/null || true
