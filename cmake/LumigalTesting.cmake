# SPDX-License-Identifier: MIT
# add_unit_test(NAME name SOURCES files... LIBS libs... [QT])
# Builds one test executable and registers it with CTest. QT tests run on the offscreen
# platform so they need no display. GoogleTest names carry no parameter values or type names:
# each parameterised suite names its cases, so the CTest names stay the same from run to run.
function(add_unit_test)
  cmake_parse_arguments(TEST "QT" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${TEST_NAME} ${TEST_SOURCES})
  target_link_libraries(${TEST_NAME} PRIVATE ${TEST_LIBS} lumigal_warnings)
  if(TEST_QT)
    add_test(NAME ${TEST_NAME} COMMAND ${TEST_NAME})
    set_tests_properties(${TEST_NAME} PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache")
  else()
    include(GoogleTest)
    # What a run caches goes into the build folder, never into the user's own cache.
    gtest_discover_tests(${TEST_NAME} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES NO_PRETTY_TYPES
      PROPERTIES ENVIRONMENT "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache")
  endif()
endfunction()
