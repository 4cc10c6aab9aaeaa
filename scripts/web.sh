#!/usr/bin/env bash
# The web build: scripts/web.sh build [DIR] compiles the game with emscripten and puts the page, a
# plain folder of static files, in DIR (build/web/site by default); it prints the folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Debian's emscripten runs its JavaScript tools on node with Debian's node modules (acorn).
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

web_build() {
  local build="$root/build/web"
  local site="${1:-$build/site}"
  if [[ ! -f "$build/build.ninja" ]]; then
    emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$build" --target cakedock -j "${CAKEDOCK_JOBS:-$(nproc)}" >&2
  node "$root/web/tools/make-site.mjs" "$build/app" "$site" >&2
  echo "$site"
}

case "${1:-}" in
  build) shift; web_build "$@" ;;
  *) echo "usage: scripts/web.sh build [DIR]" >&2; exit 2 ;;
esac
