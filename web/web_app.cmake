# Links the browser build of `slopes`: slopes.html (the shell page in web/), slopes.js,
# slopes.wasm and slopes.data (the resources, mounted at /resources); then
# web/finish_build.mjs minifies slopes.js, adds the manifest, the icons and the service
# worker, and writes the .gz and .br copies a server sends.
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
  -sMINIFY_HTML=0
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,callMain
  -sEXIT_RUNTIME=0
  -sENVIRONMENT=web)

file(GLOB slopes_web_icons CONFIGURE_DEPENDS ${SLOPES_WEB_DIR}/icons/*.png)
set(slopes_web_out ${CMAKE_BINARY_DIR}/app)  # where app/ links slopes.html
add_custom_command(
  OUTPUT ${slopes_web_out}/sw.js
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
          node ${SLOPES_WEB_DIR}/finish_build.mjs ${slopes_web_out} ${SLOPES_WEB_DIR}
  DEPENDS slopes ${SLOPES_WEB_DIR}/finish_build.mjs ${SLOPES_WEB_DIR}/sw.js
          ${SLOPES_WEB_DIR}/manifest.webmanifest ${slopes_web_icons}
  COMMENT "Minifying, compressing and adding the offline files of the web build"
  VERBATIM)
add_custom_target(slopes_web_files ALL DEPENDS ${slopes_web_out}/sw.js)

# The browser build's own checks, run under node by tests/web/run_browser.sh.
add_executable(test_web_charconv ${CMAKE_SOURCE_DIR}/tests/web/charconv_test.cpp)
target_link_options(test_web_charconv PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1)
