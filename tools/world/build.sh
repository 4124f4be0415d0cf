# Sourced: configures and builds the tree into $VEXO_BUILD.
# Needs a running world (test discovery runs the test programs).
. "$(dirname "${BASH_SOURCE[0]}")/env.sh"

world_configure() {
    LC_ALL=C cmake -S "$VEXO_ROOT" -B "$VEXO_BUILD" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$VEXO_ROOT/cmake/mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DVEXO_WERROR=ON >/dev/null
}

# world_build [target...]   everything when no target is named
world_build() {
    world_configure || return
    local args=()
    local t
    for t in "$@"; do args+=(--target "$t"); done
    LC_ALL=C cmake --build "$VEXO_BUILD" "${args[@]}" -j "$(nproc)" -- --no-print-directory
}
