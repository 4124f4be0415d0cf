#!/usr/bin/env bash
# Sets up everything, builds, and runs the player's main job.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/world/packages.sh"
. "$here/world/world.sh"
. "$here/world/build.sh"
world_up "${VEXO_DISPLAY:-null}"
world_build
bash "$here/install/install.sh" --build "$VEXO_BUILD"
"$here/world/winerun" "$VEXO_BUILD/tools/machineinfo/machineinfo.exe" </dev/null
