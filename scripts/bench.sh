#!/usr/bin/env bash
# Benchmarks the library against RapidJSON and nlohmann::json on the documents
# of tests/data and prints one table of medians and ratios (Markdown).
#
# Usage: scripts/bench.sh [repetitions]          (default: 5)
# Environment:
#   VORN_BENCH_BUILD  build folder (default: out/bench)
#   VORN_BENCH_DATA   folder of canada.json, citm_catalog.json, twitter.json
#   VORN_BENCH_FILTER regular expression of the benchmarks to run (default: all)
#   VORN_BENCH_MIN_TIME  least seconds per repetition (default: 0.2)
#   VORN_BENCH_CPU    a CPU number to pin the run to (taskset), for steadier
#                     figures on a busy machine
# Installs the missing Debian packages first (as root). The raw results stay in
# the build folder as bench-results.json.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
repetitions="${1:-5}"
build="${VORN_BENCH_BUILD:-$root/out/bench}"
results="$build/bench-results.json"

"$root/scripts/install-deps.sh" bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVORN_BUILD_BENCH=ON -DVORN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target vorn_bench -j "$(nproc)" >/dev/null

pin=()
if [[ -n "${VORN_BENCH_CPU:-}" ]]; then pin=(taskset -c "$VORN_BENCH_CPU"); fi
# The repetitions of all rows are run in random order, so that a slow spell
# of the machine falls on the library and its peers alike. The progress of
# the run goes to stderr; the table alone to stdout.
"${pin[@]}" "$build/bench/vorn_bench" \
  --benchmark_repetitions="$repetitions" \
  --benchmark_min_time="${VORN_BENCH_MIN_TIME:-0.2}" \
  --benchmark_filter="${VORN_BENCH_FILTER:-.}" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_display_aggregates_only=true \
  --benchmark_out="$results" --benchmark_out_format=json >&2
python3 "$root/bench/report.py" "$results"
