# The demo game: placeholder resources generated from demo/ by demogen, packed with rpdpack into
# game/Resource/<key>.rpd, with the loose movies in game/Resource/Movie/ and the setup launcher's
# pictures in game/bin/Launcher/, beside the launcher. Part of the default
# build, so `cmake --build` always leaves a runnable tree.
file(GLOB HLC_DEMOGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/demogen/*.cpp)
add_executable(demogen ${HLC_DEMOGEN_SOURCES})
target_include_directories(demogen PRIVATE ${CMAKE_SOURCE_DIR}/tools)
target_link_libraries(demogen PRIVATE
  objfiles_lib encoders_lib hlc_platform PkgConfig::VORBIS
  PNG::PNG JPEG::JPEG Freetype::Freetype Fontconfig::Fontconfig Threads::Threads)

# Every file of demo/ (lists, scripts, raw sources) re-runs the generator when it changes; the
# glob is checked again at build time, so a new script file is picked up without a re-configure.
file(GLOB_RECURSE HLC_DEMO_INPUTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/demo/*)

set(HLC_DEMO_SRC ${CMAKE_BINARY_DIR}/demo_src)
set(HLC_RESOURCE_DIR ${HLC_GAME_DIR}/Resource)
set(HLC_DEMO_STAMP ${CMAKE_BINARY_DIR}/demo.stamp)
# One archive per resource folder kind; the key is the first folder of every entry.
set(HLC_DEMO_KEYS texture object scenario sound)

set(HLC_DEMO_ARCHIVES)
set(HLC_DEMO_PACK)
foreach(key IN LISTS HLC_DEMO_KEYS)
  list(APPEND HLC_DEMO_ARCHIVES ${HLC_RESOURCE_DIR}/${key}.rpd)
  list(APPEND HLC_DEMO_PACK
    COMMAND $<TARGET_FILE:rpdpack> pack ${HLC_RESOURCE_DIR}/${key}.rpd ${HLC_DEMO_SRC}/${key})
endforeach()

# In the sanitizer build the generator is instrumented too; leak reports from the font and
# codec libraries' process-wide caches are not ours to fix, and must not fail the build.
add_custom_command(
  OUTPUT ${HLC_DEMO_ARCHIVES} ${HLC_DEMO_STAMP}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:demogen> widths ${CMAKE_SOURCE_DIR}/demo
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:demogen> build ${CMAKE_SOURCE_DIR}/demo ${HLC_DEMO_SRC}
  ${HLC_DEMO_PACK}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${HLC_RESOURCE_DIR}/Movie
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${HLC_DEMO_SRC}/Movie ${HLC_RESOURCE_DIR}/Movie
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${HLC_GAME_BIN_DIR}/Launcher
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${HLC_DEMO_SRC}/Launcher ${HLC_GAME_BIN_DIR}/Launcher
  COMMAND ${CMAKE_COMMAND} -E touch ${HLC_DEMO_STAMP}
  DEPENDS demogen rpdpack ${HLC_DEMO_INPUTS}
  COMMENT "Generating and packing the demo game"
  VERBATIM)
add_custom_target(hlc_demo ALL DEPENDS ${HLC_DEMO_ARCHIVES} ${HLC_DEMO_STAMP})
