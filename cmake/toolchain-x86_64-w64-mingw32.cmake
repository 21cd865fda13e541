# Cross-compiles for x86-64 Windows with Debian's mingw-w64 toolchain
# (packages g++-mingw-w64-x86-64-posix and binutils-mingw-w64-x86-64) and
# runs the programs it builds under 64-bit wine (package wine64), in a 64-bit
# wine prefix of its own.
#
#   cmake -S . -B out/windows64 -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64-w64-mingw32.cmake

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(VORN_MINGW_TRIPLET x86_64-w64-mingw32)

include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
