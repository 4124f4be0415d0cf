#!/usr/bin/env bash
# The standard pictures of the default skin, at 640x360 and 1280x720:
# normal (nothing open), hover over the control bar, the buffering note, and
# the full-screen tool bar.
#   bash tools/skinshot/shots.sh [OUTPUT_FOLDER]     (default: $VEXO_BUILD/shots)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/world/packages.sh"
. "$here/world/world.sh"
. "$here/world/build.sh"
world_up "${VEXO_DISPLAY:-null}"
world_build skinshot >/dev/null
out=${1:-$VEXO_BUILD/shots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
shot() { "$here/world/winerun" "$VEXO_BUILD/tools/skinshot/skinshot.exe" "$@" </dev/null; }

# 120 pieces: the first 60 on disk, a gap, then scattered pieces.
map=$(printf '1%.0s' $(seq 60))$(printf '0%.0s' $(seq 20))$(printf '1100%.0s' $(seq 10))

for size in 640x360 1280x720; do
    shot --size "$size" --out "$out/normal_$size.png"
    shot --size "$size" --out "$out/hover_$size.png" \
        --hide play --show pause --state pause=3 --big mediaPos --pos mediaPos=0.4 --map "mediaPos=$map" \
        --text "timetxt_b=00:48:00 / 02:00:00" --text "redytxt=播放中 256 KB/S"
    shot --size "$size" --out "$out/buffering_$size.png" \
        --show noteBar --text "notetxt=正在缓冲：42 %" --pos mediaPos=0.4 --map "mediaPos=$map" \
        --text "timetxt_b=00:48:00 / 02:00:00"
    shot --size "$size" --out "$out/fullscreen_$size.png" --fullscreen \
        --pos mediaPos=0.4 --map "mediaPos=$map" \
        --text "timetxt_b=00:48:00 / 02:00:00"
done
ls "$out"/*.png
