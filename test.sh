#!/usr/bin/env bash
# Installs what is missing, builds and runs every test with CTest.
#   ./test.sh           the normal build, then the sanitizer build (AddressSanitizer + UBSan)
#   ./test.sh --quick   the normal build only
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$root/scripts/ensure-deps.sh"
ensure_deps "$root"

quick=0
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    *) echo "usage: ./test.sh [--quick]" >&2; exit 2 ;;
  esac
done
[[ "${CI:-}" == "true" ]] && quick=0

jobs="$(nproc)"
run_suite() {
  local preset="$1"
  echo "== $preset build =="
  cmake --preset "$preset" -S "$root" >/dev/null
  cmake --build "$root/build/$preset" -j "$jobs"
  ctest --test-dir "$root/build/$preset" --output-on-failure -j "$jobs"
}
run_suite dev
if [[ $quick -eq 0 ]]; then
  run_suite asan
fi
