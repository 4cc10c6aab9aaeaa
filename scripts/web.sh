#!/usr/bin/env bash
# The web build and what runs on it:
#   scripts/web.sh build [DIR]        compiles the game with emscripten and puts the page, a plain
#                                     folder of static files, in DIR (build/web/site); prints DIR
#   scripts/web.sh serve [HOST] [PORT] builds, then serves the page (127.0.0.1:8080 by default)
#   scripts/web.sh test               builds, then plays the page in headless Chromium (page-test.mjs);
#                                     exit status 77 when the browser cannot start here
#   scripts/web.sh bench OUT.json     builds, then measures the page (bench/web/measure.mjs)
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

# The page's test and measuring programs run on puppeteer-core, installed from the committed lock.
web_node_modules() {
  local tests="$root/web/tests"
  if [[ ! -d "$tests/node_modules/puppeteer-core" || "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]]; then
    (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error) >&2
  fi
}

case "${1:-}" in
  build) shift; web_build "$@" ;;
  serve)
    shift
    site="$(web_build)"
    exec node "$root/web/tools/serve.mjs" "$site" "${1:-127.0.0.1}" "${2:-8080}"
    ;;
  test)
    site="$(web_build)"
    web_node_modules
    exec node "$root/web/tests/page-test.mjs" "$site"
    ;;
  bench)
    shift
    site="$(web_build)"
    web_node_modules
    exec node "$root/bench/web/measure.mjs" "$site" "$@"
    ;;
  *) echo "usage: scripts/web.sh build [DIR] | serve [HOST] [PORT] | test | bench OUT.json" >&2; exit 2 ;;
esac
