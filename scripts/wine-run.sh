#!/usr/bin/env bash
# Runs a Windows program of a cross build under wine; the Windows build uses
# it as its cross-compiling emulator, so ctest runs every test through it.
# Usage: scripts/wine-run.sh PROGRAM.exe [ARGS...]
#
# - The wine prefix lives in the build tree (the nearest folder above the
#   program that holds CMakeCache.txt): <build>/wine-prefix, or
#   $VORN_WINEPREFIX when set. It is made on first use, once, under a lock,
#   so tests started in parallel do not race to create it. It is a 64-bit
#   prefix for an x86-64 program and a 32-bit one for a 32-bit x86 program,
#   as the program's PE header says.
# - WINEPATH holds the build folder of the library (<build>/src), so programs
#   linked with vorn_pa_jsonvalue.dll, and LoadLibrary calls by plain name,
#   find the DLL. $VORN_WINE_DLL_PATH (Windows paths, ';'-separated) replaces it.
# - Wine's own diagnostics are off (WINEDEBUG=-all); the program's output and
#   exit status are passed through.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 PROGRAM.exe [ARGS...]" >&2
  exit 2
fi
program="$1"
shift

build=""
dir="$(cd "$(dirname "$program")" && pwd)"
while [[ "$dir" != "/" ]]; do
  if [[ -f "$dir/CMakeCache.txt" ]]; then
    build="$dir"
    break
  fi
  dir="$(dirname "$dir")"
done
[[ -n "$build" ]] || build="$(pwd)"

# A Unix path as wine sees it: drive Z: is the Unix root.
windows_path() {
  local p="$1"
  printf 'Z:%s' "${p//\//\\}"
}

# The machine field of the program's PE header: 8664 for x86-64, 014c for
# 32-bit x86.
pe_machine() {
  local header
  header="$(od -An -t u4 -j 60 -N 4 "$1" | tr -d ' ')"
  od -An -t x2 -j $((header + 4)) -N 2 "$1" | tr -d ' '
}

case "$(pe_machine "$program")" in
  8664) export WINEARCH=win64 ;;
  014c) export WINEARCH=win32 ;;
  *) echo "$0: $program is not a 32-bit x86 or x86-64 Windows program" >&2; exit 2 ;;
esac
export WINEPREFIX="${VORN_WINEPREFIX:-$build/wine-prefix}"
export WINEDEBUG=-all
# No prompts to install the .NET and HTML engines while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="${VORN_WINE_DLL_PATH:-$(windows_path "$build/src")}"

if [[ ! -f "$WINEPREFIX/.vorn-prefix-ready" ]]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [[ ! -f "$WINEPREFIX/.vorn-prefix-ready" ]]; then
    wineboot --init >/dev/null 2>&1
    # Wait until the prefix's registry is written out.
    wineserver --wait
    touch "$WINEPREFIX/.vorn-prefix-ready"
  fi
  exec 9>&-
fi

exec wine "$program" "$@"
