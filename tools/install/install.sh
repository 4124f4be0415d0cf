#!/usr/bin/env bash
# Lays out a desktop-player installation in the build's Wine prefix: the
# built stand-ins in the install folder, the skin and language folders, the
# registry keys, the data folder with its configuration, and the network
# engine's configuration. Running it again gives the same result.
# Options and layout: tools/install/README.md.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
winerun=$repo/tools/world/winerun

# The components a complete installation has, and those copied when built.
components=(VexoPlayMedia.dll VexoNet.dll VexoTerminal.exe VexoStatistic.dll NetUtil.dll
            VexoImageInfo.dll VexoPlayer.exe Vantrel.exe)
optional_components=(VxmPlus.dll dblite.dll)
configuration_files=(VexoNet.ini)

key_install='HKLM\SOFTWARE\VEXO\VexoPlayer'
key_option_root='HKLM\Software\VexoPlayer'
key_option='HKLM\Software\VexoPlayer\Option'
key_vantrel='HKCU\Software\Vantrel'
manifest_name=install-manifest.txt

# Attributes of a new VexoPlayer.xml, element by element, in file order.
config_defaults=(
    Insert.DoSame=1 Insert.Skip=1
    PlaySate.listwidth=200 PlaySate.volume=100 PlaySate.mute=0 PlaySate.loopmode=0
    PlaySate.closeterminal=0 PlaySate.minwhenexit=1 PlaySate.frontshow=2
    PlaySate.soundchannel=0 PlaySate.playtimeshow=0
    Player.Clickpause=0
    Other.beStatisticUser=0 Other.imagepoint=.jpg Other.vtagon=1
)
config_version=5.9.133.0

usage() {
    cat <<'EOF'
usage: tools/install/install.sh [options]
  --build DIR              build folder holding the stand-ins ($VEXO_BUILD, else build/)
  --root WINPATH           install folder (default C:\Program Files\VexoPlayer)
  --allusersprofile WINPATH  profile whose "VexoPlayer\" is the data folder
                           (default: the prefix's %ALLUSERSPROFILE%)
  --insertpath WINPATH     also write the "Insertpath" value
  --lang ID                "DefaultLan" (default 2052)
  --seed URL               a seed of the network engine; repeat for more
  --downloads WINPATH      the network engine's download folder (default <data>Downloads)
  --ini Section.key=VALUE  another setting of VexoNet.ini; repeat for more
  --set Element.attr=VALUE an attribute of VexoPlayer.xml; repeat for more
  --without NAME           leave out a component or VexoNet.ini (removed if present)
  --without-skin | --without-language | --without-registry | --without-config
  --strict                 exit 3 when a component is not in the build folder
  --uninstall [--purge]    remove the installation (and with --purge the data folder)
EOF
}

die() { printf 'install.sh: %s\n' "$*" >&2; exit "${2:-1}"; }
usage_error() { printf 'install.sh: %s\n' "$1" >&2; usage >&2; exit 2; }

build=${VEXO_BUILD:-$repo/build}
root='C:\Program Files\VexoPlayer'
profile=
insertpath=
lang=2052
seeds=()
downloads=
sets=()
ini_sets=()
without=()
want_skin=1 want_language=1 want_registry=1 want_config=1
strict=0 uninstall=0 purge=0

is_one_of() {
    local item=$1; shift
    local x
    for x in "$@"; do [ "$x" = "$item" ] && return 0; done
    return 1
}

while [ $# -gt 0 ]; do
    option=$1
    case $option in
        --build|--root|--allusersprofile|--insertpath|--lang|--seed|--downloads|--set|--ini|--without)
            [ $# -ge 2 ] || usage_error "$option needs a value"
            value=$2; shift 2
            case $option in
                --build) build=$value ;;
                --root) root=$value ;;
                --allusersprofile) profile=$value ;;
                --insertpath) insertpath=$value ;;
                --lang) lang=$value ;;
                --seed) seeds+=("$value") ;;
                --downloads) downloads=$value ;;
                --set)
                    [[ $value =~ ^[A-Za-z_][A-Za-z0-9_]*\.[A-Za-z_][A-Za-z0-9_]*= ]] ||
                        usage_error "--set wants Element.attribute=value, not $value"
                    sets+=("$value") ;;
                --ini)
                    [[ $value =~ ^[A-Za-z_][A-Za-z0-9_]*\.[A-Za-z_][A-Za-z0-9_]*= ]] ||
                        usage_error "--ini wants Section.key=value, not $value"
                    case ${value%%.*} in
                        seeds|downloads) usage_error "--ini: use --seed and --downloads" ;;
                    esac
                    ini_sets+=("$value") ;;
                --without)
                    is_one_of "$value" "${components[@]}" "${optional_components[@]}" \
                        "${configuration_files[@]}" || usage_error "--without: no component $value"
                    without+=("$value") ;;
            esac ;;
        --without-skin) want_skin=0; shift ;;
        --without-language) want_language=0; shift ;;
        --without-registry) want_registry=0; shift ;;
        --without-config) want_config=0; shift ;;
        --strict) strict=1; shift ;;
        --uninstall) uninstall=1; shift ;;
        --purge) purge=1; shift ;;
        -h|--help) usage; exit 0 ;;
        *) usage_error "unknown option $option" ;;
    esac
done
[[ $lang =~ ^[0-9]+$ ]] || usage_error "--lang wants a number"
[ $purge -eq 0 ] || [ $uninstall -eq 1 ] || usage_error "--purge goes with --uninstall"
[ -d "$build" ] || die "no build folder $build"
build=$(cd "$build" && pwd)
# winerun finds the prefix through VEXO_BUILD when WINEPREFIX is not set.
export VEXO_BUILD=$build

# Wine programs never read our input: a waiting read would hang the run.
wine_run() { "$winerun" "$@" </dev/null 2>/dev/null; }
unix_path() { wine_run winepath -u "$1" | tr -d '\r'; }
strip_slashes() {
    local p=$1
    while [ "${#p}" -gt 3 ] && [ "${p: -1}" = '\' ]; do p=${p%\\}; done
    printf '%s' "$p"
}

root=$(strip_slashes "$root")
if [ -z "$profile" ]; then
    profile=$(wine_run cmd /c 'echo %ALLUSERSPROFILE%' | tr -d '\r')
    [ -n "$profile" ] && [ "$profile" != '%ALLUSERSPROFILE%' ] || die "ALLUSERSPROFILE not found"
fi
profile=$(strip_slashes "$profile")
data="$profile\\VexoPlayer\\"
root_unix=$(unix_path "$root")
data_unix=$(unix_path "$data")
data_unix=${data_unix%/}
[ -n "$root_unix" ] && [ -n "$data_unix" ] || die "cannot map $root or $data to a Unix path"

reg_add() {
    wine_run reg add "$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null || die "reg add $1 /v $2 failed"
}
reg_delete_key() { wine_run reg delete "$1" /f >/dev/null || true; }
reg_delete_value() { wine_run reg delete "$1" /v "$2" /f >/dev/null || true; }
# The text of a REG_SZ value, empty when it is missing.
reg_value() {
    wine_run reg query "$1" /v "$2" | tr -d '\r' |
        sed -n "s/^ *$2 \{1,\}REG_SZ \{1,\}//p" | head -n1
}

remove_registry() {
    reg_delete_key "$key_install"
    reg_delete_key "$key_option_root"
    # The sibling program's key is ours only when it names this folder.
    if [ "$(reg_value "$key_vantrel" path)" = "$root" ]; then reg_delete_key "$key_vantrel"; fi
}

if [ $uninstall -eq 1 ]; then
    if [ -d "$root_unix" ]; then
        [ -f "$root_unix/$manifest_name" ] ||
            die "$root was not laid out by this tool (no $manifest_name); left alone"
        rm -rf -- "$root_unix"
    fi
    remove_registry
    if [ $purge -eq 1 ] && [ "${data_unix##*/}" = VexoPlayer ]; then rm -rf -- "$data_unix"; fi
    printf 'removed %s\n' "$root"
    [ $purge -eq 0 ] || printf 'removed %s\n' "$data"
    exit 0
fi

# The newest file of that name in the build; copies the tests made of a
# module are taken only when the build has no other.
find_built() {
    local name=$1 hit
    hit=$(find "$build" \( -path "$build/wineprefix" -o -path "$build/CMakeFiles" \
              -o -path "$build/googletest" -o -path "$build/tests" \) -prune \
              -o -type f -name "$name" -printf '%T@ %p\n' 2>/dev/null | sort -rn | head -n1)
    if [ -z "$hit" ]; then
        hit=$(find "$build" \( -path "$build/wineprefix" -o -path "$build/CMakeFiles" \) -prune \
                  -o -type f -name "$name" -printf '%T@ %p\n' 2>/dev/null | sort -rn | head -n1)
    fi
    printf '%s' "${hit#* }"
}

installed=() missing=() left_out=()
mkdir -p -- "$root_unix" || die "cannot create $root"

place_component() {
    local name=$1 required=$2 source
    if is_one_of "$name" "${without[@]+"${without[@]}"}"; then
        rm -f -- "$root_unix/$name"
        left_out+=("$name")
        return
    fi
    source=$(find_built "$name")
    if [ -n "$source" ]; then
        cp -f -- "$source" "$root_unix/$name" || die "cannot copy $name"
        installed+=("$name")
    else
        rm -f -- "$root_unix/$name"
        if [ "$required" = 1 ]; then missing+=("$name"); fi
    fi
}
for name in "${components[@]}"; do place_component "$name" 1; done
for name in "${optional_components[@]}"; do place_component "$name" 0; done

# Skins\ as the build lays it out: Common\ (the default skin) and the logo.
skin_dir=$root_unix/Skins/Common
if [ $want_skin -eq 1 ]; then
    rm -rf -- "$skin_dir"
    mkdir -p -- "$skin_dir"
    if [ -d "$build/Skins/Common" ]; then
        cp -rf -- "$build/Skins/Common/." "$skin_dir/"
        [ -f "$build/Skins/logo.png" ] && cp -f -- "$build/Skins/logo.png" "$root_unix/Skins/logo.png"
    fi
    if [ -f "$skin_dir/skin_insert.xml" ]; then installed+=('Skins\Common\skin_insert.xml')
    else missing+=('Skins\Common\skin_insert.xml'); fi
else
    rm -rf -- "$root_unix/Skins"
    left_out+=('Skins\')
fi

if [ $want_language -eq 1 ]; then
    mkdir -p -- "$root_unix/Language"
    source=$(find_built zh_CN.dll)
    if [ -n "$source" ]; then
        cp -f -- "$source" "$root_unix/Language/zh_CN.dll"
        installed+=('Language\zh_CN.dll')
    else
        rm -f -- "$root_unix/Language/zh_CN.dll"
        missing+=('Language\zh_CN.dll')
    fi
else
    rm -rf -- "$root_unix/Language"
    left_out+=('Language\')
fi

# The data folder and the desktop player's configuration file.
mkdir -p -- "$data_unix/Playlist" || die "cannot create $data"
xml_escape() {
    printf '%s' "$1" | sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g'
}
write_config() {
    local -a elements=()
    local -A attrs=() values=()
    local entry key element attribute
    for entry in "${config_defaults[@]}" "${sets[@]+"${sets[@]}"}"; do
        key=${entry%%=*}
        element=${key%%.*}
        attribute=${key#*.}
        is_one_of "$element" "${elements[@]+"${elements[@]}"}" || elements+=("$element")
        [ -n "${values[$key]+set}" ] || attrs[$element]+=" $attribute"
        values[$key]=${entry#*=}
    done
    {
        printf '<?xml version="1.0" encoding="UTF-8" ?>\r\n'
        printf '<VexoPlayer Version="%s">\r\n' "$config_version"
        for element in "${elements[@]}"; do
            printf '  <%s' "$element"
            for attribute in ${attrs[$element]}; do
                printf ' %s="%s"' "$attribute" "$(xml_escape "${values[$element.$attribute]}")"
            done
            printf ' />\r\n'
        done
        printf '</VexoPlayer>\r\n'
    } >"$data_unix/VexoPlayer.xml"
}
if [ $want_config -eq 1 ]; then
    write_config
    installed+=("${data}VexoPlayer.xml")
else
    rm -f -- "$data_unix/VexoPlayer.xml"
    left_out+=("${data}VexoPlayer.xml")
fi

# The network engine's seeds and download folder: UTF-16LE with a byte-order
# mark, the form GetPrivateProfileStringW reads any text from.
# The --ini settings, section by section in the order first named.
write_ini_sets() {
    local -a sections=()
    local entry section
    for entry in "${ini_sets[@]+"${ini_sets[@]}"}"; do
        section=${entry%%.*}
        is_one_of "$section" "${sections[@]+"${sections[@]}"}" || sections+=("$section")
    done
    for section in "${sections[@]+"${sections[@]}"}"; do
        printf '[%s]\r\n' "$section"
        for entry in "${ini_sets[@]}"; do
            [ "${entry%%.*}" = "$section" ] || continue
            entry=${entry#*.}
            printf '%s=%s\r\n' "${entry%%=*}" "${entry#*=}"
        done
    done
}
[ -n "$downloads" ] || downloads="${data}Downloads"
downloads=$(strip_slashes "$downloads")
if is_one_of VexoNet.ini "${without[@]+"${without[@]}"}"; then
    rm -f -- "$root_unix/VexoNet.ini"
else
    downloads_unix=$(unix_path "$downloads")
    if [ -n "$downloads_unix" ]; then mkdir -p -- "$downloads_unix"; fi
    {
        printf '\xff\xfe'
        {
            printf '[seeds]\r\n'
            i=0
            for seed in "${seeds[@]+"${seeds[@]}"}"; do
                i=$((i + 1))
                printf 'seed%d=%s\r\n' "$i" "$seed"
            done
            printf '[downloads]\r\n'
            printf 'path=%s\r\n' "$downloads"
            write_ini_sets
        } | iconv -f UTF-8 -t UTF-16LE
    } >"$root_unix/VexoNet.ini" || die "cannot write VexoNet.ini"
    installed+=(VexoNet.ini)
fi

if [ $want_registry -eq 1 ]; then
    reg_add "$key_install" Install "$root"
    if [ -n "$insertpath" ]; then reg_add "$key_install" Insertpath "$(strip_slashes "$insertpath")"
    else reg_delete_value "$key_install" Insertpath; fi
    reg_add "$key_option" DefaultLan "$lang"
    if is_one_of Vantrel.exe "${installed[@]}"; then reg_add "$key_vantrel" path "$root"
    else [ "$(reg_value "$key_vantrel" path)" != "$root" ] || reg_delete_key "$key_vantrel"; fi
else
    remove_registry
    left_out+=(registry)
fi

{
    printf 'Laid out by tools/install/install.sh; --uninstall removes this folder.\r\n'
    for name in "${installed[@]+"${installed[@]}"}"; do printf 'installed %s\r\n' "$name"; done
    for name in "${missing[@]+"${missing[@]}"}"; do printf 'missing %s\r\n' "$name"; done
    for name in "${left_out[@]+"${left_out[@]}"}"; do printf 'left out %s\r\n' "$name"; done
} >"$root_unix/$manifest_name"

printf 'install folder %s\n' "$root"
printf 'data folder %s\n' "$data"
for name in "${installed[@]+"${installed[@]}"}"; do printf 'installed %s\n' "$name"; done
for name in "${left_out[@]+"${left_out[@]}"}"; do printf 'left out %s\n' "$name"; done
for name in "${missing[@]+"${missing[@]}"}"; do printf 'missing %s (not built)\n' "$name"; done
[ $strict -eq 0 ] || [ ${#missing[@]} -eq 0 ] || exit 3
exit 0
