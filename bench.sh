#!/usr/bin/env bash
# Installs what is missing, builds the optimised build and runs the measuring programs of bench/;
# prints the figures as ratios and counts against their targets and writes them as one JSON object
# to build/release/bench.json (and as a Markdown table to build/release/bench.md, for the README).
#   ./bench.sh            every program
#   ./bench.sh --quick    fewer repetitions (the figures are noisier)
# Figures that cannot be measured here (no GL off screen, a program that failed) are null, with
# the reason printed. Timings are best taken on a quiet machine. CAKEDOCK_BENCH_BUILD_DIR=DIR builds
# and writes in DIR instead of build/release (an optimised build all the same).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$root/scripts/ensure-deps.sh"
ensure_deps "$root"

reps=5
for arg in "$@"; do
  case "$arg" in
    --quick) reps=2 ;;
    *) echo "usage: ./bench.sh [--quick]" >&2; exit 2 ;;
  esac
done

build="${CAKEDOCK_BENCH_BUILD_DIR:-$root/build/release}"
set -e
if [[ -z "${CAKEDOCK_BENCH_BUILD_DIR:-}" ]]; then
  cmake --preset release -S "$root" >/dev/null
else
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target benchmarks -j "$(nproc)"
set +e

results="$build/bench/results"
rm -rf "$results"
mkdir -p "$results"
# Drawing and start-up need no display: SDL's offscreen driver draws with EGL and Mesa.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

run() {
  local program="$1"
  shift
  echo "== $program =="
  if ! "$build/bench/$program" --benchmark_out="$results/$program.json" --benchmark_out_format=json "$@"; then
    echo "bench.sh: $program failed; its figures will be null" >&2
  fi
}

run bench_tween_step --benchmark_repetitions="$reps"
run bench_allocations
run bench_busiest_frame --benchmark_repetitions="$reps"
run bench_catalogue --benchmark_repetitions="$(( reps < 3 ? reps : 3 ))"
run bench_draw_frame
run bench_startup --benchmark_repetitions="$(( reps < 3 ? reps : 3 ))"

# The web page in headless Chromium (scripts/web.sh builds it with emscripten); its figures are
# null, with the reason, when the browser cannot start.
echo "== web page =="
if ! "$root/scripts/web.sh" bench "$results/bench_web.json" "$(( reps < 3 ? reps : 3 ))"; then
  echo "bench.sh: the web page's measurements failed; their figures will be null" >&2
fi

echo "== figures =="
"$build/bench/bench_report" "$results" "$build/bench.json" "$build/bench.md"
echo "written: $build/bench.json"
