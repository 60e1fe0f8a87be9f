# The manual page and the Debian package (`cpack -G DEB` in the build
# folder). Debian installs manual pages and changelogs compressed, without
# a time stamp, and wants a copyright file beside the changelog.
set(ZP_PACKAGE_MAINTAINER "Zone Painter developers <zone-painter@example.org>"
    CACHE STRING "The package's maintainer, as Name <address>")
set(ZP_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/zone-painter)
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${packaging_out}/changelog @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${packaging_out}/zone_painter.1.gz ${packaging_out}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/zone_painter.1 ${packaging_out}/zone_painter.1
  COMMAND ${GZIP} -9nf ${packaging_out}/zone_painter.1
  COMMAND ${GZIP} -9nkf ${packaging_out}/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/zone_painter.1 ${packaging_out}/changelog
  VERBATIM)
add_custom_target(zp_packaged_documents DEPENDS ${packaging_out}/zone_painter.1.gz ${packaging_out}/changelog.gz)
add_dependencies(zone_painter zp_packaged_documents)
install(FILES ${packaging_out}/zone_painter.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_out}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${ZP_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zone-painter)
set(CPACK_PACKAGE_VENDOR "the Zone Painter developers")
set(CPACK_PACKAGE_CONTACT "${ZP_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "paint program for the biome maps of games")
# One line of the control file each.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Zone Painter paints biome maps: square PNG images, 4096 to 16384 pixels"
       "a side, whose pixel colours name the biome at each spot of a game world."
       "Its command-line modes check maps against rules, write one mask per"
       "biome and report what changed between two versions of a map, without a"
       "display, for a game's build pipeline.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links to become its dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
