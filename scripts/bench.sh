#!/usr/bin/env bash
# Benchmarks the library against RapidJSON and nlohmann::json, and against a
# baseline build of itself from an earlier commit, in one run of one program,
# and prints one Markdown table of medians and ratios.
#
# Usage: scripts/bench.sh [rounds]               (default: 60)
#
# Every task runs once untimed and once timed per round, in a new random
# order every round, pinned to one CPU.
#
# Environment:
#   VORN_BENCH_BASELINE      path of a baseline libvorn_pa_jsonvalue.so
#   VORN_BENCH_BASELINE_REV  or a git revision to build the baseline from, in
#                            a folder of its own (from `git archive`; built
#                            once per commit and kept in the build folder)
#   VORN_BENCH_CPU     the CPU to pin the run to (default: the last one)
#   VORN_BENCH_FILTER  regular expression on row/subject (default: all)
#   VORN_BENCH_DEEP    subjects of the deep-chain rows (default: ours;
#                      "ours,baseline" adds the baseline, "none" skips them)
#   VORN_BENCH_SEED    seed of the round order (default: random)
#   VORN_BENCH_BUILD   build folder (default: out/bench)
#   VORN_BENCH_DATA    folder of canada.json, citm_catalog.json, twitter.json
#   VORN_BENCH_JOBS    parallel build jobs (default: 6)
# Installs the missing Debian packages first (as root). The raw results stay
# in the build folder as bench-results.json; progress goes to stderr and the
# table alone to stdout.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-60}"
build="${VORN_BENCH_BUILD:-$root/out/bench}"
jobs="${VORN_BENCH_JOBS:-6}"
results="$build/bench-results.json"

"$root/scripts/install-deps.sh" bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVORN_BUILD_BENCH=ON -DVORN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vorn_bench -j "$jobs" >/dev/null

# The library of an earlier commit, from that commit's own sources and build
# files, so the baseline is exactly what that commit shipped.
build_baseline() {
  local commit folder
  commit="$(git -C "$root" rev-parse --verify "$1^{commit}")"
  folder="$build/baseline-${commit:0:12}"
  if [[ ! -f "$folder/build/src/libvorn_pa_jsonvalue.so" ]]; then
    echo "building the baseline from $commit in $folder" >&2
    rm -rf "$folder"
    mkdir -p "$folder/source"
    git -C "$root" archive "$commit" | tar -x -C "$folder/source"
    cmake -S "$folder/source" -B "$folder/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVORN_BUILD_TESTS=OFF >/dev/null
    cmake --build "$folder/build" --target vorn_pa_jsonvalue -j "$jobs" >/dev/null
  fi
  echo "$folder/build/src/libvorn_pa_jsonvalue.so"
}

baseline="${VORN_BENCH_BASELINE:-}"
if [[ -z "$baseline" && -n "${VORN_BENCH_BASELINE_REV:-}" ]]; then
  baseline="$(build_baseline "$VORN_BENCH_BASELINE_REV")"
fi
if [[ -z "$baseline" ]]; then
  echo "no baseline (VORN_BENCH_BASELINE or VORN_BENCH_BASELINE_REV): rows against it are left out" >&2
fi

cpu="${VORN_BENCH_CPU:-$(($(nproc) - 1))}"
args=(--out="$results" --rounds="$rounds" --filter="${VORN_BENCH_FILTER:-.}"
      --deep="${VORN_BENCH_DEEP:-ours}")
if [[ -n "$baseline" ]]; then args+=(--baseline="$baseline"); fi
if [[ -n "${VORN_BENCH_SEED:-}" ]]; then args+=(--seed="$VORN_BENCH_SEED"); fi

taskset -c "$cpu" "$build/bench/vorn_bench" "${args[@]}"
python3 "$root/bench/report.py" "$results"
