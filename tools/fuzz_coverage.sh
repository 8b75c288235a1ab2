#!/usr/bin/env bash
# Runs a fuzz target for a number of executions and prints the line coverage it reached
# in the engine's files (or those given after the run count), from a coverage build.
# Usage: tools/fuzz_coverage.sh <target> <runs> [source file patterns...]
#   e.g. tools/fuzz_coverage.sh engine_frames_fuzz 10000000 MfiReplies MfiControlSession MfiOperations
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="$1" runs="$2"; shift 2
patterns=("${@:-Mfi}")
dir="${PANEL_BUILD_DIR:-$root/build}-fuzz-coverage"
work="$dir/$target-run"

CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPANEL_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" >/dev/null
cmake --build "$dir" --parallel "${PANEL_JOBS:-$(nproc)}" --target "$target"

rm -rf "$work" && mkdir -p "$work/corpus"
LLVM_PROFILE_FILE="$work/fuzz-%p.profraw" "$dir/bin/$target" "$work/corpus" -runs="$runs" -seed=1 \
  -artifact_prefix="$work/" -print_final_stats=1 2>&1 | grep -E '^stat::number_of_executed_units|^Done'
llvm-profdata-14 merge -sparse "$work"/*.profraw -o "$work/merged.profdata"
files=()
for pattern in "${patterns[@]}"; do files+=("$root"/Source/*/"$pattern"*.cpp); done
llvm-cov-14 report "$dir/bin/$target" -instr-profile="$work/merged.profdata" "${files[@]}"
