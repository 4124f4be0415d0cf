#!/usr/bin/env bash
# Benchmarks: sets up the same world as tools/play.sh (a generated clip, the
# seed server, the installation with the stand-in engines), then measures
# each figure side by side with its baseline in this one run and prints a
# table. Nothing is asserted: the figures are printed for a person to read.
# What each figure means: bench/README.md.
#   bash bench/run.sh [runs]     runs: of the page-to-playing figure (default 5)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)
tools=$repo/tools
runs=${1:-5}
bash "$tools/world/packages.sh"
. "$tools/world/world.sh"
. "$tools/world/build.sh"
world_up "${VEXO_DISPLAY:-null}"
world_build >/dev/null

work=$VEXO_BUILD/bench-run
rm -rf "$work" && mkdir -p "$work"
winpath() { printf 'Z:%s' "$1" | tr '/' '\\'; }
winrun() { "$tools/world/winerun" "$@" </dev/null; }
clip=$work/clip.avi
winrun "$VEXO_BUILD/tools/avigen/avigen.exe" --out "$(winpath "$clip")" --seconds 8 --size 640x360 >/dev/null

# The seed server and the installation, as the main job has them.
python3 "$tools/seed/seed_server.py" --port 0 --port-file "$work/seed.port" \
    --file "$clip" --log-file "$work/seed.log" &
seed=$!
trap 'kill $seed 2>/dev/null || true; world_down' EXIT
for _ in $(seq 100); do [ -s "$work/seed.port" ] && break; sleep 0.1; done
port=$(cat "$work/seed.port")
bash "$tools/install/install.sh" --build "$VEXO_BUILD" --seed "http://127.0.0.1:$port" >/dev/null
install_folder='C:\Program Files\VexoPlayer'

plugin=$(winpath "$VEXO_BUILD/hosts/plugin/npVexoInsert.dll")
probe=$(winpath "$VEXO_BUILD/tests/pagehost/npprobe.dll")
clip_win=$(winpath "$clip")

# page <file> <script lines>: the player's element with the clip's Windows
# path as its link, and a page-host script.
page() {
    local file=$1
    shift
    {
        printf '%s\n' '<!DOCTYPE html><html><body>'
        printf '<embed type="application/vexo-plugin" id="player" width="640" height="360" url="%s" Autoplay="1">\n' \
            "$clip_win"
        printf '%s\n' '<script type="text/x-pagehost">'
        printf '%s\n' "$@"
        printf '%s\n' '</script></body></html>'
    } > "$file"
}
host() {  # host <plug-in> <page> <output>
    winrun "$VEXO_BUILD/tools/pagehost/pagehost.exe" "$(winpath "$2")" --plugin "$1" \
        --page-url "http://127.0.0.1:$port/bench.html" --timestamps > "$3" || true
}
stamp() {  # stamp <output> <line>: the milliseconds of the first line that is exactly this
    sed -n "s/^@\([0-9.]*\) $2\$/\1/p" "$1" | head -n 1
}
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "" && b != "" && b > 0) printf "%.2f", a / b; else print "-" }'; }
mb() { awk -v b="$1" 'BEGIN { printf "%.1f MB", b / 1048576 }'; }

# 1. Page to playing, and its baseline, alternating so both see the same noise.
page "$work/playing.html" 'wait-event statechanged 3 60000'
: > "$work/page.ms"
: > "$work/media.ms"
for i in $(seq "$runs"); do
    winrun "$VEXO_BUILD/bench/media_open.exe" "$install_folder" "$clip_win" > "$work/media-$i.txt" || true
    sed -n 's/^open-to-playing //p' "$work/media-$i.txt" | tr -d '\r' >> "$work/media.ms"
    host "$plugin" "$work/playing.html" "$work/page-$i.txt"
    # NPP_New's line is printed just before NPP_SetWindow is called.
    window=$(stamp "$work/page-$i.txt" 'NPP_New 0')
    playing=$(stamp "$work/page-$i.txt" 'statechanged 3')
    [ -n "$window" ] && [ -n "$playing" ] && awk -v a="$window" -v b="$playing" 'BEGIN { printf "%.3f\n", b - a }' >> "$work/page.ms"
done
page_ms=$(median < "$work/page.ms")
media_ms=$(median < "$work/media.ms")

# 2. CPU over 10 s: the player paused, against the page host alone (the probe plug-in).
page "$work/paused.html" 'wait-event statechanged 3 60000' 'call pause' 'wait-event statechanged 2 10000' \
    'wait 1000' 'cpu 10000'
page "$work/idle.html" 'wait 1000' 'cpu 10000'
host "$plugin" "$work/paused.html" "$work/paused.txt"
host "$probe" "$work/idle.html" "$work/idle.txt"
cpu_of() { sed -n 's/^@[0-9.]* cpu 10000: .*, \([0-9.]*\)% of one core$/\1/p' "$1" | head -n 1; }
cpu_paused=$(cpu_of "$work/paused.txt")
cpu_idle=$(cpu_of "$work/idle.txt")

# 3. Memory: the page host with one player that plays, against the same page without a player.
page "$work/memory.html" 'wait-event statechanged 3 60000' 'wait 2000' 'memory'
page "$work/nomemory.html" 'wait 2000' 'memory'
host "$plugin" "$work/memory.html" "$work/memory.txt"
host "$probe" "$work/nomemory.html" "$work/nomemory.txt"
# Private bytes; Wine leaves PrivateUsage at 0 and reports the commit charge (the same figure on Windows).
private_of() {
    sed -n 's/^@[0-9.]* memory: private \([0-9]*\) bytes, commit \([0-9]*\) bytes, .*/\1 \2/p' "$1" | head -n 1 |
        awk '{ print ($1 > 0 ? $1 : $2) }'
}
mem_player=$(private_of "$work/memory.txt")
mem_none=$(private_of "$work/nomemory.txt")

missing() { [ -n "$1" ] || printf 'not measured (%s)' "$2"; }
echo
echo "hardware: $(nproc) cores; $(wine --version)"
echo "page-to-playing samples (ms): plug-in $(tr '\n' ' ' < "$work/page.ms"); media engine $(tr '\n' ' ' < "$work/media.ms")"
echo
printf '%-34s | %-16s | %-16s | %-6s | %s\n' figure measured baseline ratio target
printf '%-34s-+-%-16s-+-%-16s-+-%-6s-+-%s\n' "$(printf '%.0s-' {1..34})" "$(printf '%.0s-' {1..16})" \
    "$(printf '%.0s-' {1..16})" "------" "--------------"
if [ -n "$page_ms" ] && [ -n "$media_ms" ]; then
    printf '%-34s | %-16s | %-16s | %-6s | %s\n' "page to playing (median of $runs)" "$page_ms ms" "$media_ms ms" \
        "$(ratio "$page_ms" "$media_ms")" "<= 1.5x"
else
    printf '%-34s | %s\n' "page to playing" "$(missing "$page_ms" "no playing event, see $work/page-*.txt")$(missing "$media_ms" "media engine never played, see $work/media-*.txt")"
fi
if [ -n "$cpu_paused" ]; then
    printf '%-34s | %-16s | %-16s | %-6s | %s\n' "CPU paused 10 s (% of one core)" "$cpu_paused %" \
        "${cpu_idle:-?} %" "$(ratio "$cpu_paused" "$cpu_idle")" "< 0.5 %"
else
    printf '%-34s | %s\n' "CPU paused 10 s" "$(missing "" "the player did not pause, see $work/paused.txt")"
fi
if [ -n "$mem_player" ] && [ -n "$mem_none" ]; then
    printf '%-34s | %-16s | %-16s | %-6s | %s\n' "private bytes, one player" "$(mb "$mem_player")" \
        "$(mb "$mem_none")" "$(ratio "$mem_player" "$mem_none")" "<= 15 MB more"
    printf '%-34s | %-16s | %-16s | %-6s | %s\n' "  added by the player" "$(mb $((mem_player - mem_none)))" "" "" \
        "<= 15 MB"
else
    printf '%-34s | %s\n' "private bytes" "$(missing "" "no memory line, see $work/memory.txt")"
fi
printf '%-34s | %s\n' "private bytes, 2 and 10 players" "not measured (the page host shows one element a page)"
echo
echo "outputs: $work"
