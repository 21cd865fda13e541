#!/usr/bin/env bash
# Builds the Windows DLL and its tests (scripts/build-windows.sh) and runs
# every test under wine with ctest. The wine prefix lives in the build folder.
# Usage: scripts/test-windows.sh [BUILD_DIR] [CMAKE_ARGS...]   (default out/windows)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh" windows

build="$root/out/windows"
if [[ $# -gt 0 && "$1" != -* ]]; then
  build="$1"
  shift
fi

"$root/scripts/build-windows.sh" "$build" "$@"
status=0
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 900 || status=$?
# Let the prefix's wine server finish before the build folder may be removed.
WINEPREFIX="${VORN_WINEPREFIX:-$build/wine-prefix}" wineserver --wait 2>/dev/null || true
exit "$status"
