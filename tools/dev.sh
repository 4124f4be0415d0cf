#!/usr/bin/env bash
# Developer loop: build only the named target and run the tests that match.
#   bash tools/dev.sh <target> [ctest arguments...]
#   e.g. bash tools/dev.sh xml_tests -R Xml
# Set VEXO_BUILD to keep a build folder (and Wine prefix) of your own.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { sed -n '2,5p' "$0"; exit 2; }
target=$1; shift
bash "$here/world/packages.sh"
. "$here/world/world.sh"
. "$here/world/build.sh"
world_up "${VEXO_DISPLAY:-null}"
world_build "$target"
cd "$VEXO_BUILD"
LC_ALL=C ctest --output-on-failure --timeout 300 "$@"
