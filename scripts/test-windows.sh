#!/usr/bin/env bash
# Builds the Windows DLL and its tests (scripts/build-windows.sh) and runs
# every test under wine with ctest: the 32-bit x86 DLL by default, the x86-64
# one with --x86-64. The wine prefix lives in the build folder.
# Usage: scripts/test-windows.sh [--x86-64] [BUILD_DIR] [CMAKE_ARGS...]
#   (default out/windows, or out/windows64 with --x86-64)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
arch=()
deps=windows
build="$root/out/windows"
if [[ $# -gt 0 && "$1" == --x86-64 ]]; then
  arch=(--x86-64)
  deps=windows64
  build="$root/out/windows64"
  shift
fi
"$root/scripts/install-deps.sh" "$deps"
if [[ $# -gt 0 && "$1" != -* ]]; then
  build="$1"
  shift
fi

"$root/scripts/build-windows.sh" "${arch[@]}" "$build" "$@"
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 900 || status=$?
# Let the prefix's wine server finish before the build folder may be removed.
WINEPREFIX="${VORN_WINEPREFIX:-$build/wine-prefix}" wineserver --wait 2>/dev/null || true
exit "$status"
