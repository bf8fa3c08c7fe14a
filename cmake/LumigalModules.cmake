# SPDX-License-Identifier: MIT
# The warning flags every target of the project builds with; each target links it PRIVATE.
add_library(lumigal_warnings INTERFACE)
target_compile_options(lumigal_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2
  -Wconversion -Wsign-conversion -Wold-style-cast
  $<$<BOOL:${LUMIGAL_WERROR}>:-Werror>)

# lumigal_expose_headers(<target> [HEADERS files...])
# Gives <target> an include root that holds the headers of its own folder and nothing else, as
# links at the folder's path below src/ ("settings/IniFile.h", "gallery/photos/PhotoOrder.h" then
# resolve). The headers of a folder below it are not among them: that folder is a target of its
# own. A target therefore sees exactly the folders of itself and of what it links: including a
# header of a folder it does not link fails to build. HEADERS names the only headers to expose
# (a loadable module's C interface without the module's own headers).
function(lumigal_expose_headers target)
  cmake_parse_arguments(EXPOSE "" "" "HEADERS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  if(EXPOSE_HEADERS)
    list(TRANSFORM EXPOSE_HEADERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE headers)
  else()
    # A header added to the folder configures the build again, which links it too.
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  # Made afresh each time, so that a header moved away no longer resolves here.
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# lumigal_add_module(<target> SOURCES files... [DEPENDS targets...])
# One static library (a part of the core, or the CLI's), built from the sources of the current folder.
function(lumigal_add_module target)
  cmake_parse_arguments(MODULE "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${target} STATIC ${MODULE_SOURCES})
  lumigal_expose_headers(${target})
  target_link_libraries(${target} PUBLIC ${MODULE_DEPENDS} PRIVATE lumigal_warnings)
endfunction()
