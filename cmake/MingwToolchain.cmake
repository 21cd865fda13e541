# What both Windows toolchain files share: Debian's mingw-w64 compilers of
# the POSIX threading flavour for VORN_MINGW_TRIPLET, a static runtime, the
# host's Boost headers, and wine (through scripts/wine-run.sh) to run what is
# built. The including toolchain file sets CMAKE_SYSTEM_NAME,
# CMAKE_SYSTEM_PROCESSOR and VORN_MINGW_TRIPLET.

# The POSIX threading flavour of the compilers: its C++ library has
# std::thread and std::mutex, which the win32 flavour of GCC 12 lacks. Its
# threading runtime (winpthread) is linked statically below.
set(CMAKE_C_COMPILER ${VORN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VORN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VORN_MINGW_TRIPLET}-windres)
# The binutils by name: the "-posix" suffix of the compilers hides the
# triplet prefix from CMake's own search, which would fall back to the
# host's tools.
foreach(_vorn_tool AR RANLIB NM OBJDUMP OBJCOPY STRIP DLLTOOL)
  string(TOLOWER ${_vorn_tool} _vorn_tool_name)
  find_program(CMAKE_${_vorn_tool} ${VORN_MINGW_TRIPLET}-${_vorn_tool_name})
endforeach()

# Libraries, headers and packages come from the target's root only; programs
# from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${VORN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread go into each binary, so the DLL and the
# test programs import nothing but Windows system DLLs.
set(_vorn_static_runtime "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_vorn_static_runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_vorn_static_runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_vorn_static_runtime}")

# Tests (and any try_run) run under wine, through a wrapper that keeps the
# wine prefix inside the build tree, makes it 32- or 64-bit to match the
# programs, and lets them find the DLL.
get_filename_component(_vorn_wine_run "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_vorn_wine_run}")

# Boost is used for its headers only, which do not depend on the target. The
# host's copy is offered through a folder that holds nothing but a link to
# it: adding the host's whole include folder would put the Linux C library's
# headers in front of the Windows ones.
set(Boost_NO_BOOST_CMAKE ON)
get_property(_vorn_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT _vorn_in_try_compile AND NOT Boost_INCLUDE_DIR AND EXISTS /usr/include/boost/version.hpp)
  set(_vorn_boost_stage "${CMAKE_BINARY_DIR}/host-boost-headers")
  file(MAKE_DIRECTORY "${_vorn_boost_stage}")
  if(NOT EXISTS "${_vorn_boost_stage}/boost")
    file(CREATE_LINK /usr/include/boost "${_vorn_boost_stage}/boost" SYMBOLIC)
  endif()
  set(Boost_INCLUDE_DIR "${_vorn_boost_stage}" CACHE PATH "Boost headers for the Windows build")
endif()
