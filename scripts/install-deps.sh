#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, as root.
# Usage: scripts/install-deps.sh [linux|windows|windows64|all|bench]   (default: all)
# "windows" is what the 32-bit x86 DLL needs, "windows64" the x86-64 one;
# "all" is Linux and both Windows builds.
# "bench" is the Linux build plus the peer libraries of the benchmark; it is
# not part of "all", since neither the library nor its tests need them.
set -euo pipefail

want="${1:-all}"

linux_packages=(
  build-essential cmake ninja-build pkg-config
  libboost-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  binutils python3 locales
  libfast-float-dev
  libacl1-dev
)
# The Windows build uses the POSIX threading flavour of the mingw-w64
# compilers (the -posix packages, which g++-mingw-w64-i686 pulls in too).
windows_packages=(
  g++-mingw-w64-i686 g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
  binutils-mingw-w64-i686 googletest wine wine32 libfast-float-dev
)
# The x86-64 DLL: the same compilers for the other target, and 64-bit wine
# for its 64-bit wine prefix.
windows64_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  binutils-mingw-w64-x86-64 googletest wine wine64 libfast-float-dev
)
bench_packages=(libbenchmark-dev rapidjson-dev nlohmann-json3-dev)

packages=()
case "$want" in
  linux) packages=("${linux_packages[@]}") ;;
  windows) packages=("${windows_packages[@]}") ;;
  windows64) packages=("${windows64_packages[@]}") ;;
  all) packages=("${linux_packages[@]}" "${windows_packages[@]}" "${windows64_packages[@]}") ;;
  bench) packages=("${linux_packages[@]}" "${bench_packages[@]}") ;;
  *) echo "usage: $0 [linux|windows|windows64|all|bench]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  # dpkg-query prints "install ok installed" only for a fully installed package
  status="$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)"
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

# The tests check that numbers ignore a process locale with a decimal comma,
# so such a locale must exist on Linux.
ensure_comma_locale() {
  [[ "$want" == windows* ]] && return 0
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  if [[ "$(id -u)" -ne 0 ]]; then
    echo "locale de_DE.UTF-8 is missing; run this script as root to generate it" >&2
    return 1
  fi
  localedef -i de_DE -f UTF-8 de_DE.UTF-8
}

if [[ ${#missing[@]} -eq 0 ]]; then
  ensure_comma_locale
  exit 0
fi

if [[ "$(id -u)" -ne 0 ]]; then
  echo "missing Debian packages: ${missing[*]}; run this script as root to install them" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
for p in "${missing[@]}"; do
  if [[ "$p" == wine32 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
done
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_comma_locale
