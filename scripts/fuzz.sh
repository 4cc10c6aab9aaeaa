#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, ASan + UBSan) and runs each in turn:
#   fuzz_level_reader   bytes read as a level file and checked
#   fuzz_level_solver   levels edited by the structure-aware mutator, checked and solved on a budget
#   fuzz_level_build    such levels laid out by the real scene, headless, and played a few moves
#
#   scripts/fuzz.sh                       a bounded run of every target, as the test suite does
#   scripts/fuzz.sh --seconds 600         every target for 600 s
#   scripts/fuzz.sh --seconds 600 --jobs 2 fuzz_level_solver
#                                         one target, two fuzzing processes side by side
# Any argument starting with '-' after '--' goes to libFuzzer as it is.
# Seeds: the shipped levels, the small corpora in tests/fuzz/corpus/<target>/ and, for the reader,
# the JSON conformance cases. What a run learns is kept in build/fuzz-run/corpus/<target>/; a crash,
# hang or leak lands in build/fuzz-run/artifacts/ and fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: the fuzz run needs clang (apt-get install clang libclang-rt-14-dev)" >&2
  exit 77
fi

seconds=""
jobs=1
targets=()
extra=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    fuzz_level_reader|fuzz_level_solver|fuzz_level_build) targets+=("$1"); shift ;;
    *) echo "usage: scripts/fuzz.sh [--seconds N] [--jobs J] [target...] [-- libFuzzer options]" >&2; exit 2 ;;
  esac
done
[[ ${#targets[@]} -eq 0 ]] && targets=(fuzz_level_reader fuzz_level_solver fuzz_level_build)

cmake --preset fuzz -S "$root" >/dev/null
cmake --build "$root/build/fuzz" -j "$(nproc)" --target "${targets[@]}" >/dev/null

run="$root/build/fuzz-run"
mkdir -p "$run/artifacts"
for target in "${targets[@]}"; do
  # The bounded run of each target, and what one input may take at most: a hang or a blow-up of
  # memory is a failure like a crash. The bounded run shares the machine with the rest of the test
  # suite, so it allows each input five times as long as a long run does.
  case "$target" in
    fuzz_level_reader) bounded=20000; timeout=2 ;;
    fuzz_level_solver) bounded=800; timeout=10 ;;
    fuzz_level_build) bounded=60; timeout=30 ;;
  esac
  [[ -z "$seconds" ]] && timeout=$((timeout * 5))
  limit=(-runs="$bounded")
  [[ -n "$seconds" ]] && limit=(-max_total_time="$seconds")
  seeds=("$root/levels")
  [[ -d "$root/tests/fuzz/corpus/$target" ]] && seeds+=("$root/tests/fuzz/corpus/$target")
  [[ "$target" == fuzz_level_reader && -d "$root/tests/data/JSONTestSuite/test_parsing" ]] &&
    seeds+=("$root/tests/data/JSONTestSuite/test_parsing")
  mkdir -p "$run/corpus/$target"
  parallel=()
  [[ "$jobs" -gt 1 ]] && parallel=(-jobs="$jobs" -workers="$jobs")
  echo "== $target =="
  # Each target works in a folder of its own: with --jobs, libFuzzer writes a log per job there.
  work="$run/$target"
  rm -rf "$work"
  mkdir -p "$work"
  log="$work/run.log"
  status=0
  touch "$work/.started"
  (cd "$work" && "$root/build/fuzz/tests/fuzz/$target" "${limit[@]}" "${parallel[@]}" -timeout="$timeout" \
    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$run/artifacts/$target-" \
    "${extra[@]}" "$run/corpus/$target" "${seeds[@]}") >"$log" 2>&1 || status=$?
  # The inputs run and the coverage reached (summed over the jobs), and whatever went wrong.
  logs=("$log")
  compgen -G "$work/fuzz-*.log" >/dev/null && logs=("$work"/fuzz-*.log)
  units=$(grep -h '^stat::number_of_executed_units' "${logs[@]}" | awk '{n += $2} END {print n + 0}')
  coverage=$(grep -hoE 'cov: [0-9]+ ft: [0-9]+' "${logs[@]}" | awk '$2 > c {c = $2} $4 > f {f = $4} END {print c + 0 " edges, " f + 0 " features"}')
  echo "$target: $units inputs run; coverage reached: $coverage"
  grep -hE '^(SUMMARY|==[0-9]+==ERROR)|fuzz: ' "${logs[@]}" || true
  # Only what this run found counts; inputs kept from earlier runs stay for a look.
  found=$(find "$run/artifacts" -name "$target-*" -newer "$work/.started" | head -1)
  if [[ $status -ne 0 || -n "$found" ]]; then
    echo "$target: failed (exit $status); the log is $log, failing inputs are kept in $run/artifacts/" >&2
    exit 1
  fi
done
