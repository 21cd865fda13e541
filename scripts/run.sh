#!/usr/bin/env bash
# The main job: installs missing Debian packages (as root), builds the
# library, the tool and the examples, and runs vornjson. Without arguments it
# formats examples/sample.json; otherwise it runs `vornjson ARGUMENTS...`
# (relative paths are taken from the current folder).
#   scripts/run.sh
#   scripts/run.sh check my.json
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh" linux
build="$root/out/main"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
if [[ $# -eq 0 ]]; then
  exec "$build/tools/vornjson" format "$root/examples/sample.json"
fi
exec "$build/tools/vornjson" "$@"
