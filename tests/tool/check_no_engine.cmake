# Fails when the tool defines a function of the engine: it must reach the
# library through the shared library's C interface only.
# Usage: cmake -DNM=... -DTOOL=... -P check_no_engine.cmake
execute_process(COMMAND ${NM} -C --defined-only ${TOOL} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${TOOL}")
endif()
string(REGEX MATCHALL "[^\n]* (Json|TextCipher|vorn_api)::[^\n]*" engine "${symbols}")
list(LENGTH engine count)
if(count GREATER 0)
  list(GET engine 0 first)
  message(FATAL_ERROR "${TOOL} defines ${count} engine symbols, for example:\n${first}")
endif()
message(STATUS "${TOOL} defines no engine symbol")
