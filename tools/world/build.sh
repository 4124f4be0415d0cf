# Sourced: configures and builds the tree into $VEXO_BUILD.
# Needs a running world (test discovery runs the test programs).
. "$(dirname "${BASH_SOURCE[0]}")/env.sh"

world_build() {
    LC_ALL=C cmake -S "$VEXO_ROOT" -B "$VEXO_BUILD" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$VEXO_ROOT/cmake/mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DVEXO_WERROR=ON >/dev/null &&
    LC_ALL=C cmake --build "$VEXO_BUILD" -j "$(nproc)" -- --no-print-directory
}
