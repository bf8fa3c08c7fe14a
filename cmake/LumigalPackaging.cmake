# SPDX-License-Identifier: MIT
# Everything a packager or `cmake --install` needs beyond the programs: man pages, shell
# completion, desktop metadata, the licence, and the Debian package (cpack -G DEB).
include(GNUInstallDirs)

# Man pages from each program's --help (neither needs a display for it) and the EXAMPLES and
# FILES sections of packaging/PROGRAM.h2m, gzipped as Debian installs them. Without help2man
# the build goes on without them.
find_program(HELP2MAN_EXECUTABLE help2man)
find_program(GZIP_EXECUTABLE gzip)
if(HELP2MAN_EXECUTABLE AND GZIP_EXECUTABLE)
  set(man_targets lumigal-cli)
  set(man_names "make HTML gallery pages of a folder of images")
  if(LUMIGAL_BUILD_GUI)
    list(APPEND man_targets lumigal)
    list(APPEND man_names "the window that makes HTML gallery pages of a folder of images")
  endif()
  set(man_pages)
  foreach(program description IN ZIP_LISTS man_targets man_names)
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
    set(sections ${PROJECT_SOURCE_DIR}/packaging/${program}.h2m)
    # -n leaves the time out of the gzip header, so the same page gives the same file.
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              ${HELP2MAN_EXECUTABLE} --no-info --no-discard-stderr --section=1 --name=${description}
              --include=${sections} --output=${page} $<TARGET_FILE:${program}>
      COMMAND ${GZIP_EXECUTABLE} -9nf ${page}
      DEPENDS ${program} ${sections}
      COMMENT "Writing the man page of ${program}"
      VERBATIM)
    list(APPEND man_pages ${page}.gz)
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${man_pages})
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man or gzip not found: the man pages are not built")
endif()

install(FILES ${PROJECT_SOURCE_DIR}/packaging/lumigal-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME lumigal-cli)
# The release in the desktop metadata is the project version, dated LUMIGAL_RELEASE_DATE.
set(LUMIGAL_METAINFO_FILE ${PROJECT_BINARY_DIR}/packaging/org.example.Lumigal.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/packaging/org.example.Lumigal.metainfo.xml.in ${LUMIGAL_METAINFO_FILE} @ONLY)
if(LUMIGAL_BUILD_GUI)
  install(FILES ${LUMIGAL_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumigal RENAME copyright)

# cpack -G DEB in a Release build folder makes lumigal_VERSION_ARCH.deb with stripped programs
# (a Release build has no debug information to put in a -dbgsym package). dpkg-shlibdeps finds
# the libraries it depends on, the imaging module's libvips among them: thumbnails are part of
# what the package promises, so their library is a dependency, not a recommendation. The
# completion file does nothing without bash-completion, so that is recommended.
set(CPACK_PACKAGE_NAME lumigal)
set(CPACK_PACKAGE_VENDOR "The Lumigal authors")
set(CPACK_PACKAGE_CONTACT "${LUMIGAL_CONTACT_MAIL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Turn a folder of web images into HTML gallery pages")
set(CPACK_PACKAGE_DESCRIPTION
    "Lumigal turns a folder of JPEG, GIF and PNG images into ready-to-publish HTML gallery pages,\nin a Qt window (lumigal) or from scripts (lumigal-cli).")
set(CPACK_PACKAGE_HOMEPAGE_URL "${LUMIGAL_DOWNLOAD_URL}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Lumigal authors <${LUMIGAL_CONTACT_MAIL}>")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
