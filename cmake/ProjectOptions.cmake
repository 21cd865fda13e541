# Warnings and sanitizers for the project's own targets. Nothing here is set
# globally, so consumers of the library never inherit these flags.
add_library(vorn_project_options INTERFACE)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(vorn_project_options INTERFACE -Wall -Wextra)
  if(VORN_WARNINGS_AS_ERRORS)
    target_compile_options(vorn_project_options INTERFACE -Werror)
  endif()
endif()

if(VORN_SANITIZE STREQUAL "address")
  set(_vorn_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
elseif(VORN_SANITIZE STREQUAL "thread")
  set(_vorn_san -fsanitize=thread -fno-omit-frame-pointer)
endif()
if(DEFINED _vorn_san)
  target_compile_options(vorn_project_options INTERFACE ${_vorn_san})
  target_link_options(vorn_project_options INTERFACE ${_vorn_san})
endif()

# Sources under a platform folder are built only for that platform.
function(vorn_filter_platform_sources out_var)
  set(result)
  foreach(f ${ARGN})
    if(WIN32 AND f MATCHES "/posix/")
      continue()
    endif()
    if(NOT WIN32 AND f MATCHES "/windows/")
      continue()
    endif()
    list(APPEND result ${f})
  endforeach()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# Registers a test that cannot run in this build as a disabled test, so ctest
# lists it as not run and says why, instead of leaving it out silently.
function(vorn_test_not_run name reason)
  message(STATUS "Test ${name} is not run in this build: ${reason}")
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "not run: ${reason}")
  set_tests_properties(${name} PROPERTIES DISABLED TRUE)
endfunction()
