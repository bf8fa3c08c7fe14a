# SPDX-License-Identifier: MIT
# The warning flags every target of the project builds with; each target links it PRIVATE.
add_library(lumigal_warnings INTERFACE)
target_compile_options(lumigal_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wformat=2
  $<$<BOOL:${LUMIGAL_WERROR}>:-Werror>)

# lumigal_expose_headers(<target>)
# Gives <target> an include root that holds its own folder and nothing else, as a link named
# after the folder ("settings/IniFile.h" then resolves). A target therefore sees exactly the
# folders of itself and of what it links: including a header across a layer it does not
# declare fails to build.
function(lumigal_expose_headers target)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# lumigal_add_module(<target> SOURCES files... [DEPENDS targets...])
# One static library (a part of the core, or the CLI's), built from the sources of the current folder.
function(lumigal_add_module target)
  cmake_parse_arguments(MODULE "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${target} STATIC ${MODULE_SOURCES})
  lumigal_expose_headers(${target})
  target_link_libraries(${target} PUBLIC ${MODULE_DEPENDS} PRIVATE lumigal_warnings)
endfunction()
