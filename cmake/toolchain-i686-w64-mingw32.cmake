# Cross-compiles for 32-bit x86 Windows with Debian's mingw-w64 toolchain
# (packages g++-mingw-w64-i686-posix and binutils-mingw-w64-i686) and runs
# the programs it builds under wine (packages wine and wine32), in a 32-bit
# wine prefix of its own.
#
#   cmake -S . -B out/windows -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-w64-mingw32.cmake

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VORN_MINGW_TRIPLET i686-w64-mingw32)

include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)

# Doubles are computed with SSE2, each operation rounded once to double
# precision: the x87 unit's wider intermediate results would misround some
# reals the Reader reads. The DLL therefore needs a processor with SSE2.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
