#!/usr/bin/env bash
# Installs, from Debian's archive only, what building and testing need.
# Quick and silent when everything is already there.
set -eu

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

have_cmd cmake || need+=(cmake)
have_cmd make || need+=(make)
have_cmd i686-w64-mingw32-g++-posix || need+=(g++-mingw-w64-i686-posix)
have_cmd i686-w64-mingw32-gcc-posix || need+=(gcc-mingw-w64-i686-posix)
have_cmd i686-w64-mingw32-widl || need+=(mingw-w64-tools)
have_cmd Xvfb || need+=(xvfb)
have_cmd python3 || need+=(python3)
have_cmd osslsigncode || need+=(osslsigncode)
have_cmd openssl || need+=(openssl)
have_pkg wine || need+=(wine)
have_pkg wine32:i386 || need+=(wine32:i386)
have_pkg fonts-wine || need+=(fonts-wine)
have_pkg fonts-wqy-microhei || need+=(fonts-wqy-microhei)
have_pkg googletest || need+=(googletest)

# Wine names Unix files in the locale's character set: without a real
# zh_CN.UTF-8 locale, Chinese file names lose their high bits.
have_locale() { locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; }
have_locale || have_pkg locales || need+=(locales)

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
make_locale() {
    have_locale || $sudo localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
}

if [ ${#need[@]} -eq 0 ]; then
    make_locale
    exit 0
fi

echo "installing: ${need[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
make_locale
