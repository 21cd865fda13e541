# What `cmake --install` puts in place, all relative to the install prefix so
# that the installed tree can be moved:
#   include/   vorn_pa_jsonvalue.h
#   lib/       the shared library (Windows: the import library and the .def)
#   bin/       vornjson (Windows: also vorn_pa_jsonvalue.dll)
#   lib/cmake/vorn_pa_jsonvalue/   find_package(vorn_pa_jsonvalue CONFIG)
#                                  gives the imported target vorn::pa_jsonvalue
#   lib/pkgconfig/vorn_pa_jsonvalue.pc
# The version is the project's, set in the root CMakeLists.txt.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VORN_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/vorn_pa_jsonvalue" CACHE STRING
  "Folder, under the install prefix, of the CMake package files")

# Consumers see the library as vorn::pa_jsonvalue.
set_target_properties(vorn_pa_jsonvalue PROPERTIES EXPORT_NAME pa_jsonvalue)

install(TARGETS vorn_pa_jsonvalue EXPORT vorn_pa_jsonvalueTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}   # the Windows DLL
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}   # the shared object and its links
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})  # the Windows import library
install(FILES ${PROJECT_SOURCE_DIR}/include/vorn_pa_jsonvalue.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(WIN32)
  # The module-definition file lists the exports with their fixed ordinals,
  # for tools that make their own import library from it.
  get_target_property(_vorn_def vorn_pa_jsonvalue VORN_MODULE_DEFINITION)
  install(FILES ${_vorn_def} DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
if(TARGET vornjson)
  install(TARGETS vornjson RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The CMake package. The version file accepts requests for the same major
# version, and refuses a build whose pointer size differs from the package's,
# so 32- and 64-bit builds never mix.
install(EXPORT vorn_pa_jsonvalueTargets
  NAMESPACE vorn::
  DESTINATION ${VORN_INSTALL_CMAKEDIR})
file(WRITE ${PROJECT_BINARY_DIR}/package/vorn_pa_jsonvalueConfig.cmake
  "# find_package(vorn_pa_jsonvalue CONFIG) gives the imported target vorn::pa_jsonvalue.\n"
  "include(\"\${CMAKE_CURRENT_LIST_DIR}/vorn_pa_jsonvalueTargets.cmake\")\n")
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/package/vorn_pa_jsonvalueConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/package/vorn_pa_jsonvalueConfig.cmake
  ${PROJECT_BINARY_DIR}/package/vorn_pa_jsonvalueConfigVersion.cmake
  DESTINATION ${VORN_INSTALL_CMAKEDIR})

# The pkg-config file names its folders relative to its own place
# (${pcfiledir}), so it stays right wherever the tree is moved. A folder given
# as an absolute path is kept as it is.
set(_vorn_pc_dir "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
if(IS_ABSOLUTE "${_vorn_pc_dir}")
  set(_vorn_pc_prefix "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH _vorn_pc_up /prefix/${_vorn_pc_dir} /prefix)
  string(REGEX REPLACE "/$" "" _vorn_pc_up "${_vorn_pc_up}")
  set(_vorn_pc_prefix "\${pcfiledir}/${_vorn_pc_up}")
endif()
foreach(_vorn_dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${_vorn_dir}}")
    set(_vorn_pc_${_vorn_dir} "${CMAKE_INSTALL_${_vorn_dir}}")
  else()
    set(_vorn_pc_${_vorn_dir} "\${prefix}/${CMAKE_INSTALL_${_vorn_dir}}")
  endif()
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/package/vorn_pa_jsonvalue.pc
  "prefix=${_vorn_pc_prefix}\n"
  "libdir=${_vorn_pc_LIBDIR}\n"
  "includedir=${_vorn_pc_INCLUDEDIR}\n"
  "\n"
  "Name: vorn_pa_jsonvalue\n"
  "Description: JSON document model with a C interface over UTF-16 text, and a text cipher\n"
  "Version: ${PROJECT_VERSION}\n"
  "Libs: -L\${libdir} -lvorn_pa_jsonvalue\n"
  "Cflags: -I\${includedir}\n")
install(FILES ${PROJECT_BINARY_DIR}/package/vorn_pa_jsonvalue.pc DESTINATION ${_vorn_pc_dir})
