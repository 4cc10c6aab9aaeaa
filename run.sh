#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to cakedock.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$root/scripts/ensure-deps.sh"
ensure_deps "$root"
cmake --preset release -S "$root" >/dev/null
cmake --build "$root/build/release" --target cakedock
exec "$root/build/release/app/cakedock" "$@"
