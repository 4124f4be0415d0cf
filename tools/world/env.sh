# Sourced: the variables of the build's Wine world. Changes nothing on disk.
VEXO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
VEXO_BUILD=${VEXO_BUILD:-$VEXO_ROOT/build}
export WINEPREFIX=${WINEPREFIX:-$VEXO_BUILD/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko install dialogs, and no debugger: a crashing program
# must end at once instead of waiting in winedbg until a time-out.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}
# Wine takes the ANSI code page from the locale: 936 as on the users'
# machines. The host need not have that locale, so it is given only to wine
# processes (vwine), never to this shell.
vwine() { env LC_ALL=zh_CN.UTF-8 wine "$@"; }
