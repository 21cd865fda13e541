# The file config_edit wrote back: UTF-8 with the sample's comments and
# characters, the new port, no tracing member. Input: -DFILE=
file(READ ${FILE} text)
foreach(expected "// when the client accepts it" "\"port\" : 9090" "Grüße, 世界 ☺" "/* A sample configuration.")
  string(FIND "${text}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${FILE} lacks ${expected}:\n${text}")
  endif()
endforeach()
string(FIND "${text}" "tracing" at)
if(NOT at LESS 0)
  message(FATAL_ERROR "${FILE} still holds the removed member:\n${text}")
endif()
