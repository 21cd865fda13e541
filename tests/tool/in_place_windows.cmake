# The Windows tool's in-place edits (set and del), end to end under wine:
# file names as a user types them (a bare name, relative paths with either
# slash, a full path), and what an edit keeps or refuses.
# Usage: cmake -DRUN=wine-run.sh -DTOOL=vornjson.exe -DWORK=folder -P in_place_windows.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/sub")

# Runs the tool in FOLDER with the arguments after it; sets run_status and run_error.
function(run_tool folder)
  execute_process(COMMAND "${RUN}" "${TOOL}" ${ARGN}
    WORKING_DIRECTORY "${folder}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(run_status "${status}" PARENT_SCOPE)
  set(run_error "${err}" PARENT_SCOPE)
endfunction()

# Only the named files are in the folder: no temporary stays behind.
function(expect_only_the_file folder name what)
  file(GLOB entries RELATIVE "${folder}" "${folder}/*")
  list(REMOVE_ITEM entries sub)
  if(NOT entries STREQUAL "${name}")
    message(SEND_ERROR "${what}: the folder holds '${entries}', not only ${name}")
  endif()
endfunction()

# A full Windows path of the file, with forward slashes: drive Z: is the Unix root.
set(full_path "Z:${WORK}/sub/w.json")

# name | folder to run in | the FILE argument
set(cases
  "bare name|${WORK}/sub|w.json"
  "relative, forward slash|${WORK}|sub/w.json"
  "relative, back slash|${WORK}|sub\\w.json"
  "dot and back slashes|${WORK}/sub|.\\w.json"
  "full path|${WORK}|${full_path}")
# The edit: command and its arguments after FILE, separated by commas | what
# the file then holds | what it no longer holds; both as hexadecimal digits,
# since a text read drops carriage returns.
set(edits
  # "a" : 5, // kept CR LF, and no "a" : 1
  "set,/a,5|226122203a20352c202f2f206b6570740d0a|226122203a2031"
  # "a" : 1 // kept CR LF } CR LF, and no "b"
  "del,/b|226122203a2031202f2f206b6570740d0a7d0d0a|226222")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 folder)
  list(GET fields 2 argument)
  foreach(edit IN LISTS edits)
    string(REPLACE "|" ";" edit_fields "${edit}")
    list(GET edit_fields 0 command)
    list(GET edit_fields 1 held)
    list(GET edit_fields 2 gone)
    string(REPLACE "," ";" command "${command}")
    list(POP_FRONT command verb)
    file(WRITE "${WORK}/sub/w.json" "{\r\n  \"a\": 1, // kept\r\n  \"b\": [true]\r\n}\r\n")
    run_tool("${folder}" ${verb} "${argument}" ${command} --in-place)
    if(NOT run_status EQUAL 0)
      message(SEND_ERROR "${verb}, ${name}: exit status ${run_status}: ${run_error}")
    endif()
    file(READ "${WORK}/sub/w.json" edited HEX)
    string(FIND "${edited}" "${held}" found)
    if(found EQUAL -1)
      message(SEND_ERROR "${verb}, ${name}: the edit or its comment is missing, or CR LF was lost: ${edited}")
    endif()
    string(FIND "${edited}" "${gone}" found)
    if(NOT found EQUAL -1)
      message(SEND_ERROR "${verb}, ${name}: the file still holds what the edit replaced or deleted: ${edited}")
    endif()
    expect_only_the_file("${WORK}/sub" w.json "${verb}, ${name}")
  endforeach()
endforeach()

# A leftover of the fixed temporary name an older version used is in no one's way.
file(WRITE "${WORK}/sub/w.json" "{\"a\": 1}")
file(WRITE "${WORK}/sub/w.json.vornjson-tmp" "left behind")
run_tool("${WORK}/sub" set w.json /a 6 --in-place)
if(NOT run_status EQUAL 0)
  message(SEND_ERROR "a leftover temporary blocked the edit: ${run_error}")
endif()
file(REMOVE "${WORK}/sub/w.json.vornjson-tmp")

# Refused, with the file as it was: status | message part | command | FILE |
# arguments after FILE, separated by commas
file(WRITE "${WORK}/sub/dup.json" "{\"a\": 1, \"a\": 2}")
file(WRITE "${WORK}/sub/two.json" "{\"a\": 1}\n{\"b\": 2}\n")
file(WRITE "${WORK}/sub/plain.json" "{\"a\": [1]}\n")
set(refusals
  "2|folder.json is not a regular file|set|folder.json|/a,1,--in-place"
  "1|dup.json:1:10: duplicate member name \"a\" (first at 1:2)|set|dup.json|/b,1,--in-place"
  "2|--lenient cannot be used with --in-place|set|two.json|/c,1,--in-place,--lenient"
  "2|folder.json is not a regular file|del|folder.json|/a,--in-place"
  "1|dup.json:1:10: duplicate member name \"a\" (first at 1:2)|del|dup.json|/a,--in-place"
  "2|--lenient cannot be used with --in-place|del|two.json|/a,--in-place,--lenient"
  "1|plain.json: no value at '/a/1': the array '/a' has 1 element|del|plain.json|/a/1,--in-place")
file(MAKE_DIRECTORY "${WORK}/sub/folder.json")
foreach(refusal IN LISTS refusals)
  string(REPLACE "|" ";" fields "${refusal}")
  list(GET fields 0 status)
  list(GET fields 1 message)
  list(GET fields 2 verb)
  list(GET fields 3 name)
  list(GET fields 4 rest)
  string(REPLACE "," ";" rest "${rest}")
  set(before "")
  if(NOT IS_DIRECTORY "${WORK}/sub/${name}")
    file(READ "${WORK}/sub/${name}" before)
  endif()
  run_tool("${WORK}/sub" ${verb} "${name}" ${rest})
  if(NOT run_status EQUAL status)
    message(SEND_ERROR "${verb} ${name}: exit status ${run_status}, not ${status}: ${run_error}")
  endif()
  string(FIND "${run_error}" "${message}" found)
  if(found EQUAL -1)
    message(SEND_ERROR "${verb} ${name}: the message lacks '${message}': ${run_error}")
  endif()
  if(NOT IS_DIRECTORY "${WORK}/sub/${name}")
    file(READ "${WORK}/sub/${name}" after)
    if(NOT before STREQUAL after)
      message(SEND_ERROR "${verb} ${name}: the refused file changed")
    endif()
  endif()
endforeach()

# A failed case has reported itself (SEND_ERROR), which fails the script.
file(REMOVE_RECURSE "${WORK}")
