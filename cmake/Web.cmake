# The browser build's game: dragrace.js + dragrace.wasm + dragrace.data (the
# fonts), next to the page of web/ (index.html, its script, the manifest and
# the service worker), all in the build folder, ready to serve.
if(NOT TARGET dragrace)
  return()
endif()

set(DRAGRACE_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(web_link
  -fexceptions
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  # A scripted run gives the page a turn after every frame (emscripten_sleep).
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536
  -sFORCE_FILESYSTEM=1 -lidbfs.js -lopenal
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','UTF8ToString','addRunDependency','removeRunDependency']"
  -sENVIRONMENT=web
  "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js")
foreach(font ${DRAGRACE_FONTS})
  list(APPEND web_link "--preload-file=${font}@${font}")
endforeach()
target_link_options(dragrace PRIVATE ${web_link})
set_property(TARGET dragrace APPEND PROPERTY LINK_DEPENDS ${DRAGRACE_FONTS} ${CMAKE_SOURCE_DIR}/web/pre.js)

# The page's files, copied whenever they change.
file(GLOB web_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
foreach(f ${web_files})
  get_filename_component(name ${f} NAME)
  configure_file(${f} ${CMAKE_BINARY_DIR}/${name} COPYONLY)
endforeach()
