# The export list of the Windows DLL, checked against the public header.
#
# The list with its fixed ordinals is a module-definition file (one
# "  NAME @ORDINAL" line per function), which the DLL is linked with as it is.
# vorn_windows_exports(<target> HEADER <h> DEF <def>) checks that the list and
# the header name the same functions and that the ordinals run 1, 2, 3 ... in
# the order of the list, links <target> with the list, and writes a C header
# of the same exports for programs that resolve them at run time; its folder
# is left in VORN_WINDOWS_EXPORTS_DIR, and the list itself in the target's
# property VORN_MODULE_DEFINITION (the install takes it from there).

include(${CMAKE_CURRENT_LIST_DIR}/DeclaredExports.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ExportList.cmake)

function(vorn_windows_exports target)
  cmake_parse_arguments(arg "" "HEADER;DEF" "" ${ARGN})
  vorn_declared_exports(${arg_HEADER} declared)
  vorn_read_export_list(${arg_DEF} names ordinals)
  foreach(name ${declared})
    if(NOT name IN_LIST names)
      message(FATAL_ERROR "${arg_HEADER} declares ${name}, which has no ordinal in ${arg_DEF}")
    endif()
  endforeach()
  foreach(name ${names})
    if(NOT name IN_LIST declared)
      message(FATAL_ERROR "${arg_DEF} lists ${name}, which ${arg_HEADER} does not declare")
    endif()
  endforeach()

  set(text "/* Generated from ${arg_DEF}: the exports of the DLL with their\n")
  string(APPEND text " * ordinals. VORN_EXPORTS(X) expands X(ordinal, name) for each. */\n")
  string(APPEND text "#ifndef VORN_PA_JSONVALUE_EXPORTS_H\n#define VORN_PA_JSONVALUE_EXPORTS_H\n\n")
  string(APPEND text "#define VORN_EXPORTS(X)")
  list(LENGTH names count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET names ${i} name)
    list(GET ordinals ${i} ordinal)
    string(APPEND text " \\\n  X(${ordinal}, ${name})")
  endforeach()
  string(APPEND text "\n\n/* Number of exports, and the highest ordinal (ordinals kept for\n")
  string(APPEND text " * functions not built yet are missing below it). */\n")
  string(APPEND text "#define VORN_EXPORT_COUNT ${count}\n#define VORN_EXPORT_LAST_ORDINAL ${ordinal}\n\n#endif\n")

  # Written only when the text changes, so an unchanged list rebuilds nothing.
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/windows_exports)
  set(out ${dir}/${target}_exports.h)
  set(old "")
  if(EXISTS ${out})
    file(READ ${out} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${out} "${text}")
  endif()

  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_HEADER} ${arg_DEF})
  target_sources(${target} PRIVATE ${arg_DEF})
  set_property(TARGET ${target} PROPERTY VORN_MODULE_DEFINITION ${arg_DEF})
  set(VORN_WINDOWS_EXPORTS_DIR ${dir} CACHE INTERNAL "Generated export list of the Windows DLL")
endfunction()
