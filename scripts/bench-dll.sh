#!/usr/bin/env bash
# The 32-bit x86 DLL's parse of the three documents against a baseline DLL,
# both loaded side by side into one program under wine (bench/dll/).
# Usage: VORN_BENCH_BASELINE_REV=<git revision> scripts/bench-dll.sh [rounds]
#   (60 rounds by default; pinned to VORN_BENCH_CPU, by default the last CPU)
# Prints one Markdown table row per document, in the columns of
# scripts/bench.sh. The baseline is built with its own build files into
# out/bench-dll/baseline-<commit>/ (once per commit).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-60}"
build="${VORN_BENCH_DLL_BUILD:-$root/out/bench-dll}"
jobs="${VORN_BENCH_JOBS:-6}"
revision="${VORN_BENCH_BASELINE_REV:?set VORN_BENCH_BASELINE_REV to the baseline commit}"
triplet=i686-w64-mingw32

"$root/scripts/install-deps.sh" windows

build_dll() {  # source folder, build folder
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$1/cmake/toolchain-$triplet.cmake" >/dev/null
  cmake --build "$2" --target vorn_pa_jsonvalue -j "$jobs" >/dev/null
}

build_dll "$root" "$build/ours"

commit="$(git -C "$root" rev-parse --verify "$revision^{commit}")"
baseline="$build/baseline-${commit:0:12}"
if [[ ! -f "$baseline/build/src/vorn_pa_jsonvalue.dll" ]]; then
  echo "building the baseline DLL from $commit in $baseline" >&2
  rm -rf "$baseline"
  mkdir -p "$baseline/source"
  git -C "$root" archive "$commit" | tar -x -C "$baseline/source"
  build_dll "$baseline/source" "$baseline/build"
fi
# Another file name, so that the loader keeps the two DLLs apart.
cp "$baseline/build/src/vorn_pa_jsonvalue.dll" "$build/ours/vorn_pa_jsonvalue_baseline.dll"

driver="$build/ours/vorn_bench_dll.exe"
"$triplet-g++-posix" -std=c++17 -O2 -msse2 -mfpmath=sse -static -I"$root/include" \
  "$root/bench/dll/parse_driver.cpp" -o "$driver"

windows_path() { local p="$1"; printf 'Z:%s' "${p//\//\\}"; }
cpu="${VORN_BENCH_CPU:-$(($(nproc) - 1))}"
taskset -c "$cpu" "$root/scripts/wine-run.sh" "$driver" \
  "$(windows_path "$build/ours/src/vorn_pa_jsonvalue.dll")" \
  "$(windows_path "$build/ours/vorn_pa_jsonvalue_baseline.dll")" \
  "$(windows_path "$root/tests/data")" "$rounds"
