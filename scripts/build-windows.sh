#!/usr/bin/env bash
# Configures and builds the 32-bit x86 Windows DLL (vorn_pa_jsonvalue.dll, its
# import library and the test programs) with the mingw-w64 toolchain.
# Usage: scripts/build-windows.sh [BUILD_DIR] [CMAKE_ARGS...]
#   BUILD_DIR defaults to out/windows; further arguments go to cmake's
#   configure step (e.g. -DCMAKE_BUILD_TYPE=Debug, -DVORN_BUILD_TESTS=OFF).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/out/windows"
if [[ $# -gt 0 && "$1" != -* ]]; then
  build="$1"
  shift
fi

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" -j "$(nproc)"
