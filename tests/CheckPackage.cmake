# Builds the Debian package as the README says (cpack -G DEB) into a
# scratch folder and checks what a build machine gets from it: its name,
# its files, its library dependencies, the manual page as `man` shows it,
# the program running from it, and no error from lintian. Skipped where
# dpkg-deb is missing.
# Usage: cmake -DBUILD_DIR=... -DOUT=... -DVERSION=... -P CheckPackage.cmake
cmake_minimum_required(VERSION 3.20)
find_program(DPKG_DEB dpkg-deb)
if(NOT DPKG_DEB)
  message("skipped: dpkg-deb is missing")
  return()
endif()
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND cpack -G DEB -B "${OUT}" WORKING_DIRECTORY "${BUILD_DIR}"
                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "cpack -G DEB failed:\n${output}")
endif()
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb "${OUT}/zone-painter_${VERSION}_${arch}.deb")
if(NOT EXISTS "${deb}")
  file(GLOB made "${OUT}/*.deb")
  message(FATAL_ERROR "no ${deb}; cpack made: ${made}")
endif()

# Its files, directories aside.
execute_process(COMMAND "${DPKG_DEB}" --contents "${deb}" OUTPUT_VARIABLE listing)
string(REGEX MATCHALL "[^\n]*\n" lines "${listing}")
set(files "")
foreach(line IN LISTS lines)
  if(line MATCHES "^-[^ ]* root/root +[0-9]+ [^ ]+ [^ ]+ \\./([^\n]*)\n$")
    list(APPEND files "${CMAKE_MATCH_1}")
  elseif(NOT line MATCHES "^d")
    message(FATAL_ERROR "not a plain file or folder of root's: ${line}")
  endif()
endforeach()
list(SORT files)
set(expected usr/bin/zone_painter usr/share/applications/zone-painter.desktop
    usr/share/doc/zone-painter/changelog.gz usr/share/doc/zone-painter/copyright
    usr/share/icons/hicolor/256x256/apps/zone-painter.png usr/share/man/man1/zone_painter.1.gz)
if(NOT files STREQUAL expected)
  message(FATAL_ERROR "the package holds\n  ${files}\nnot\n  ${expected}")
endif()

execute_process(COMMAND "${DPKG_DEB}" --field "${deb}" Depends OUTPUT_VARIABLE depends)
foreach(library libc6 libstdc\\+\\+6 libwxgtk3\\.2 libwxbase3\\.2 libpng16 libdeflate libisal zlib1g)
  if(NOT depends MATCHES "(^|, )${library}[^,]* \\(>= ")
    message(FATAL_ERROR "the package does not depend on ${library}: ${depends}")
  endif()
endforeach()

# Unpacked where a build machine would install it: the program runs and
# `man zone_painter` finds its page, which covers every mode and option.
set(root "${OUT}/root")
execute_process(COMMAND "${DPKG_DEB}" --extract "${deb}" "${root}")
execute_process(COMMAND env -u DISPLAY "${root}/usr/bin/zone_painter" --version OUTPUT_VARIABLE version)
if(NOT version STREQUAL "zone_painter ${VERSION}\n")
  message(FATAL_ERROR "the packaged program says ${version}")
endif()
execute_process(COMMAND env MANWIDTH=80 man --warnings -M "${root}/usr/share/man" -P cat zone_painter
                RESULT_VARIABLE failed OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(failed OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man zone_painter failed or warned:\n${warnings}")
endif()
foreach(text "zone_painter - paint, check and compare biome maps" "--check" "--rules FILE" "--masks DIR"
        "--diff" "--image OUT.png" "--scale N" "--json" "--palette FILE" "--help" "--version" "EXIT STATUS"
        "the maps are equal" "a map has a problem" "the masks are written" "zone_painter.pal"
        "XDG_STATE_HOME")
  string(FIND "${page}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page lacks \"${text}\":\n${page}")
  endif()
endforeach()

find_program(LINTIAN lintian REQUIRED)
execute_process(COMMAND "${LINTIAN}" "${deb}" OUTPUT_VARIABLE report ERROR_QUIET)
if(report MATCHES "(^|\n)E: ")
  message(FATAL_ERROR "lintian finds errors:\n${report}")
endif()
message("lintian: ${report}")
