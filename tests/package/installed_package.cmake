# Run by ctest (see CMakeLists.txt): install, move, then build and run the
# quick start against the moved tree, as an outside project would.
cmake_minimum_required(VERSION 3.16)

function(run)
  cmake_parse_arguments(arg "" "OUTPUT;WHAT" "COMMAND" ${ARGN})
  execute_process(COMMAND ${arg_COMMAND}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${arg_WHAT} failed (${result}):\n${out}\n${err}")
  endif()
  if(arg_OUTPUT)
    set(${arg_OUTPUT} "${out}" PARENT_SCOPE)
  endif()
endfunction()

# Programs of a Windows build run under the emulator (wine), which finds the
# DLL in the installed bin/ folder and reuses the build's wine prefix.
set(exe "")
set(launch "")
if(WINDOWS)
  set(exe ".exe")
endif()
function(set_up_launch prefix)
  if(EMULATOR)
    if(DEFINED ENV{VORN_WINEPREFIX})
      set(wine_prefix $ENV{VORN_WINEPREFIX})
    else()
      set(wine_prefix ${BUILD_DIR}/wine-prefix)
    endif()
    string(REPLACE "/" "\\" dll_dir "Z:${prefix}/bin")
    set(launch ${CMAKE_COMMAND} -E env VORN_WINEPREFIX=${wine_prefix}
      "VORN_WINE_DLL_PATH=${dll_dir}" ${EMULATOR} PARENT_SCOPE)
  endif()
endfunction()

# What quick_start prints when it works (the Windows C runtime ends lines
# with CR LF).
function(expect_quick_start_output program what)
  run(WHAT "${what}: running" OUTPUT out COMMAND ${launch} ${program})
  string(REPLACE "\r\n" "\n" out "${out}")
  if(NOT out MATCHES "retries: 3\nports: 2\n" OR NOT out MATCHES "\"retries\" : 5 // per request")
    message(FATAL_ERROR "${what}: unexpected output:\n${out}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(staged ${WORK_DIR}/staged)
set(prefix ${WORK_DIR}/moved)
run(WHAT "cmake --install" COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${staged})
# Nothing in the installed files may depend on where they were installed.
file(RENAME ${staged} ${prefix})

set_up_launch(${prefix})

set(expected include/vorn_pa_jsonvalue.h ${LIBDIR}/pkgconfig/vorn_pa_jsonvalue.pc
  ${LIBDIR}/cmake/vorn_pa_jsonvalue/vorn_pa_jsonvalueConfig.cmake
  ${LIBDIR}/cmake/vorn_pa_jsonvalue/vorn_pa_jsonvalueConfigVersion.cmake bin/vornjson${exe})
if(WINDOWS)
  list(APPEND expected bin/vorn_pa_jsonvalue.dll ${LIBDIR}/libvorn_pa_jsonvalue.dll.a
    ${LIBDIR}/vorn_pa_jsonvalue.def)
endif()
foreach(file ${expected})
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The installed tool finds the installed library from its new place.
run(WHAT "installed vornjson" OUTPUT version COMMAND ${launch} ${prefix}/bin/vornjson${exe} --version)
string(REPLACE "\r\n" "\n" version "${version}")
if(NOT version STREQUAL "vornjson ${VERSION}\n")
  message(FATAL_ERROR "installed vornjson --version printed: ${version}")
endif()

# 1. find_package, asking for the installed major version. A cross build's
# toolchain searches packages in the target's root only and ignores
# CMAKE_PREFIX_PATH, so there the package folder is named directly.
if(TOOLCHAIN_FILE)
  set(find_args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE}
    -Dvorn_pa_jsonvalue_DIR=${prefix}/${LIBDIR}/cmake/vorn_pa_jsonvalue)
else()
  set(find_args -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_PREFIX_PATH=${prefix})
endif()
set(consumer_build ${WORK_DIR}/find_package)
run(WHAT "configuring the find_package consumer" COMMAND ${CMAKE_COMMAND}
  -S ${CONSUMER_DIR} -B ${consumer_build} -G ${GENERATOR} ${find_args}
  -DREQUESTED_VERSION=${VERSION_MAJOR} -DEXAMPLE_SOURCE=${EXAMPLE_SOURCE}
  "-DCMAKE_C_FLAGS=${CONSUMER_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_FLAGS}")
run(WHAT "building the find_package consumer" COMMAND ${CMAKE_COMMAND} --build ${consumer_build})
expect_quick_start_output(${consumer_build}/quick_start${exe} "find_package")

# A request for the next major version is refused by the version file.
math(EXPR next_major "${VERSION_MAJOR} + 1")
execute_process(COMMAND ${CMAKE_COMMAND}
  -S ${CONSUMER_DIR} -B ${WORK_DIR}/wrong_version -G ${GENERATOR} ${find_args}
  -DREQUESTED_VERSION=${next_major} -DEXAMPLE_SOURCE=${EXAMPLE_SOURCE}
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
if(result EQUAL 0 OR NOT err MATCHES "version")
  message(FATAL_ERROR "find_package accepted version ${next_major}:\n${err}")
endif()

# 2. pkg-config, with the .pc file found through PKG_CONFIG_PATH only.
if(NOT PKG_CONFIG)
  message(FATAL_ERROR "pkg-config is not installed")
endif()
run(WHAT "pkg-config" OUTPUT flags COMMAND ${CMAKE_COMMAND} -E env
  PKG_CONFIG_PATH=${prefix}/${LIBDIR}/pkgconfig PKG_CONFIG_LIBDIR=${prefix}/${LIBDIR}/pkgconfig
  ${PKG_CONFIG} --cflags --libs "vorn_pa_jsonvalue >= ${VERSION}")
string(STRIP "${flags}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
foreach(flag ${flags})
  if(flag MATCHES "^-[IL](.*)$")
    string(FIND "${CMAKE_MATCH_1}" "${prefix}/" at)
    if(NOT at EQUAL 0)
      message(FATAL_ERROR "pkg-config flag ${flag} does not point into the moved tree")
    endif()
  endif()
endforeach()
separate_arguments(consumer_flags UNIX_COMMAND "${CONSUMER_FLAGS}")
set(program ${WORK_DIR}/pkg_config_quick_start${exe})
# Windows finds the DLL through the emulator's path; elsewhere the program
# records the library's folder.
set(rpath -Wl,-rpath,${prefix}/${LIBDIR})
if(WINDOWS)
  set(rpath "")
endif()
run(WHAT "compiling with pkg-config flags" COMMAND ${C_COMPILER} -std=c11 ${consumer_flags}
  ${EXAMPLE_SOURCE} ${flags} ${rpath} -o ${program})
expect_quick_start_output(${program} "pkg-config")

file(REMOVE_RECURSE ${WORK_DIR})
