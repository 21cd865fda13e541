# Reads the export and import tables of the Windows DLL (objdump -p) and checks
# them:
# - the DLL exports by name exactly the 51 functions the public header
#   declares, undecorated, each with its fixed ordinal from the export list
#   (which numbers the first 39 names 1 to 39 in ascending byte order, then
#   the functions added later from 40 to 51), and exports
#   nothing else, not even by ordinal alone;
# - it imports from Windows system DLLs only: KERNEL32, the C runtime
#   (msvcrt or the api-ms-win-crt-* sets) and ADVAPI32. A runtime of the
#   compiler (libgcc, libstdc++, winpthread) showing up here means it was not
#   linked statically.
# Inputs: -DDLL= -DOBJDUMP= -DHEADER= -DDEF=
cmake_minimum_required(VERSION 3.18)

set(export_count 51)
set(first_exports 39)
set(later_exports
  VORN_PA_JsonValue_GetReaderError VORN_PA_JsonValue_GetKind VORN_PA_JsonValue_FindAtKey
  VORN_PA_JsonValue_FindAtIndex VORN_PA_JsonValue_FindAtPointer VORN_PA_JsonValue_RemoveAtKey
  VORN_PA_JsonValue_RemoveAtIndex VORN_PA_JsonValue_GetComment VORN_PA_JsonValue_PutComment
  VORN_PA_JsonValue_ReaderUtf8 VORN_PA_JsonValue_FastWriterUtf8 VORN_PA_JsonValue_StyleWriterUtf8)
set(later_ordinals 40 41 42 43 44 45 46 47 48 49 50 51)
set(system_dlls KERNEL32.DLL MSVCRT.DLL ADVAPI32.DLL)

# The fixed list: every name with its ordinal, checked for order and numbering.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ExportList.cmake)
vorn_read_export_list(${DEF} template_names template_ordinals)
list(LENGTH template_names n)
if(NOT n EQUAL export_count)
  message(FATAL_ERROR "${DEF} lists ${n} functions, not ${export_count}")
endif()
list(SUBLIST template_names 0 ${first_exports} first)
set(sorted ${first})
list(SORT sorted)  # byte order
if(NOT sorted STREQUAL first)
  message(FATAL_ERROR "the first ${first_exports} names of ${DEF} are not in ascending byte order:\n ${first}")
endif()
list(SUBLIST template_names ${first_exports} -1 later)
if(NOT later STREQUAL later_exports)
  message(FATAL_ERROR "${DEF} numbers ${later} after the first ${first_exports}, not ${later_exports}")
endif()
list(SUBLIST template_ordinals ${first_exports} -1 later_numbers)
if(NOT later_numbers STREQUAL later_ordinals)
  message(FATAL_ERROR "${DEF} gives the later functions the ordinals ${later_numbers}, not ${later_ordinals}")
endif()

# What the DLL must export: the declared names, in ordinal order.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/DeclaredExports.cmake)
vorn_declared_exports(${HEADER} declared)
set(expected)
foreach(name ${declared})
  list(FIND template_names ${name} i)
  if(i LESS 0)
    message(FATAL_ERROR "the header declares ${name}, which the export list does not have")
  endif()
endforeach()
foreach(name ${template_names})
  list(FIND template_names ${name} at)
  list(GET template_ordinals ${at} ordinal)
  if(name IN_LIST declared)
    list(APPEND expected "${ordinal}:${name}")
  endif()
endforeach()

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()
string(REPLACE ";" "," dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")

# objdump prints the ordinal base, the export address table (one line per
# used ordinal, "[ i] +base[ ordinal] rva Export RVA") and the name table
# ("[ ordinal - base] name"), and then one "DLL Name:" line per imported DLL.
set(base "")
set(section "")
set(address_ordinals)
set(exported)
set(imported)
foreach(line ${lines})
  if(line MATCHES "^Ordinal Base[ \t]+([0-9]+)")
    set(base ${CMAKE_MATCH_1})
  elseif(line MATCHES "^Export Address Table --")
    set(section address)
  elseif(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
    set(section names)
  elseif(line MATCHES "^[ \t]*DLL Name: (.+)$")
    string(STRIP "${CMAKE_MATCH_1}" dll)
    list(APPEND imported "${dll}")
  elseif(section STREQUAL "address" AND line MATCHES "^[ \t]+\\[ *[0-9]+\\] \\+base\\[ *([0-9]+)\\] [0-9a-f]+ (.*)$")
    if(NOT CMAKE_MATCH_2 STREQUAL "Export RVA")
      message(FATAL_ERROR "ordinal ${CMAKE_MATCH_1} is not a plain export: ${line}")
    endif()
    list(APPEND address_ordinals ${CMAKE_MATCH_1})
  elseif(section STREQUAL "names" AND line MATCHES "^[ \t]+\\[ *([0-9]+)\\] (.+)$")
    math(EXPR ordinal "${CMAKE_MATCH_1} + ${base}")
    string(STRIP "${CMAKE_MATCH_2}" name)
    list(APPEND exported "${ordinal}:${name}")
  elseif(section AND NOT line MATCHES "^[ \t]")
    set(section "")
  endif()
endforeach()

if(base STREQUAL "")
  message(FATAL_ERROR "${DLL} has no export table")
endif()
# The name table is in byte order of the names, which is not the order of
# the ordinals once a function is added after the first 39.
list(SORT exported COMPARE NATURAL)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "the export table differs from the declared functions with their ordinals\n"
    " expected: ${expected}\n exported: ${exported}")
endif()
# Every used ordinal has a name: nothing is exported by ordinal alone.
set(named_ordinals)
foreach(entry ${exported})
  string(REGEX REPLACE ":.*" "" ordinal "${entry}")
  list(APPEND named_ordinals ${ordinal})
endforeach()
if(NOT address_ordinals STREQUAL named_ordinals)
  message(FATAL_ERROR "ordinals in the export address table: ${address_ordinals}\n"
    " ordinals with a name: ${named_ordinals}")
endif()

if(NOT imported)
  message(FATAL_ERROR "no import table found in ${DLL}")
endif()
foreach(dll ${imported})
  string(TOUPPER "${dll}" upper)
  if(NOT upper IN_LIST system_dlls AND NOT upper MATCHES "^API-MS-WIN-CRT-[A-Z0-9-]+\\.DLL$")
    message(FATAL_ERROR "${DLL} imports from ${dll}, which is not a Windows system DLL (imports: ${imported})")
  endif()
endforeach()

list(LENGTH exported n)
message(STATUS "${n} exports with their fixed ordinals; imports from ${imported}")
