#!/bin/sh
# Runs a GUI test binary on an X display of its own.
#
# scripts/test.sh starts several virtual displays and names them in
# ZP_TEST_DISPLAYS; each GUI test takes the first one no other test holds
# (a lock per display, held until the test and its children end), so that
# tests run side by side without seeing each other's windows. Run any other
# way (ctest under one xvfb-run), the tests take the one display in turn.
lock_of() {
  echo "${TMPDIR:-/tmp}/zone-painter-display$1.lock"
}
if [ -n "${ZP_TEST_DISPLAYS:-}" ]; then
  while :; do
    for id in $ZP_TEST_DISPLAYS; do
      exec 9>"$(lock_of ":$id")"
      if flock -n 9; then
        DISPLAY=":$id"
        export DISPLAY
        exec "$@"
      fi
    done
    sleep 0.05
  done
fi
exec flock "$(lock_of "${DISPLAY:-none}")" "$@"
