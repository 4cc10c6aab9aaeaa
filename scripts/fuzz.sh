#!/usr/bin/env bash
# Builds the level reader's libFuzzer target with clang and runs it.
#   scripts/fuzz.sh                 a bounded run (20000 inputs), as the test suite does
#   scripts/fuzz.sh -max_total_time=3600   a long run; any libFuzzer option passes through
# Seeds: the shipped levels and the JSON conformance cases. Crashes land in build/fuzz/artifacts/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build/fuzz"
clang="${CLANGXX:-clang++}"
if ! command -v "$clang" >/dev/null 2>&1; then
  echo "clang++ not found: the fuzz run needs clang (apt-get install clang libclang-rt-14-dev)" >&2
  exit 77
fi
mkdir -p "$out/corpus" "$out/artifacts"
bin="$out/level_reader_fuzz"
sources=("$root/tests/fuzz/LevelReaderFuzz.cpp" "$root/Assets/Scripts/Data.cpp" "$root/Assets/Scripts/LevelValidation.cpp")
if [[ ! -x "$bin" ]] || [[ -n "$(find "${sources[@]}" "$root/Assets/Scripts/Data.h" "$root/Assets/Scripts/LevelValidation.h" -newer "$bin")" ]]; then
  "$clang" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" -I"$root/Assets/Scripts" "${sources[@]}" -o "$bin"
fi
runs=(-runs=20000)
[[ $# -gt 0 ]] && runs=()
seeds=()
for dir in "$root/levels" "$root/tests/data/JSONTestSuite/test_parsing"; do
  [[ -d "$dir" ]] && seeds+=("$dir")
done
# 2 s per input at most and 1 GiB of memory: a hang or a blow-up fails the run.
exec "$bin" "${runs[@]}" -timeout=2 -rss_limit_mb=1024 -max_len=65536 -artifact_prefix="$out/artifacts/" \
  "$out/corpus" "${seeds[@]}" "$@"
