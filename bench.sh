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
reps=5
build="${CAKEDOCK_BENCH_BUILD_DIR:-$root/build/release}"
results="$build/bench/results"
# --run-one PROGRAM ARGS: runs one measuring program into the results (what the steps below use to
# run a program under xvfb-run).
if [[ "${1:-}" == "--run-one" ]]; then
  program="$2"
  shift 2
  echo "== $program =="
  "$build/bench/$program" --benchmark_out="$results/$program.json" --benchmark_out_format=json "$@" ||
    echo "bench.sh: $program failed; its figures will be null" >&2
  exit 0
fi
source "$root/scripts/ensure-deps.sh"
ensure_deps "$root"
for arg in "$@"; do
  case "$arg" in
    --quick) reps=2 ;;
    *) echo "usage: ./bench.sh [--quick]" >&2; exit 2 ;;
  esac
done

set -e
if [[ -z "${CAKEDOCK_BENCH_BUILD_DIR:-}" ]]; then
  cmake --preset release -S "$root" >/dev/null
else
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target benchmarks -j "$(nproc)"
set +e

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
run bench_limit_level
# The window figures need an X server: xvfb-run gives one (Mesa llvmpipe draws), with a screen
# that holds a 1080 x 1920 window.
windowed() {
  if [[ -n "${DISPLAY:-}" ]]; then "$@"; return; fi
  if command -v xvfb-run >/dev/null; then xvfb-run -a -s "-screen 0 1280x2048x24" "$@"; return; fi
  echo "bench.sh: no X display and no xvfb-run; the window figures will be null" >&2
  "$@"
}
windowed env -u SDL_VIDEODRIVER "$0" --run-one bench_startup --benchmark_repetitions="$(( reps < 3 ? reps : 3 ))"
windowed env -u SDL_VIDEODRIVER "$0" --run-one bench_window_frame --benchmark_filter=-WindowPhases

# The web page in headless Chromium (scripts/web.sh builds it with emscripten); its figures are
# null, with the reason, when the browser cannot start.
echo "== web page =="
if ! "$root/scripts/web.sh" bench "$results/bench_web.json" "$(( reps < 3 ? reps : 3 ))"; then
  echo "bench.sh: the web page's measurements failed; their figures will be null" >&2
fi

echo "== figures =="
"$build/bench/bench_report" "$results" "$build/bench.json" "$build/bench.md"
echo "written: $build/bench.json"
