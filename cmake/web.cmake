# SPDX-FileCopyrightText: 2026 the Brikolo developers
# SPDX-License-Identifier: MIT
# The browser's page: the window layer on a canvas and the DOM, built by
# emscripten into brikolo.js and brikolo.wasm, and the site a static web
# server serves: the page, the icons, the web app manifest and the service
# worker that keeps them all for a visit without the network; and a zip of it.
target_sources(brikolo_platform PRIVATE
  src/platform/web/application.cpp
  src/platform/web/controls.cpp
  src/platform/web/forms.cpp)
# What the backend's script code takes from emscripten's library, which newer
# emscriptens link only where a program asks for it: every program that links
# the backend does.
target_link_options(brikolo_platform INTERFACE -sEXPORTED_RUNTIME_METHODS=UTF8ToString)

set(web_dir ${PROJECT_SOURCE_DIR}/src/platform/web)
add_executable(brikolo src/pbrikolo.cpp)
target_link_libraries(brikolo PRIVATE brikolo_board)
# The game loop waits for a message as on the desktops; the wait is reached
# through virtual calls and std::function, so no indirect call is left out.
target_link_options(brikolo PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  "SHELL:--pre-js ${web_dir}/page.js")
set_target_properties(brikolo PROPERTIES SUFFIX .js LINK_DEPENDS ${web_dir}/page.js)

# The icons come from the project's own generator, a program of the build
# machine built inside this build. The tab takes the SVG or the 32-pixel one,
# an installed app the 192- and 512-pixel ones, or the maskable one where its
# launcher cuts every icon to one shape.
include(cmake/host-icon-tool.cmake)
set(BRIKOLO_WEB_ICON_SIZES 32 192 512)
set(site ${CMAKE_BINARY_DIR}/site)
set(site_icon_names icons/brikolo.svg)
foreach(size IN LISTS BRIKOLO_WEB_ICON_SIZES)
  list(APPEND site_icon_names icons/brikolo-${size}.png)
endforeach()
list(APPEND site_icon_names icons/brikolo-maskable-512.png)
list(TRANSFORM site_icon_names PREPEND ${site}/ OUTPUT_VARIABLE site_icons)
# One argument of the command: a list's semicolons would part it.
list(JOIN site_icon_names "," site_icon_list)
add_custom_command(OUTPUT ${site_icons}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/icons
  COMMAND ${BRIKOLO_ICON_TOOL} ${site}/icons ${BRIKOLO_WEB_ICON_SIZES} --maskable 512
  DEPENDS ${BRIKOLO_ICON_TOOL} ${BRIKOLO_ICON_TOOL_TARGET}
  COMMENT "Drawing the page's icons")

# The site, and its zip with every time stamp the release's, which Node
# writes: emscripten runs on it.
find_program(NODE_PROGRAM NAMES nodejs node REQUIRED)
set(BRIKOLO_WEB_ZIP ${CMAKE_BINARY_DIR}/brikolo-web-${PROJECT_VERSION}.zip)
add_custom_command(OUTPUT ${site}/service-worker.js ${BRIKOLO_WEB_ZIP}
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DSOURCES=${web_dir}/site -DPROGRAM=$<TARGET_FILE_DIR:brikolo>
          -DICONS=${site_icon_list}
          -DZIP=${BRIKOLO_WEB_ZIP} -DNODE=${NODE_PROGRAM} -DCHANGELOG=${PROJECT_SOURCE_DIR}/debian/changelog
          -P ${PROJECT_SOURCE_DIR}/cmake/build-site.cmake
  DEPENDS brikolo ${site_icons} ${web_dir}/site/index.html.in ${web_dir}/site/page.css
          ${web_dir}/site/start.js ${web_dir}/site/manifest.webmanifest
          ${web_dir}/site/screenshots/narrow.png ${web_dir}/site/screenshots/wide.png
          ${web_dir}/site/service-worker.js.in ${PROJECT_SOURCE_DIR}/cmake/build-site.cmake
          ${PROJECT_SOURCE_DIR}/tools/zip-site.mjs ${PROJECT_SOURCE_DIR}/debian/changelog
  COMMENT "Putting the site together")
# The icons' one owner too: no other target's command takes them.
add_custom_target(site ALL DEPENDS ${site}/service-worker.js ${BRIKOLO_WEB_ZIP})
