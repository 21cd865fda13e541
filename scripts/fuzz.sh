#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each target for a bounded time,
# starting from its checked-in corpus (fuzz/corpus/<target>/). Exits non-zero
# when any target finds a crash, a sanitizer report, a leak, a failed
# invariant, a timeout or an out-of-memory input.
#
#   scripts/fuzz.sh                  # every target for 60 s (the CI smoke run)
#   scripts/fuzz.sh 3600             # every target for an hour
#   scripts/fuzz.sh 600 reader       # one target for ten minutes
#   VORN_FUZZ_SECONDS=900 VORN_FUZZ_JOBS=4 scripts/fuzz.sh
#
# The targets run at the same time, each in its own process. VORN_FUZZ_JOBS
# (default 1) runs that many libFuzzer processes per target (-fork), for long
# campaigns on big machines. Inputs that reach new code are kept in
# out/fuzz/work/<target>/ (not in the checked-in corpus); findings are
# written to out/fuzz/findings/<target>/ and their logs to out/fuzz/logs/.
# Replay a finding with the normal build's fuzz_<target> program, or with
# out/fuzz/build/fuzz/fuzz_<target> <file>; a finding worth keeping goes
# into fuzz/corpus/<target>/ (named "either-...", or "accept-..." /
# "refuse-..." for the reader) together with a regression test.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-${VORN_FUZZ_SECONDS:-60}}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(reader sequence cipher); fi
jobs_per_target="${VORN_FUZZ_JOBS:-1}"

out="$root/out/fuzz"
build="$out/build"
mkdir -p "$out/logs"

echo "=== fuzz: building with clang ==="
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SANITIZE=address -DVORN_FUZZ=ON -DVORN_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >"$out/logs/configure.log"
cmake --build "$build" --target $(printf 'fuzz_%s ' "${targets[@]}") >"$out/logs/build.log"

# Leaks are findings; a slow or huge input is one too.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_target() {
  local target="$1"
  local work="$out/work/$target" findings="$out/findings/$target"
  mkdir -p "$work" "$findings"
  local dict=()
  if [ "$target" = reader ]; then dict=(-dict="$root/fuzz/json.dict"); fi
  local parallel=()
  if [ "$jobs_per_target" -gt 1 ]; then
    # Child processes that share one corpus; the first finding ends the run.
    parallel=(-fork="$jobs_per_target")
  fi
  # New inputs go to the work folder, the first one named; the checked-in
  # corpus is read only. Each target runs in a folder of its own, where
  # libFuzzer may leave files of its own.
  mkdir -p "$out/run/$target"
  cd "$out/run/$target"
  "$build/fuzz/fuzz_$target" "$work" "$root/fuzz/corpus/$target" \
    "${dict[@]}" "${parallel[@]}" \
    -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" \
    >"$out/logs/$target.log" 2>&1
}

echo "=== fuzz: ${targets[*]} for ${seconds} s each ==="
declare -A pids
for target in "${targets[@]}"; do
  run_target "$target" &
  pids[$target]=$!
done
failed=0
for target in "${targets[@]}"; do
  if wait "${pids[$target]}"; then
    # The last progress line: number of runs, coverage, corpus size.
    echo "fuzz $target: no finding; $(grep -E '^#[0-9]+' "$out/logs/$target.log" | tail -n 1 | cut -c1-100)"
  else
    echo "fuzz $target: FINDING, see $out/logs/$target.log and $out/findings/$target/"
    tail -n 40 "$out/logs/$target.log"
    failed=1
  fi
done
exit "$failed"
