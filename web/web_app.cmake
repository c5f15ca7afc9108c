# Links the browser build of `slopes`: slopes.html (the shell page in web/), slopes.js,
# slopes.wasm and slopes.data (the resources, mounted at /resources).
target_link_libraries(slopes_app PUBLIC platform_web)
target_link_libraries(slopes PRIVATE platform_web)
set_target_properties(slopes PROPERTIES SUFFIX ".html")
set_property(TARGET slopes APPEND PROPERTY LINK_DEPENDS
             ${SLOPES_WEB_DIR}/shell.html ${SLOPES_WEB_DIR}/pre.js)
file(GLOB_RECURSE slopes_resource_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set_property(TARGET slopes APPEND PROPERTY LINK_DEPENDS ${slopes_resource_files})
target_link_options(slopes PRIVATE
  --shell-file ${SLOPES_WEB_DIR}/shell.html
  --pre-js ${SLOPES_WEB_DIR}/pre.js
  --preload-file ${CMAKE_SOURCE_DIR}/resources@/resources
  -lidbfs.js
  -sMINIFY_HTML=0
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,callMain
  -sEXIT_RUNTIME=0
  -sENVIRONMENT=web)

# The browser build's own checks, run under node by tests/web/run_browser.sh.
add_executable(test_web_charconv ${CMAKE_SOURCE_DIR}/tests/web/charconv_test.cpp)
target_link_options(test_web_charconv PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1)
