# Run by ctest (see CMakeLists.txt): compiles a one-line source including
# ALLOWED, which must succeed, and one including each of FORBIDDEN (comma
# separated), which must fail because that header is not found. INCLUDES are
# the target's include folders, separated by "|".
cmake_minimum_required(VERSION 3.16)

string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags -std=c++17 -fsyntax-only)
foreach(dir ${includes})
  list(APPEND flags -I${dir})
endforeach()
file(MAKE_DIRECTORY ${WORK_DIR})

function(compile header out_result out_text)
  string(MAKE_C_IDENTIFIER "${header}" stem)
  set(source ${WORK_DIR}/${stem}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} ${flags} ${source}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

compile(${ALLOWED} result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${ALLOWED} should compile here and does not:\n${text}")
endif()

string(REPLACE "," ";" forbidden "${FORBIDDEN}")
set(failures "")
foreach(header ${forbidden})
  compile(${header} result text)
  string(REPLACE "." "\\." pattern "${header}")
  if(result EQUAL 0)
    string(APPEND failures "${header} is reachable\n")
  elseif(NOT text MATCHES "${pattern}'? file not found|${pattern}: No such file")
    string(APPEND failures "${header} fails for another reason than being out of reach:\n${text}\n")
  else()
    message(STATUS "out of reach, as it should be: ${header}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
