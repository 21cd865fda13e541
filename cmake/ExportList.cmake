# The export list of the Windows DLL: a module-definition file with one
# "  NAME @ORDINAL" line per function. Read by the DLL build and by the test
# of the built DLL's tables.

# Reads the export list: out_names gets the names in the order of their
# ordinals, and the optional out_ordinals their ordinals. Fails unless the
# ordinals run 1, 2, 3 ... and no name repeats, so a slip in the list cannot
# renumber the exports. An ordinal kept for a function not built yet is
# skipped with a "; NUMBER reserved" line in its place.
function(vorn_read_export_list def out_names)
  file(STRINGS ${def} lines REGEX "^([ \t]+VORN_PA_JsonValue_|; [0-9]+ reserved)")
  set(names)
  set(ordinals)
  set(expected 1)
  foreach(line ${lines})
    if(line MATCHES "^; ([0-9]+) reserved")
      if(NOT CMAKE_MATCH_1 EQUAL expected)
        message(FATAL_ERROR "${def}: ordinal ${CMAKE_MATCH_1} reserved, expected ${expected}")
      endif()
      math(EXPR expected "${expected} + 1")
      continue()
    endif()
    if(NOT line MATCHES "^[ \t]+(VORN_PA_JsonValue_[A-Za-z0-9]+)[ \t]+@([0-9]+)[ \t]*$")
      message(FATAL_ERROR "${def}: cannot read the export line '${line}'")
    endif()
    set(name ${CMAKE_MATCH_1})
    if(NOT CMAKE_MATCH_2 EQUAL expected)
      message(FATAL_ERROR "${def}: ${name} has ordinal ${CMAKE_MATCH_2}, expected ${expected}")
    endif()
    if(name IN_LIST names)
      message(FATAL_ERROR "${def}: ${name} is listed twice")
    endif()
    list(APPEND names ${name})
    list(APPEND ordinals ${expected})
    math(EXPR expected "${expected} + 1")
  endforeach()
  set(${out_names} ${names} PARENT_SCOPE)
  if(ARGC GREATER 2)
    set(${ARGV2} ${ordinals} PARENT_SCOPE)
  endif()
endfunction()
