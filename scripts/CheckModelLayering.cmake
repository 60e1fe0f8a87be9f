# Fails the build when a source of the model library reaches a window header.
# Reads the dependency files the compiler wrote for the model's objects.
# Usage: cmake -DOBJECT_DIR=<model object folder> -P CheckModelLayering.cmake
file(GLOB_RECURSE depfiles "${OBJECT_DIR}/*.o.d")
if(NOT depfiles)
  message(FATAL_ERROR "No dependency files under ${OBJECT_DIR}: cannot check the model's headers")
endif()
# Headers that declare windows, controls, device contexts or the event loop.
set(window_headers
  "wx/window\\.h" "wx/toplevel\\.h" "wx/frame\\.h" "wx/dialog\\.h" "wx/control\\.h"
  "wx/event\\.h" "wx/dc\\.h" "wx/bitmap\\.h" "wx/app\\.h" "wx/gtk/window\\.h")
set(found "")
foreach(depfile ${depfiles})
  file(READ "${depfile}" deps)
  foreach(header ${window_headers})
    if(deps MATCHES "/${header}")
      get_filename_component(object "${depfile}" NAME_WLE)
      list(APPEND found "${object} reaches ${header}")
    endif()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " lines)
  message(FATAL_ERROR "The model library must not include window headers:\n  ${lines}")
endif()
