# Sourced: brings the Wine world of a run up and takes it down again.
#   world_up [null|x11]   create the prefix when missing, choose the graphics
#                         driver, start one wineserver (and one Xvfb for x11)
#   world_down            end every process world_up started
# world_up installs an EXIT trap that calls world_down.
. "$(dirname "${BASH_SOURCE[0]}")/env.sh"

_world_xvfb_pid=

_world_reg() { vwine reg add "$@" /f </dev/null >/dev/null 2>&1; }

world_prefix() {
    [ -f "$WINEPREFIX/.vexo-ready" ] && return 0
    mkdir -p "$WINEPREFIX"
    env LC_ALL=zh_CN.UTF-8 wineboot -i </dev/null >/dev/null 2>&1
    # The skin and the notices name Chinese faces and Tahoma; map the Chinese
    # ones to the CJK font Debian installs.
    local subst='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
    local face
    for face in "宋体" "SimSun" "新宋体" "NSimSun" "微软雅黑" "Microsoft YaHei" "黑体" "SimHei"; do
        _world_reg "$subst" /v "$face" /t REG_SZ /d "WenQuanYi Micro Hei"
    done
    wineserver -w
    touch "$WINEPREFIX/.vexo-ready"
}

world_down() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    if [ -n "$_world_xvfb_pid" ]; then
        kill "$_world_xvfb_pid" 2>/dev/null || true
        wait "$_world_xvfb_pid" 2>/dev/null || true
        _world_xvfb_pid=
    fi
}

world_up() {
    local driver=${1:-null}
    world_prefix
    trap world_down EXIT
    if [ "$driver" = x11 ]; then
        local n=99
        while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
        Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
        _world_xvfb_pid=$!
        export DISPLAY=":$n"
        local i
        for i in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    fi
    # Keep one server for the whole run; warm it up with its output detached,
    # or background processes inherit the pipes of whichever test starts them.
    wineserver -p600
    vwine cmd /c exit </dev/null >/dev/null 2>&1
    if [ "$driver" = x11 ]; then
        _world_reg 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d x11
    else
        _world_reg 'HKCU\Software\Wine\Drivers' /v Graphics /t REG_SZ /d null
    fi
    # The driver is read at process start; restart the server so it applies.
    wineserver -k; wineserver -w
    wineserver -p600
    vwine cmd /c exit </dev/null >/dev/null 2>&1
}
