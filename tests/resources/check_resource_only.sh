#!/usr/bin/env bash
# A language resource module is loaded as a data file: it must carry
# resources only, with no entry point, no code and no imports. (The linker's
# empty constructor-list markers still make a 16-byte ".text" section; the
# header's code size is what counts.)
set -u
module=$1
headers=$(i686-w64-mingw32-objdump -p -h "$module") || exit 1
bad=0
grep -qE 'AddressOfEntryPoint[[:space:]]+0+$' <<<"$headers" ||
    { echo "$module has an entry point"; bad=1; }
grep -qE 'SizeOfCode[[:space:]]+0+$' <<<"$headers" || { echo "$module has code"; bad=1; }
if grep -q 'DLL Name:' <<<"$headers"; then
    echo "$module imports:"; grep 'DLL Name:' <<<"$headers"; bad=1
fi
grep -qE '^ +[0-9]+ +\.rsrc ' <<<"$headers" || { echo "$module has no resources"; bad=1; }
exit $bad
