#!/usr/bin/env bash
# Runs every test from scratch: installs missing Debian packages (as root),
# then configures, builds and tests each leg in its own build folder under
# out/. Exits non-zero when any leg fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh" all

jobs="$(nproc)"
out="$root/out"
mkdir -p "$out"

run_leg() {
  local name="$1"; shift
  echo "=== $name ==="
  rm -rf "$out/$name"
  cmake -S "$root" -B "$out/$name" -G Ninja "$@"
  cmake --build "$out/$name" -j "$jobs"
  ctest --test-dir "$out/$name" --output-on-failure -j "$jobs" --timeout 900
}

run_leg release -DCMAKE_BUILD_TYPE=Release
run_leg asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SANITIZE=address

# ThreadSanitizer over the tests that run the library on many threads at once.
echo "=== tsan ==="
rm -rf "$out/tsan"
cmake -S "$root" -B "$out/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SANITIZE=thread
cmake --build "$out/tsan" -j "$jobs" --target test_reliability test_text_cipher
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir "$out/tsan" --output-on-failure -j "$jobs" \
  --timeout 900 -R '^(reliability|text_cipher)$'

# Each fuzz target for about a minute (clang, libFuzzer, ASan, UBSan).
echo "=== fuzz ==="
rm -rf "$out/fuzz"
"$root/scripts/fuzz.sh" 60

# The 32-bit Windows DLL, cross-built with mingw-w64; its tests run under wine.
echo "=== windows ==="
rm -rf "$out/windows"
"$root/scripts/test-windows.sh" "$out/windows"

# The x86-64 Windows DLL, the same way under 64-bit wine.
echo "=== windows64 ==="
rm -rf "$out/windows64"
"$root/scripts/test-windows.sh" --x86-64 "$out/windows64"
