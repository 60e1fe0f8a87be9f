# Installs the build into a scratch prefix and checks that a desktop finds
# the program there: the executable, the menu entry (Graphics, "Open with"
# for PNG files, passing the chosen files) and the icon it names.
# Usage: cmake -DBUILD_DIR=... -DPREFIX=... -P CheckInstall.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()

if(NOT EXISTS "${PREFIX}/bin/zone_painter" OR IS_DIRECTORY "${PREFIX}/bin/zone_painter")
  message(FATAL_ERROR "no program in ${PREFIX}/bin")
endif()

set(entry "${PREFIX}/share/applications/zone-painter.desktop")
file(STRINGS "${entry}" lines)
foreach(expected "Type=Application" "Exec=zone_painter %F" "Icon=zone-painter")
  if(NOT expected IN_LIST lines)
    message(FATAL_ERROR "${entry} lacks the line ${expected}")
  endif()
endforeach()
file(STRINGS "${entry}" categories REGEX "^Categories=(.*;)?Graphics;")
file(STRINGS "${entry}" types REGEX "^MimeType=(.*;)?image/png;")
if(NOT categories OR NOT types)
  message(FATAL_ERROR "${entry} is not in Graphics or does not take image/png")
endif()
find_program(VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE invalid)
if(invalid)
  message(FATAL_ERROR "desktop-file-validate refuses ${entry}")
endif()

# A hicolor icon must sit in the folder of its own size.
set(icon "${PREFIX}/share/icons/hicolor/256x256/apps/zone-painter.png")
file(READ "${icon}" header LIMIT 24 HEX)
if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452(........)(........)$")
  message(FATAL_ERROR "${icon} is not a PNG")
endif()
math(EXPR width "0x${CMAKE_MATCH_1}")
math(EXPR height "0x${CMAKE_MATCH_2}")
if(NOT width EQUAL 256 OR NOT height EQUAL 256)
  message(FATAL_ERROR "${icon} is ${width} x ${height}, not 256 x 256")
endif()
