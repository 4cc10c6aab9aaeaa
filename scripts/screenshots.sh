#!/usr/bin/env bash
# Makes the README's screenshots in docs/screenshots/: a level just built, a burst in progress and
# the end screen after a win, each 540 x 960, drawn off screen (no display, no sound card needed).
# Installs what is missing and builds the release preset's cakedock first; CAKEDOCK=path/to/cakedock
# uses that program instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/docs/screenshots"
# The pictures show level 16 (index 15): two layers of trays, lids, a tray in the dock.
level=15

if [[ -z "${CAKEDOCK:-}" ]]; then
  source "$root/scripts/ensure-deps.sh"
  ensure_deps "$root"
  cmake --preset release -S "$root" >/dev/null
  cmake --build "$root/build/release" --target cakedock
  CAKEDOCK="$root/build/release/app/cakedock"
fi

# A settings folder of its own: the stored progress neither changes the pictures nor is changed by
# the forced win.
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

mkdir -p "$out"
shoot() {
  local file="$1"
  shift
  SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" "$CAKEDOCK" --screenshot "$out/$file" --size 540x960 \
    --level "$level" --levels "$root/levels" --data-dir "$data" --mute "$@"
  echo "wrote docs/screenshots/$file"
}
shoot level.png
shoot burst.png --screenshot-script burst
shoot win.png --screenshot-script win
