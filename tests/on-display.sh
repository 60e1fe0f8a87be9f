#!/bin/sh
# Runs a GUI test binary on an X display of its own.
#
# scripts/test.sh starts several virtual displays and hands ctest a resource
# file naming them; ctest then gives each GUI test one display, so that they
# run side by side without seeing each other's windows. Run any other way
# (ctest under one xvfb-run), the tests take the one display in turn.
if [ -n "${CTEST_RESOURCE_GROUP_0_DISPLAY:-}" ]; then
  id=${CTEST_RESOURCE_GROUP_0_DISPLAY#id:}
  DISPLAY=":${id%%,*}"
  export DISPLAY
  exec "$@"
fi
exec flock "${TMPDIR:-/tmp}/zone-painter-display${DISPLAY:-none}.lock" "$@"
