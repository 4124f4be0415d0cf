#!/usr/bin/env bash
# Tests of tools/install/install.sh: one case per run, each into a fresh
# install folder and data folder under /tmp; the registry keys the tool
# writes are saved first and put back afterwards.
#   install_test.sh <build folder> layout|repeat|without|uninstall
set -u
build=$(cd "$1" && pwd)
case_name=$2
repo=$(cd "$(dirname "$0")/../.." && pwd)
install=$repo/tools/install/install.sh
winerun=$repo/tools/world/winerun
export VEXO_BUILD=$build

keys=('HKLM\SOFTWARE\VEXO\VexoPlayer' 'HKLM\Software\VexoPlayer' 'HKCU\Software\Vantrel')
tmp=$(mktemp -d /tmp/vexo-install-test.XXXXXX)
failures=0

wine_run() { "$winerun" "$@" </dev/null 2>/dev/null; }
windows_path() { wine_run winepath -w "$1" | tr -d '\r'; }
reg_value() {
    wine_run reg query "$1" /v "$2" | tr -d '\r' | sed -n "s/^ *$2 \{1,\}REG_SZ \{1,\}//p"
}
key_exists() { wine_run reg query "$1" >/dev/null; }
key_absent() { ! key_exists "$1"; }

save_registry() {
    local i
    for i in "${!keys[@]}"; do
        if key_exists "${keys[$i]}"; then
            wine_run reg export "${keys[$i]}" "$(windows_path "$tmp")\\saved$i.reg" /y >/dev/null
        fi
    done
}
restore_registry() {
    local i
    for i in "${!keys[@]}"; do
        wine_run reg delete "${keys[$i]}" /f >/dev/null
        if [ -f "$tmp/saved$i.reg" ]; then
            wine_run reg import "$(windows_path "$tmp")\\saved$i.reg" >/dev/null
        fi
    done
}
finish() {
    restore_registry
    rm -rf -- "$tmp"
}
trap finish EXIT
save_registry

check() {
    local what=$1; shift
    if "$@"; then printf 'ok - %s\n' "$what"
    else printf 'not ok - %s\n' "$what"; failures=$((failures + 1)); fi
}
same_file() { [ -f "$2" ] && cmp -s "$1" "$2"; }
has_line() { grep -qxF -- "$2" "$1"; }

# A fresh pair of folders: the install folder has a space, as on users' machines.
root_unix=$tmp/Program\ Files/VexoPlayer
profile_unix=$tmp/ProgramData
data_unix=$profile_unix/VexoPlayer
mkdir -p "$profile_unix"
root=$(windows_path "$root_unix")
profile=$(windows_path "$profile_unix")
data="$profile\\VexoPlayer\\"
report=$tmp/report.txt

run_install() {
    bash "$install" --build "$build" --root "$root" --allusersprofile "$profile" "$@" >"$report" 2>&1
}

# What this build must have for the cases to mean anything.
own_modules=(tests/install/ini_probe.exe standins/statistic/VexoStatistic.dll standins/desktop_player/VexoPlayer.exe
             standins/desktop_player/Vantrel.exe resources/zh_CN.dll)
for module in "${own_modules[@]}"; do
    [ -f "$build/$module" ] || { echo "not built: $module (build target install_test_inputs)"; exit 1; }
done

python_check() { python3 - "$@"; }

config_is() {  # config_is <Element> <attribute> <value>
    python_check "$data_unix/VexoPlayer.xml" "$1" "$2" "$3" <<'EOF'
import sys, xml.etree.ElementTree as ET
path, element, attribute, value = sys.argv[1:]
root = ET.parse(path).getroot()
node = root.find(element)
sys.exit(0 if root.tag == "VexoPlayer" and node is not None and node.get(attribute) == value else 1)
EOF
}

ini_is() {  # ini_is <expected text of VexoNet.ini>
    python_check "$root_unix/VexoNet.ini" "$1" <<'EOF'
import sys
raw = open(sys.argv[1], "rb").read()
ok = raw.startswith(b"\xff\xfe") and raw[2:].decode("utf-16-le") == sys.argv[2].replace("\n", "\r\n")
sys.exit(0 if ok else 1)
EOF
}

# What the network engine reads: ini_read <section> [key].
ini_read() {
    wine_run "$build/tests/install/ini_probe.exe" "$root\VexoNet.ini" "$@" | tr -d '\r'
}

case_layout() {
    run_install --seed http://127.0.0.1:8101/seed --seed 'http://127.0.0.1:8102/s?a=1&b=2' \
        --insertpath "$root\\" --set Other.beStatisticUser=2 --ini net.connections=8 \
        --ini ads.buffer=http://127.0.0.1:8200/buffer.html --ini net.per_seed=3
    check "install succeeds" [ $? -eq 0 ]
    check "own stand-ins are copied from the build" same_file \
        "$build/standins/statistic/VexoStatistic.dll" "$root_unix/VexoStatistic.dll"
    check "the desktop player is copied" same_file \
        "$build/standins/desktop_player/VexoPlayer.exe" "$root_unix/VexoPlayer.exe"
    check "Vantrel.exe is the current build, not the old-version one" same_file \
        "$build/standins/desktop_player/Vantrel.exe" "$root_unix/Vantrel.exe"
    check "language module" same_file "$build/resources/zh_CN.dll" "$root_unix/Language/zh_CN.dll"
    local name
    for name in VexoPlayMedia.dll VexoNet.dll VexoTerminal.exe VexoStatistic.dll NetUtil.dll \
                VexoImageInfo.dll VexoPlayer.exe Vantrel.exe; do
        if [ -f "$root_unix/$name" ]; then
            check "$name on disk is reported installed" has_line "$report" "installed $name"
        else
            check "$name absent is reported missing" has_line "$report" "missing $name (not built)"
        fi
    done
    check "skin folder" [ -d "$root_unix/Skins/Common" ]
    if [ -f "$repo/resources/skin/skin_insert.xml" ]; then
        check "skin file" same_file "$repo/resources/skin/skin_insert.xml" \
            "$root_unix/Skins/Common/skin_insert.xml"
    fi
    check "Playlist folder in the data folder" [ -d "$data_unix/Playlist" ]
    check "configuration version" python_check "$data_unix/VexoPlayer.xml" <<'EOF'
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
sys.exit(0 if root.tag == "VexoPlayer" and root.get("Version") == "5.9.133.0" else 1)
EOF
    check "Insert DoSame" config_is Insert DoSame 1
    check "Insert Skip" config_is Insert Skip 1
    check "Player Clickpause" config_is Player Clickpause 0
    check "PlaySate is present" config_is PlaySate volume 100
    check "Other vtagon" config_is Other vtagon 1
    check "--set overrides a default" config_is Other beStatisticUser 2
    check "network engine seeds and download folder" ini_is "[seeds]
seed1=http://127.0.0.1:8101/seed
seed2=http://127.0.0.1:8102/s?a=1&b=2
[downloads]
path=${data}Downloads
[net]
connections=8
per_seed=3
[ads]
buffer=http://127.0.0.1:8200/buffer.html
"
    check "the engine's reader sees the seeds" [ "$(ini_read seeds)" = "seed1=http://127.0.0.1:8101/seed
seed2=http://127.0.0.1:8102/s?a=1&b=2" ]
    check "the engine's reader sees the download folder" \
        [ "$(ini_read downloads path)" = "${data}Downloads" ]
    check "the engine's reader sees other settings" [ "$(ini_read net per_seed)" = 3 ]
    check "download folder exists" [ -d "$data_unix/Downloads" ]
    check "registry Install" [ "$(reg_value 'HKLM\SOFTWARE\VEXO\VexoPlayer' Install)" = "$root" ]
    check "registry Insertpath without its trailing backslash" \
        [ "$(reg_value 'HKLM\SOFTWARE\VEXO\VexoPlayer' Insertpath)" = "$root" ]
    check "registry DefaultLan" [ "$(reg_value 'HKLM\Software\VexoPlayer\Option' DefaultLan)" = 2052 ]
    check "registry Vantrel path" [ "$(reg_value 'HKCU\Software\Vantrel' path)" = "$root" ]
}

case_repeat() {
    run_install --seed http://127.0.0.1:8101/a --seed http://127.0.0.1:8102/b \
        --insertpath 'C:\Elsewhere' --set Player.Clickpause=1 --lang 1033
    local first=$tmp/first.txt
    cp "$report" "$first"
    run_install --seed http://127.0.0.1:8103/c
    check "second run succeeds" [ $? -eq 0 ]
    check "same components reported" cmp -s "$report" "$first"
    check "seeds are replaced, not added" ini_is "[seeds]
seed1=http://127.0.0.1:8103/c
[downloads]
path=${data}Downloads
"
    check "configuration back to the defaults" config_is Player Clickpause 0
    check "Insertpath removed when not asked for" \
        [ -z "$(reg_value 'HKLM\SOFTWARE\VEXO\VexoPlayer' Insertpath)" ]
    check "DefaultLan back to 2052" [ "$(reg_value 'HKLM\Software\VexoPlayer\Option' DefaultLan)" = 2052 ]
    check "components still there" [ -f "$root_unix/VexoPlayer.exe" ]

    # Wine maps non-ASCII Unix file names lossily when the host lacks the
    # zh_CN locale, so Chinese text is tried in a value, not in a folder name.
    run_install --downloads "$(windows_path "$tmp")\\Down loads" --ini ads.text=http://127.0.0.1/文字广告.txt
    check "another download folder reaches the engine" \
        [ "$(ini_read downloads path)" = "$(windows_path "$tmp")\\Down loads" ]
    check "and is created" [ -d "$tmp/Down loads" ]
    check "Chinese text reaches the engine" [ "$(ini_read ads text)" = "http://127.0.0.1/文字广告.txt" ]
    check "language still there" [ -f "$root_unix/Language/zh_CN.dll" ]
}

case_without() {
    run_install
    run_install --without VexoStatistic.dll --without-skin --without-config --without-language
    check "damaged install succeeds" [ $? -eq 0 ]
    check "left-out component removed" [ ! -e "$root_unix/VexoStatistic.dll" ]
    check "left-out component reported" has_line "$report" "left out VexoStatistic.dll"
    check "other components stay" [ -f "$root_unix/VexoPlayer.exe" ]
    check "no skin folder" [ ! -e "$root_unix/Skins" ]
    check "no language folder" [ ! -e "$root_unix/Language" ]
    check "no configuration file" [ ! -e "$data_unix/VexoPlayer.xml" ]
    check "data folder stays" [ -d "$data_unix/Playlist" ]
    check "registry still written" [ "$(reg_value 'HKLM\SOFTWARE\VEXO\VexoPlayer' Install)" = "$root" ]

    run_install --without-registry --without VexoNet.ini
    check "no install key" key_absent 'HKLM\SOFTWARE\VEXO\VexoPlayer'
    check "no option key" key_absent 'HKLM\Software\VexoPlayer\Option'
    check "no Vantrel key" key_absent 'HKCU\Software\Vantrel'
    check "no network engine configuration" [ ! -e "$root_unix/VexoNet.ini" ]
    check "component back after a full run" [ -f "$root_unix/VexoStatistic.dll" ]

    run_install --without Bogus.dll
    check "unknown component is a usage error" [ $? -eq 2 ]
}

case_uninstall() {
    run_install
    bash "$install" --build "$build" --root "$root" --allusersprofile "$profile" --uninstall >"$report"
    check "uninstall succeeds" [ $? -eq 0 ]
    check "install folder removed" [ ! -e "$root_unix" ]
    check "install key removed" key_absent 'HKLM\SOFTWARE\VEXO\VexoPlayer'
    check "option key removed" key_absent 'HKLM\Software\VexoPlayer'
    check "Vantrel key removed" key_absent 'HKCU\Software\Vantrel'
    check "data folder kept" [ -f "$data_unix/VexoPlayer.xml" ]

    run_install
    bash "$install" --build "$build" --root "$root" --allusersprofile "$profile" --uninstall --purge >"$report"
    check "purge removes the data folder" [ ! -e "$data_unix" ]

    local foreign=$tmp/Foreign
    mkdir -p "$foreign" && echo keep >"$foreign/file.txt"
    bash "$install" --build "$build" --root "$(windows_path "$foreign")" --uninstall >"$report" 2>&1
    check "a folder the tool did not make is refused" [ $? -eq 1 ]
    check "and left alone" [ -f "$foreign/file.txt" ]
}

case "$case_name" in
    layout|repeat|without|uninstall) "case_$case_name" ;;
    *) echo "unknown case $case_name"; exit 2 ;;
esac
if [ $failures -ne 0 ]; then
    echo "--- install.sh output of the last run:"
    cat "$report"
fi
[ $failures -eq 0 ]
