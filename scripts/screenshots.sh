#!/usr/bin/env bash
# Makes the README's screenshots in docs/screenshots/: a level just built, a burst in progress, the
# end screen after a win, a lit hint, a level with two docks and the first level's tutorial caption, each at a
# phone's 1170 x 2532 (a 390 x 844 screen at 3x), drawn off screen (no display, no sound card needed).
# Installs what is missing and builds the release preset's cakedock first; CAKEDOCK=path/to/cakedock
# uses that program instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/docs/screenshots"
# Most pictures show level 16 (index 15): two layers of trays, lids, a tray in the dock.
level=15
size=1170x2532
# Drawn at the phone's 3 pixels to a point, so the top bar and its buttons have their size on that phone.
ratio=3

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
  SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" "$CAKEDOCK" --screenshot "$out/$file" --size "$size" \
    --pixel-ratio "$ratio" --levels "$root/levels" --data-dir "$data" --mute "$@"
  echo "wrote docs/screenshots/$file"
}
shoot level.png --level "$level"
shoot burst.png --level "$level" --screenshot-script burst
shoot win.png --level "$level" --screenshot-script win
# The hint button pressed: the ring around the tray a winning line starts with.
shoot hint.png --level "$level" --screenshot-script hint
# Level 39 (index 38): four layers and two docks.
shoot docks.png --level 38
# The first level once its tutorial caption has faded in.
shoot tutorial.png --level 0 --at 4
