# Fails the build when a source includes from a folder above its own layer,
# or when a source of the model library reaches a window header.
# Reads the dependency files the compiler wrote for a library's objects.
# Usage: cmake -DOBJECT_DIR=<object folder> -DSOURCE_DIR=<source root> -DBUILD_DIR=<build root>
#              [-DMODEL=ON] -P CheckLayering.cmake
#
# The layers, lowest first; a folder may include from its own layer and
# those below. Window folders start at "dialogs image".
set(layers
  "base common"
  "raster"
  "png"
  "palette brushes"
  "document"
  "check"
  "dialogs image"
  "app")
set(window_folders dialogs image app)

file(GLOB_RECURSE depfiles "${OBJECT_DIR}/*.o.d")
if(NOT depfiles)
  message(FATAL_ERROR "No dependency files under ${OBJECT_DIR}: cannot check the layers")
endif()

set(level 0)
foreach(layer ${layers})
  string(REPLACE " " ";" folders "${layer}")
  foreach(folder ${folders})
    set(level_of_${folder} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

# Headers that declare windows, controls, device contexts or the event loop.
set(window_headers
  "wx/window\\.h" "wx/toplevel\\.h" "wx/frame\\.h" "wx/dialog\\.h" "wx/control\\.h"
  "wx/event\\.h" "wx/dc\\.h" "wx/bitmap\\.h" "wx/app\\.h" "wx/gtk/window\\.h")

set(found "")
foreach(depfile ${depfiles})
  file(RELATIVE_PATH object "${OBJECT_DIR}" "${depfile}")
  # Objects of sources that have since moved or gone are not built any more.
  string(REGEX REPLACE "\\.o\\.d$" "" source "${object}")
  if(source MATCHES "^Unity/unity_([a-z]+)_[0-9]+_cxx\\.cxx$")
    # A batch of sources of one folder, compiled as one.
    set(folder ${CMAKE_MATCH_1})
    if(NOT EXISTS "${OBJECT_DIR}/${source}")
      continue()
    endif()
  elseif(NOT EXISTS "${SOURCE_DIR}/${source}")
    continue()
  else()
    string(REGEX MATCH "^[^/]+" folder "${object}")
  endif()
  if(NOT DEFINED level_of_${folder})
    list(APPEND found "${object}: folder ${folder} has no layer")
    continue()
  endif()
  file(READ "${depfile}" deps)
  # The compiler names the project's headers relative to the build folder
  # (ccache) or absolute.
  string(REGEX MATCHALL "[^ \t\n\\]*[a-z]+/[A-Za-z0-9_]+\\.h" included "${deps}")
  set(folders_included "")
  foreach(header ${included})
    get_filename_component(path "${header}" ABSOLUTE BASE_DIR "${BUILD_DIR}")
    if(path MATCHES "^${SOURCE_DIR}/([a-z]+)/")
      list(APPEND folders_included ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders_included)
  foreach(other ${folders_included})
    if(DEFINED level_of_${other} AND level_of_${other} GREATER level_of_${folder})
      list(APPEND found "${object} includes from ${other}/, a higher layer")
    endif()
  endforeach()
  if(MODEL)
    foreach(header ${window_headers})
      if(deps MATCHES "/${header}")
        list(APPEND found "${object} reaches ${header}, a window header")
      endif()
    endforeach()
  endif()
endforeach()
if(found)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "Layering broken:\n  ${lines}")
endif()
