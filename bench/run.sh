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
# A longer clip of the same kind for the 10 s of playing.
long_clip=$work/long.avi
winrun "$VEXO_BUILD/tools/avigen/avigen.exe" --out "$(winpath "$long_clip")" --seconds 16 --size 640x360 >/dev/null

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
long_clip_win=$(winpath "$long_clip")

# page <file> <script lines>: the player's element with the clip's Windows
# path as its link, and a page-host script. PLAYERS=n gives the page n
# elements player1..playern (default one element "player"); CLIP a clip
# other than the 8 s one.
page() {
    local file=$1 n=${PLAYERS:-0} link=${CLIP:-$clip_win} i
    shift
    {
        printf '%s\n' '<!DOCTYPE html><html><body>'
        if [ "$n" -eq 0 ]; then
            printf '<embed type="application/vexo-plugin" id="player" width="640" height="360" url="%s" Autoplay="1">\n' \
                "$link"
        else
            for i in $(seq "$n"); do
                printf '<embed type="application/vexo-plugin" id="player%s" width="640" height="360" url="%s" Autoplay="1">\n' \
                    "$i" "$link"
            done
        fi
        printf '%s\n' '<script type="text/x-pagehost">'
        printf '%s\n' "$@"
        printf '%s\n' '</script></body></html>'
    } > "$file"
}
host() {  # host <plug-in> <page> <output> [page-host options...]
    local plugin=$1 file=$2 out=$3
    shift 3
    winrun "$VEXO_BUILD/tools/pagehost/pagehost.exe" "$(winpath "$file")" --plugin "$plugin" \
        --page-url "http://127.0.0.1:$port/bench.html" --timestamps "$@" > "$out" || true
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

# 4. Memory with 1, 2 and 10 players on one page (each waited for until it
#    plays), against the same page host with no player.
for n in 1 2 10; do
    lines=()
    for i in $(seq "$n"); do lines+=("use player$i" 'wait-event statechanged 3 120000'); done
    PLAYERS=$n page "$work/players-$n.html" "${lines[@]}" 'wait 2000' 'memory'
    host "$plugin" "$work/players-$n.html" "$work/players-$n.txt"
done
mem_1=$(private_of "$work/players-1.txt")
mem_2=$(private_of "$work/players-2.txt")
mem_10=$(private_of "$work/players-10.txt")

# 5. Currentpos put -> the media engine's SetPosition, 20 times: the page
#    host reads the performance counter (`clock`) right before each put; the
#    engine's call log stamps the moment SetPosition arrives on the same
#    counter. Baseline: the same put of a property of the probe plug-in,
#    from that clock reading to the next one right after the put returned.
seek_lines=('wait-event statechanged 3 60000' 'wait 1000')
put_lines=('wait 500')
for i in $(seq 20); do
    seek_lines+=('clock' "set currentpos $(( i % 2 ? 5 : 2 ))" 'wait 700')
    put_lines+=('clock' "set count $i" 'clock')
done
page "$work/seek.html" "${seek_lines[@]}"
page "$work/put.html" "${put_lines[@]}"
media_log=$work/media_log.jsonl
rm -f "$media_log"
VEXO_MEDIA_LOG=$(winpath "$media_log") host "$plugin" "$work/seek.html" "$work/seek.txt"
host "$probe" "$work/put.html" "$work/put.txt"
# seek_ms <host output> <media log>: each clock reading paired with the first SetPosition after it.
seek_ms() {
    python3 - "$1" "$2" <<'PY'
import json, re, sys
clocks = [float(m.group(1)) for m in (re.search(r" clock ([0-9.]+)$", l.strip()) for l in open(sys.argv[1])) if m]
calls = []
try:
    for line in open(sys.argv[2]):
        entry = json.loads(line)
        if entry.get("call") == "SetPosition" and "counter_us" in entry:
            calls.append(entry["counter_us"] / 1000.0)
except OSError:
    pass
calls.sort()
for i, start in enumerate(clocks):
    end = clocks[i + 1] if i + 1 < len(clocks) else float("inf")
    after = [c for c in calls if start <= c < end]
    if after:
        print("%.3f" % (after[0] - start))
PY
}
put_ms() {  # the time between the two clock readings around each put
    sed -n 's/^@[0-9.]* clock \([0-9.]*\)$/\1/p' "$1" | awk 'NR % 2 == 1 { a = $1 } NR % 2 == 0 { printf "%.3f\n", $1 - a }'
}
seek_ms "$work/seek.txt" "$media_log" > "$work/seek.ms"
put_ms "$work/put.txt" > "$work/put.ms"
seek_median=$(median < "$work/seek.ms")
put_median=$(median < "$work/put.ms")
seek_count=$(wc -l < "$work/seek.ms" | tr -d ' ')

# 6. The longest stall of the page's thread in each phase, with the stall
#    probe, against the page host with the probe plug-in running through the
#    same phases (its own floor).
page "$work/stalls.html" 'wait-event statechanged 3 60000' 'stalls' 'wait 3000' 'stalls' \
    'set currentpos 4' 'wait 1500' 'stalls' 'call pause' 'wait-event statechanged 2 10000' 'wait 500' 'stalls' \
    'call stop' 'wait 1000' 'stalls' 'destroy' 'wait 100' 'stalls'
page "$work/nostalls.html" 'wait 1000' 'stalls' 'wait 3000' 'stalls' 'set count 4' 'wait 1500' 'stalls' \
    'call add 1 2' 'wait 500' 'stalls' 'call add 3 4' 'wait 1000' 'stalls' 'destroy' 'wait 100' 'stalls'
host "$plugin" "$work/stalls.html" "$work/stalls.txt" --stall-probe
host "$probe" "$work/nostalls.html" "$work/nostalls.txt" --stall-probe
stalls_of() { sed -n 's/^@[0-9.]* stalls: longest \([0-9.]*\) ms at .*/\1/p' "$1"; }
mapfile -t stall_player < <(stalls_of "$work/stalls.txt")
mapfile -t stall_none < <(stalls_of "$work/nostalls.txt")
phases=(start-up play seek pause stop teardown)

# 7. CPU while playing, 10 s: the page, against media_open playing the same
#    clip in a window of its own without the plug-in. The window is the size
#    of the player's video area (the 640x360 element less its 40-pixel
#    control bar): the engine scales each frame to its window, and scaling
#    is most of what it costs.
CLIP=$long_clip_win page "$work/playcpu.html" 'wait-event statechanged 3 60000' 'wait 500' 'cpu 10000'
host "$plugin" "$work/playcpu.html" "$work/playcpu.txt"
winrun "$VEXO_BUILD/bench/media_open.exe" "$install_folder" "$long_clip_win" 10500 640x320 > "$work/media-cpu.txt" || true
cpu_play=$(cpu_of "$work/playcpu.txt")
cpu_media=$(sed -n 's/^cpu 10500: .*, \([0-9.]*\)% of one core.*$/\1/p' "$work/media-cpu.txt" | tr -d '\r' | head -n 1)

# 8. A full repaint of the 1280x720 play window, control bar shown, against
#    one GDI+ DrawImage of a 1280x720 picture into the same window.
page "$work/repaint.html" 'wait-event statechanged 3 60000' 'resize 1280 720' 'wait 1000' 'repaint 50'
host "$plugin" "$work/repaint.html" "$work/repaint.txt"
repaint_window=$(sed -n 's/^@[0-9.]* repaint 50: window \([0-9.]*\) ms, picture .*/\1/p' "$work/repaint.txt" | head -n 1)
repaint_picture=$(sed -n 's/^@[0-9.]* repaint 50: window [0-9.]* ms, picture \([0-9.]*\) ms.*/\1/p' "$work/repaint.txt" | head -n 1)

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
for n in 1 2 10; do
    eval "m=\${mem_$n}"
    if [ -n "$m" ] && [ -n "$mem_none" ]; then
        printf '%-34s | %-16s | %-16s | %-6s | %s\n' "private bytes, $n player(s)" "$(mb "$m")" \
            "$(mb "$mem_none")" "$(ratio "$m" "$mem_none")" ""
        printf '%-34s | %-16s | %-16s | %-6s | %s\n' "  added per player" "$(mb $(((m - mem_none) / n)))" "" "" \
            "<= 15 MB"
        # The first player also brings what a process loads once (the
        # engines' libraries, GDI+, the XML and imaging components).
        if [ "$n" -gt 1 ] && [ -n "${mem_1:-}" ]; then
            printf '%-34s | %-16s | %-16s | %-6s | %s\n' "  each player after the first" \
                "$(mb $(((m - mem_1) / (n - 1))))" "" "" "<= 15 MB"
        fi
    else
        printf '%-34s | %s\n' "private bytes, $n player(s)" "$(missing "" "see $work/players-$n.txt")"
    fi
done
if [ -n "$seek_median" ] && [ -n "$put_median" ]; then
    printf '%-34s | %-16s | %-16s | %-6s | %s\n' "currentpos to SetPosition ($seek_count)" "$seek_median ms" \
        "$put_median ms" "$(ratio "$seek_median" "$put_median")" "<= 50 ms"
else
    printf '%-34s | %s\n' "currentpos to SetPosition" "$(missing "" "see $work/seek.txt and $media_log")"
fi
for i in "${!phases[@]}"; do
    if [ -n "${stall_player[$i]:-}" ]; then
        printf '%-34s | %-16s | %-16s | %-6s | %s\n' "longest stall, ${phases[$i]}" "${stall_player[$i]} ms" \
            "${stall_none[$i]:-?} ms" "$(ratio "${stall_player[$i]}" "${stall_none[$i]:-}")" "< 100 ms"
    else
        printf '%-34s | %s\n' "longest stall, ${phases[$i]}" "$(missing "" "see $work/stalls.txt")"
    fi
done
if [ -n "$cpu_play" ] && [ -n "$cpu_media" ]; then
    printf '%-34s | %-16s | %-16s | %-6s | %s\n' "CPU playing 10 s (% of one core)" "$cpu_play %" "$cpu_media %" \
        "$(ratio "$cpu_play" "$cpu_media")" "<= 1.2x"
    printf '%-34s | %-16s | %-16s | %-6s | %s\n' "  beyond the media engine" \
        "$(awk -v a="$cpu_play" -v b="$cpu_media" 'BEGIN { printf "%.1f %%", a - b }')" "" "" ""
else
    printf '%-34s | %s\n' "CPU playing 10 s" "$(missing "" "see $work/playcpu.txt and $work/media-cpu.txt")"
fi
if [ -n "$repaint_window" ] && [ -n "$repaint_picture" ]; then
    printf '%-34s | %-16s | %-16s | %-6s | %s\n' "repaint 1280x720 (median of 50)" "$repaint_window ms" \
        "$repaint_picture ms" "$(ratio "$repaint_window" "$repaint_picture")" "<= 3x"
else
    printf '%-34s | %s\n' "repaint 1280x720" "$(missing "" "see $work/repaint.txt")"
fi
echo
echo "outputs: $work"
