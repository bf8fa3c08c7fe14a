# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Installs the build into a scratch prefix and checks that a Linux desktop finds the program:
# the executable on the path, its menu entry and its icon in the hicolor theme, and the imaging
# module beside it.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DMODULE_DIR=... -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(file
    bin/lumigal
    ${MODULE_DIR}/lumigal-imaging.so
    ${MODULE_DIR}/lumigal-metadata.so
    share/applications/org.example.Lumigal.desktop
    share/icons/hicolor/scalable/apps/lumigal.svg
    share/icons/hicolor/48x48/apps/lumigal.png
    share/icons/hicolor/256x256/apps/lumigal.png)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

file(STRINGS "${PREFIX}/share/applications/org.example.Lumigal.desktop" entry)
foreach(line "Type=Application" "Exec=lumigal" "Icon=lumigal")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "org.example.Lumigal.desktop lacks ${line}")
  endif()
endforeach()
