#!/usr/bin/env bash
# Configures and builds the Windows DLL (vorn_pa_jsonvalue.dll, its import
# library and the test programs) with the mingw-w64 toolchain: for 32-bit x86
# by default, for x86-64 with --x86-64.
# Usage: scripts/build-windows.sh [--x86-64] [BUILD_DIR] [CMAKE_ARGS...]
#   BUILD_DIR defaults to out/windows (out/windows64 with --x86-64); further
#   arguments go to cmake's configure step (e.g. -DCMAKE_BUILD_TYPE=Debug,
#   -DVORN_BUILD_TESTS=OFF).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
toolchain="$root/cmake/toolchain-i686-w64-mingw32.cmake"
build="$root/out/windows"
if [[ $# -gt 0 && "$1" == --x86-64 ]]; then
  toolchain="$root/cmake/toolchain-x86_64-w64-mingw32.cmake"
  build="$root/out/windows64"
  shift
fi
if [[ $# -gt 0 && "$1" != -* ]]; then
  build="$1"
  shift
fi

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" -j "$(nproc)"
