#!/usr/bin/env bash
# Every module we build must import Windows system DLLs only: a MinGW runtime
# DLL (libstdc++, libgcc, libwinpthread) would be missing on users' machines.
set -u
build=$1
bad=0
count=0
while IFS= read -r -d '' module; do
    count=$((count + 1))
    while read -r dll; do
        case "${dll,,}" in
            libstdc++*|libgcc*|libwinpthread*|msvcp*|*mingw*)
                echo "$module imports $dll"; bad=1 ;;
        esac
    done < <(i686-w64-mingw32-objdump -p "$module" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$build" \( -path "$build/wineprefix" -o -path "$build/CMakeFiles" \) -prune -o \( -name '*.exe' -o -name '*.dll' \) -type f -print0)
[ "$count" -gt 0 ] || { echo "no modules found under $build"; exit 1; }
echo "$count modules checked"
exit $bad
