# The browser build's page: redoubt.html (from tools/web/shell.html), redoubt.js, redoubt.wasm and
# redoubt.data, the content and the fonts packed for the browser's file system. Debian's
# emscripten cannot run its HTML minifier, hence MINIFY_HTML=0.
set(REDOUBT_FONT_DIR /usr/share/fonts/truetype/dejavu)
set_target_properties(redoubt PROPERTIES SUFFIX .html)
target_link_options(redoubt PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMINIFY_HTML=0 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_redoubt_page_script,_redoubt_page_status,_redoubt_page_rect,_redoubt_page_read"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/tools/web/library.js"
  "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,IDBFS,addRunDependency,removeRunDependency"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/tools/web/shell.html" "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tools/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${REDOUBT_FONT_DIR}/DejaVuSans.ttf@${REDOUBT_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${REDOUBT_FONT_DIR}/DejaVuSans-Bold.ttf@${REDOUBT_FONT_DIR}/DejaVuSans-Bold.ttf")
file(GLOB_RECURSE REDOUBT_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET redoubt APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/shell.html
             ${CMAKE_SOURCE_DIR}/tools/web/pre.js
             ${CMAKE_SOURCE_DIR}/tools/web/library.js ${REDOUBT_CONTENT_FILES})
