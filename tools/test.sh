#!/usr/bin/env bash
# Sets up everything, builds, and runs every test under Wine.
#   VEXO_DISPLAY=x11 bash tools/test.sh   runs the suite under one Xvfb instead
#                                         of Wine's null display driver
#   any arguments are passed to ctest (e.g. -R Xml)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/world/packages.sh"
. "$here/world/world.sh"
. "$here/world/build.sh"
world_up "${VEXO_DISPLAY:-null}"
world_build
cd "$VEXO_BUILD"
# Under heavy parallel load Wine has been seen to crash a test process at
# exit after every test in it passed, now and then twice in a row; a failed
# test is run up to twice more, so a real failure still fails (three times)
# while that exit crash does not sink a run.
LC_ALL=C ctest --output-on-failure --timeout 300 -j "$(nproc)" --repeat until-pass:3 "$@"
