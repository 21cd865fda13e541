#!/usr/bin/env bash
# Runs the tests from scratch, leg by leg: installs missing Debian packages
# (as root), then configures, builds and tests each leg in its own build
# folder under out/.
#
#   scripts/test.sh                  # every leg (what CI runs)
#   scripts/test.sh release asan     # only the named legs, in that order
#
# Legs: release asan tsan fuzz windows windows64. A red leg does not stop the
# run: every leg named runs, each is timed, and a table of the results ends
# the output. Exits non-zero when any leg failed (or a name is unknown).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
all_legs=(release asan tsan fuzz windows windows64)
legs=("$@")
if [[ ${#legs[@]} -eq 0 ]]; then legs=("${all_legs[@]}"); fi
for leg in "${legs[@]}"; do
  case " ${all_legs[*]} " in
    *" $leg "*) ;;
    *) echo "unknown leg '$leg'; the legs are: ${all_legs[*]}" >&2; exit 2 ;;
  esac
done

"$root/scripts/install-deps.sh" all

jobs="$(nproc)"
out="$root/out"
mkdir -p "$out"

# A CMake build of the whole tree, tested with ctest.
cmake_leg() {
  local name="$1"; shift
  cmake -S "$root" -B "$out/$name" -G Ninja "$@"
  cmake --build "$out/$name" -j "$jobs"
  ctest --test-dir "$out/$name" --output-on-failure -j "$jobs" --timeout 900
}

leg_release() { cmake_leg release -DCMAKE_BUILD_TYPE=Release; }
leg_asan() { cmake_leg asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SANITIZE=address; }

# ThreadSanitizer over the tests that run the library on many threads at once.
leg_tsan() {
  cmake -S "$root" -B "$out/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SANITIZE=thread
  cmake --build "$out/tsan" -j "$jobs" --target test_reliability test_text_cipher
  TSAN_OPTIONS="halt_on_error=1" ctest --test-dir "$out/tsan" --output-on-failure -j "$jobs" \
    --timeout 900 -R '^(reliability|text_cipher)$'
}

# Each fuzz target for about a minute (clang, libFuzzer, ASan, UBSan).
leg_fuzz() { "$root/scripts/fuzz.sh" 60; }

# The 32-bit Windows DLL, cross-built with mingw-w64; its tests run under wine.
leg_windows() { "$root/scripts/test-windows.sh" "$out/windows"; }

# The x86-64 Windows DLL, the same way under 64-bit wine.
leg_windows64() { "$root/scripts/test-windows.sh" --x86-64 "$out/windows64"; }

declare -A results minutes
failed=0

# Runs one leg from an empty build folder in a subshell of its own, so that a
# failing command ends that leg only, and records its result and duration.
run_leg() {
  local name="$1" status=0 start
  echo "=== $name ==="
  rm -rf "${out:?}/$name"
  start="$(date +%s)"
  set +e
  (set -euo pipefail; "leg_$name")
  status=$?
  set -e
  minutes[$name]="$(awk -v s="$(( $(date +%s) - start ))" 'BEGIN { printf "%.1f", s / 60 }')"
  if [[ $status -eq 0 ]]; then
    results[$name]=passed
  else
    results[$name]="FAILED ($status)"
    failed=1
  fi
  echo "=== $name: ${results[$name]} in ${minutes[$name]} min ==="
}

for leg in "${legs[@]}"; do
  run_leg "$leg"
done

echo
printf '%-10s  %-12s  %7s\n' leg result minutes
for leg in "${legs[@]}"; do
  printf '%-10s  %-12s  %7s\n' "$leg" "${results[$leg]}" "${minutes[$leg]}"
done
exit "$failed"
