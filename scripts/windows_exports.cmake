# Writes the module-definition file the Windows DLL is linked with, and a C
# header listing the same exports for programs that resolve them at run time.
#
# The export list with its fixed ordinals lives in TEMPLATE (one
# "  NAME @ORDINAL" line per function). Only the names that HEADER declares
# are written out, each with its ordinal from the list, so the DLL links while
# some functions are not written yet and keeps its ordinals when they land.
#
# Use: include() this file and call vorn_windows_exports(<target> HEADER <h>
# TEMPLATE <def>), or vorn_write_windows_exports(HEADER <h> TEMPLATE <def>
# DEF_OUT <def> LIST_OUT <h>) for the files alone,
# or run it as a script:
#   cmake -DHEADER=<h> -DTEMPLATE=<def> -DDEF_OUT=<def> -DLIST_OUT=<h> -P windows_exports.cmake

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.16)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/DeclaredExports.cmake)

# Parses the export list: out_names gets the names, out_ordinals the ordinals
# in the same order. Fails unless the ordinals run 1, 2, 3 ... and the names
# ascend in byte order, so a slip in the list cannot renumber the exports.
function(vorn_export_template template out_names out_ordinals)
  file(STRINGS ${template} lines REGEX "^[ \t]+VORN_PA_JsonValue_")
  set(names)
  set(ordinals)
  set(expected 1)
  set(previous "")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]+(VORN_PA_JsonValue_[A-Za-z0-9]+)[ \t]+@([0-9]+)[ \t]*$")
      message(FATAL_ERROR "${template}: cannot read the export line '${line}'")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(ordinal ${CMAKE_MATCH_2})
    if(NOT ordinal EQUAL expected)
      message(FATAL_ERROR "${template}: ${name} has ordinal ${ordinal}, expected ${expected}")
    endif()
    # STRLESS compares bytes, which is the order the ordinals follow.
    if(NOT previous STREQUAL "" AND NOT previous STRLESS name)
      message(FATAL_ERROR "${template}: ${name} does not sort after ${previous}")
    endif()
    list(APPEND names ${name})
    list(APPEND ordinals ${ordinal})
    math(EXPR expected "${expected} + 1")
    set(previous ${name})
  endforeach()
  set(${out_names} ${names} PARENT_SCOPE)
  set(${out_ordinals} ${ordinals} PARENT_SCOPE)
endfunction()

function(vorn_write_windows_exports)
  cmake_parse_arguments(arg "" "HEADER;TEMPLATE;DEF_OUT;LIST_OUT" "" ${ARGN})
  vorn_declared_exports(${arg_HEADER} declared)
  vorn_export_template(${arg_TEMPLATE} names ordinals)

  foreach(name ${declared})
    if(NOT name IN_LIST names)
      message(FATAL_ERROR "${arg_HEADER} declares ${name}, which has no ordinal in ${arg_TEMPLATE}")
    endif()
  endforeach()

  get_filename_component(dll_name ${arg_DEF_OUT} NAME_WE)
  set(def "; Generated from ${arg_TEMPLATE}: the functions the public header declares.\n")
  string(APPEND def "LIBRARY ${dll_name}.dll\nEXPORTS\n")
  set(list_h "/* Generated from ${arg_TEMPLATE}: the functions the public header declares,\n")
  string(APPEND list_h " * with their ordinals. VORN_EXPORTS(X) expands X(ordinal, name) for each;\n")
  string(APPEND list_h " * VORN_HAS_<name> is defined for each. */\n")
  string(APPEND list_h "#ifndef VORN_PA_JSONVALUE_EXPORTS_H\n#define VORN_PA_JSONVALUE_EXPORTS_H\n\n")
  set(table "#define VORN_EXPORTS(X)")
  set(flags "")
  set(count 0)
  list(LENGTH names total)
  math(EXPR last "${total} - 1")
  foreach(i RANGE ${last})
    list(GET names ${i} name)
    list(GET ordinals ${i} ordinal)
    if(NOT name IN_LIST declared)
      continue()
    endif()
    string(APPEND def "  ${name} @${ordinal}\n")
    string(APPEND table " \\\n  X(${ordinal}, ${name})")
    string(APPEND flags "#define VORN_HAS_${name} 1\n")
    math(EXPR count "${count} + 1")
  endforeach()
  string(APPEND list_h "${table}\n\n${flags}\n")
  string(APPEND list_h "/* Number of exports, and the highest ordinal the full list uses. */\n")
  string(APPEND list_h "#define VORN_EXPORT_COUNT ${count}\n#define VORN_EXPORT_MAX_ORDINAL ${total}\n")
  string(APPEND list_h "\n#endif\n")

  # Written only when the text changes, so an unchanged header relinks nothing.
  foreach(pair "DEF_OUT;def" "LIST_OUT;list_h")
    list(GET pair 0 out_arg)
    list(GET pair 1 text_var)
    set(out ${arg_${out_arg}})
    set(old "")
    if(EXISTS ${out})
      file(READ ${out} old)
    endif()
    if(NOT old STREQUAL "${${text_var}}")
      file(WRITE ${out} "${${text_var}}")
    endif()
  endforeach()
endfunction()

# Links `target` with the .def written from HEADER and TEMPLATE into the
# current build folder, re-runs the configuration when either changes, and
# leaves the folder of the generated files in VORN_WINDOWS_EXPORTS_DIR.
function(vorn_windows_exports target)
  cmake_parse_arguments(arg "" "HEADER;TEMPLATE" "" ${ARGN})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/windows_exports)
  vorn_write_windows_exports(HEADER ${arg_HEADER} TEMPLATE ${arg_TEMPLATE}
    DEF_OUT ${dir}/${target}.def LIST_OUT ${dir}/${target}_exports.h)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_HEADER} ${arg_TEMPLATE})
  target_sources(${target} PRIVATE ${dir}/${target}.def)
  set(VORN_WINDOWS_EXPORTS_DIR ${dir} CACHE INTERNAL "Generated export list of the Windows DLL")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  vorn_write_windows_exports(HEADER ${HEADER} TEMPLATE ${TEMPLATE} DEF_OUT ${DEF_OUT} LIST_OUT ${LIST_OUT})
endif()
