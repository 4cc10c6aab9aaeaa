#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to cakedock.
#   ./run.sh --web [HOST] [PORT]   builds the web page and serves it (http://127.0.0.1:8080/ unless
#                                  told otherwise; HOST 0.0.0.0 lets a phone on the same network in)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$root/scripts/ensure-deps.sh"
ensure_deps "$root"
if [[ "${1:-}" == "--web" ]]; then
  shift
  exec "$root/scripts/web.sh" serve "$@"
fi
cmake --preset release -S "$root" >/dev/null
cmake --build "$root/build/release" --target cakedock
exec "$root/build/release/app/cakedock" "$@"
