#!/bin/sh
# Runs a GUI test binary on an X display of its own.
#
# scripts/test.sh starts one virtual display per core and gives ctest a
# resource file naming them: ctest starts a GUI entry only when a display is
# free and names it in CTEST_RESOURCE_GROUP_0_DISPLAY ("id:99,slots:1"), so
# that entries run side by side without seeing each other's windows and
# none waits for a display once started. Run any other way (ctest under one
# xvfb-run), the entries take the one display in turn.
if [ -n "${CTEST_RESOURCE_GROUP_0_DISPLAY:-}" ]; then
  id=${CTEST_RESOURCE_GROUP_0_DISPLAY#id:}
  DISPLAY=":${id%%,*}"
  export DISPLAY
  exec "$@"
fi
exec flock "${TMPDIR:-/tmp}/zone-painter-display${DISPLAY:-none}.lock" "$@"
