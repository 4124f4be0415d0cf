# vexo_player_world_test(<name> SOURCES <files...> [LIBS <targets...>] [MODULES <targets...>]
#                        [PROPERTIES <name value>...])
#
# A GoogleTest program that runs the player in the world of tests/player_world:
# linked with vexo_player_world, with every module a PlayerInstall copies put
# next to it (the engines, the terminal, the helper libraries, the language
# library and the media library without its start export), and the default
# skin laid out; MODULES are further programs or libraries to put beside it.
# Its cases run one at a time (RUN_SERIAL): the terminal window the player
# starts and EndTerminals ends is one for the whole wineserver.
#
# Include this file before calling it (test folders are added in name order,
# so a folder before player_world/ cannot rely on its CMakeLists):
#   include(${CMAKE_SOURCE_DIR}/tests/player_world/player_world.cmake)
include_guard(GLOBAL)

function(vexo_player_world_test name)
    cmake_parse_arguments(W "" "" "SOURCES;LIBS;MODULES;PROPERTIES" ${ARGN})
    vexo_test(${name}
        SOURCES ${W_SOURCES}
        LIBS vexo_player_world ${W_LIBS}
        PROPERTIES RUN_SERIAL TRUE ${W_PROPERTIES})
    vexo_test_modules(${name}
        vexo_play_media vexo_net vexo_terminal vexo_statistic vexo_netutil vexo_imageinfo
        vexo_lang_zh_CN vexo_media_no_init ${W_MODULES})
    add_dependencies(${name} vexo_default_skin)
endfunction()
