# The page: steelstride.js + .wasm, the content and the baked files as one
# preloaded package (.data), and our own index.html beside them, all in
# STEELSTRIDE_WEB_OUT (the folder that is served).
set(STEELSTRIDE_WEB_OUT ${CMAKE_BINARY_DIR}/page CACHE PATH "Folder of the page's files")
set(STEELSTRIDE_WEB_BAKED "" CACHE PATH "Baked files (navmesh/) the page ships, from a desktop build")
if(NOT IS_DIRECTORY "${STEELSTRIDE_WEB_BAKED}/navmesh")
  message(FATAL_ERROR "STEELSTRIDE_WEB_BAKED ('${STEELSTRIDE_WEB_BAKED}') has no navmesh/ folder: "
    "bake it with a desktop build (scripts/web.sh does)")
endif()

file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)
add_executable(steelstride ${web_srcs})
target_link_libraries(steelstride PRIVATE ss_app)
set_target_properties(steelstride PROPERTIES SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${STEELSTRIDE_WEB_OUT})
set(web ${CMAKE_CURRENT_SOURCE_DIR}/web)
target_link_options(steelstride PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sENVIRONMENT=web
  -lidbfs.js
  # The page's probes (web_probe.h) are called by name from JavaScript.
  -sEXPORTED_RUNTIME_METHODS=ccall
  # A static SDL needs two of these from emscripten's JS library, web_main.cpp the third.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library_functions.json
  "SHELL:--pre-js ${web}/web_store.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${STEELSTRIDE_WEB_BAKED}@/baked")
set_property(TARGET steelstride APPEND PROPERTY LINK_DEPENDS ${web}/web_store.js)
add_custom_command(TARGET steelstride POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${web}/index.html ${STEELSTRIDE_WEB_OUT}/index.html
  VERBATIM)
