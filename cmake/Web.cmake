# The browser build, two games from the same objects:
#   dragrace           the player's: no Asyncify (a third smaller, and faster)
#   dragrace-scripted  for ?script= runs: Asyncify lets a scripted run give the
#                      page a turn after every frame (the browser tests use it)
# Each is a .js + .wasm + .data (the fonts, cut to what the game draws). Beside
# them the page of web/, stamped with a hash of the build (web/tools/pack.mjs:
# versioned addresses, the service worker's cache name, brotli and gzip
# copies for the server), all in the build folder, ready to serve.
if(NOT TARGET dragrace)
  return()
endif()
find_program(NODE_PROGRAM node REQUIRED)

set(DRAGRACE_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(font_dir ${CMAKE_BINARY_DIR}/fonts)
set(subset_tool ${CMAKE_SOURCE_DIR}/web/tools/subset_font.mjs)
# The characters the game draws: printable ASCII, the few others its texts use,
# and the accented letters most names need (Latin-1, Latin Extended-A). The
# whole fonts lie beside them (fonts/): a letter outside them, typed by a
# player, has the page fetch those (page.js) and the game draw with them.
set(font_text_dirs ${CMAKE_SOURCE_DIR}/scenes ${CMAKE_SOURCE_DIR}/scripts ${CMAKE_SOURCE_DIR}/content
  ${CMAKE_SOURCE_DIR}/game ${CMAKE_SOURCE_DIR}/platform)
set(web_link
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1 -lidbfs.js -lopenal
  # The page makes the canvas's WebGL2 context while the game downloads (its
  # making takes a phone a good part of a frame budget): the game takes it.
  -sGL_PREINITIALIZED_CONTEXT=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','UTF8ToString','addRunDependency','removeRunDependency']"
  -sENVIRONMENT=web
  "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js"
  "--js-library=${CMAKE_SOURCE_DIR}/web/page_library.js")
# Cut again whenever a source that may spell a text changes.
set(font_text_sources)
foreach(d ${font_text_dirs})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h)
  list(APPEND font_text_sources ${found})
endforeach()
set(subset_fonts)
foreach(font ${DRAGRACE_FONTS})
  get_filename_component(name ${font} NAME)
  add_custom_command(OUTPUT ${font_dir}/subset/${name}
    COMMAND ${NODE_PROGRAM} ${subset_tool} ${font} ${font_dir}/subset/${name} ${font_text_dirs}
    COMMAND ${CMAKE_COMMAND} -E copy ${font} ${font_dir}/${name}
    DEPENDS ${font} ${subset_tool} ${font_text_sources}
    COMMENT "Cutting ${name} to the game's characters")
  list(APPEND subset_fonts ${font_dir}/subset/${name})
  list(APPEND web_link "--preload-file=${font_dir}/subset/${name}@${font}")
endforeach()
add_custom_target(dragrace_fonts DEPENDS ${subset_fonts})

# The scripted game: the player's sources and libraries, linked again.
get_target_property(game_sources dragrace SOURCES)
get_target_property(game_dir dragrace SOURCE_DIR)
get_target_property(game_libs dragrace LINK_LIBRARIES)
set(scripted_sources)
foreach(s ${game_sources})
  if(NOT IS_ABSOLUTE ${s})
    set(s ${game_dir}/${s})
  endif()
  list(APPEND scripted_sources ${s})
endforeach()
add_executable(dragrace_scripted ${scripted_sources} ${CMAKE_SOURCE_DIR}/platform/app/page_turn_web.cpp)
target_link_libraries(dragrace_scripted PRIVATE ${game_libs})
set_target_properties(dragrace_scripted PROPERTIES OUTPUT_NAME dragrace-scripted RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_sources(dragrace PRIVATE ${CMAKE_SOURCE_DIR}/platform/app/page_turn_none_web.cpp)

target_link_options(dragrace PRIVATE ${web_link})
target_link_options(dragrace_scripted PRIVATE ${web_link} -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536)
foreach(t dragrace dragrace_scripted)
  add_dependencies(${t} dragrace_fonts)
  set_property(TARGET ${t} APPEND PROPERTY LINK_DEPENDS ${subset_fonts} ${CMAKE_SOURCE_DIR}/web/pre.js
               ${CMAKE_SOURCE_DIR}/web/page_library.js)
endforeach()

# Built for size: the scenes and their scripts (most of their code builds a
# screen once, and what runs each frame is light), the store, input, the
# adverts, the SDL glue, where every kilobyte is download time on a phone.
# The frame's own work (engine core, the widgets, the frame loop, physics,
# the car, drawing, animation, sound) and what makes a level's meshes,
# pictures and sounds keep -O3 (the widgets and the loop built for size
# made a frame's work a fifth longer in the browser, for 9 KB less).
set(DRAGRACE_WEB_SMALL dragrace dragrace_scripted dragrace_scripts dragrace_scenes dragrace_tools
  eng_prefs eng_input eng_sdl eng_ads eng_ads_ui eng_icon)
foreach(t ${DRAGRACE_WEB_SMALL})
  if(TARGET ${t})
    target_compile_options(${t} PRIVATE -Os)
  endif()
endforeach()

# The page: copied, stamped with the build's hash, compressed (web_page).
file(GLOB web_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
add_custom_target(web_page ALL
  COMMAND ${NODE_PROGRAM} ${CMAKE_SOURCE_DIR}/web/tools/pack.mjs ${CMAKE_SOURCE_DIR}/web/page ${CMAKE_BINARY_DIR}
  DEPENDS ${web_files} ${CMAKE_SOURCE_DIR}/web/tools/pack.mjs ${CMAKE_SOURCE_DIR}/web/tools/icons.mjs
  COMMENT "Stamping and compressing the page")
add_dependencies(web_page dragrace dragrace_scripted)
