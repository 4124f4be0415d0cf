#!/usr/bin/env bash
# Sets up everything, builds, and runs the player's main job: a page that
# plays a product link. A generated clip is served by a seed server on this
# machine, the desktop player's installation is laid out with the stand-in
# engines; the page host opens the examples/ pages with the plug-in, and
# the control host opens examples/object.html with the ActiveX control
# (registered with regsvr32 for the run), printing the pages' events and
# saving screenshots of the playing player.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
bash "$here/world/packages.sh"
. "$here/world/world.sh"
. "$here/world/build.sh"
world_up "${VEXO_DISPLAY:-null}"
world_build

demo=$VEXO_BUILD/demo
rm -rf "$demo" && mkdir -p "$demo"
winpath() { printf 'Z:%s' "$1" | tr '/' '\\'; }
"$here/world/winerun" "$VEXO_BUILD/tools/avigen/avigen.exe" --out "$(winpath "$demo/clip.avi")" \
    --seconds 8 --size 640x360 </dev/null >/dev/null

# The seed server serves the clip by its task hash; it ends with this script.
python3 "$here/seed/seed_server.py" --port 0 --port-file "$demo/seed.port" \
    --file "$demo/clip.avi" --log-file "$demo/seed.log" &
seed=$!
trap 'kill $seed 2>/dev/null || true; world_down' EXIT
for _ in $(seq 100); do [ -s "$demo/seed.port" ] && break; sleep 0.1; done
port=$(cat "$demo/seed.port")
hash=$(python3 "$here/seed/seed_server.py" --hash-of "$demo/clip.avi")
size=$(stat -c %s "$demo/clip.avi")
link="vexo://$size|$hash|clip.avi|"

bash "$here/install/install.sh" --build "$VEXO_BUILD" --seed "http://127.0.0.1:$port"
"$here/world/winerun" "$VEXO_BUILD/tools/machineinfo/machineinfo.exe" </dev/null

shot=$demo/playing.png
for page in play script_calls; do
    sed -e "s#VEXO_LINK#$link#" -e "s#VEXO_SHOT#$(winpath "$shot" | sed 's#\\#\\\\\\\\#g')#" \
        "$repo/examples/$page.html" > "$demo/$page.html"
    echo "== examples/$page.html playing $link"
    "$here/world/winerun" "$VEXO_BUILD/tools/pagehost/pagehost.exe" "$(winpath "$demo/$page.html")" \
        --plugin "$(winpath "$VEXO_BUILD/hosts/plugin/npVexoInsert.dll")" \
        --page-url "http://127.0.0.1:$port/$page.html" </dev/null
done

# The same link in the ActiveX control, as a container creates it by ProgID.
dll=$(winpath "$VEXO_BUILD/hosts/plugin/npVexoInsert.dll")
control_shot=$demo/control_playing.png
sed -e "s#VEXO_LINK#$link#" -e "s#VEXO_SHOT#$(winpath "$control_shot" | sed 's#\\#\\\\\\\\#g')#" \
    "$repo/examples/object.html" > "$demo/object.html"
echo "== examples/object.html playing $link"
"$here/world/winerun" regsvr32 /s "$dll" </dev/null
status=0
"$here/world/winerun" "$VEXO_BUILD/tools/controlhost/controlhost.exe" "$(winpath "$demo/object.html")" \
    --page-url "http://127.0.0.1:$port/object.html" </dev/null || status=$?
"$here/world/winerun" regsvr32 /u /s "$dll" </dev/null
echo "screenshots: $shot $control_shot"
exit $status
