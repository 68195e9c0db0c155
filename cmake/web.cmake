# SPDX-FileCopyrightText: 2026 the Brikolo developers
# SPDX-License-Identifier: MIT
# The browser's page: the window layer on a canvas and the DOM, built by
# emscripten into brikolo.js and brikolo.wasm, and the site a static web
# server serves: the page, the icons, the web app manifest and the service
# worker that keeps them all for a visit without the network; and a zip of it.
brikolo_backend(brikolo_platform web SOURCES application.cpp controls.cpp forms.cpp SHARED ${brikolo_queued})
set(web_dir ${PROJECT_SOURCE_DIR}/src/platform/web)
# The page's functions come from the script library, which every program
# that links the backend links too: a function of page.h that the library
# does not define is an undefined symbol, which fails the link. The one that
# yields to the browser is an import Asyncify unwinds through. What the
# library takes from emscripten's own, newer emscriptens link only where a
# program asks for it.
set(BRIKOLO_PAGE_LIBRARY ${web_dir}/library.js)
target_link_options(brikolo_platform INTERFACE -sERROR_ON_UNDEFINED_SYMBOLS=1
  "SHELL:--js-library ${BRIKOLO_PAGE_LIBRARY}" -sASYNCIFY_IMPORTS=PageWait
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString)
# How a program of the page is linked: the game, and the bench's floor, the
# smallest program linked as the game is.
# The game loop waits for a message as on the desktops; the wait is reached
# through virtual calls and std::function, so no indirect call is left out.
# Fewer bytes for the first frame: the wasm optimised for size once linked,
# the smaller allocator, which a game that allocates little at its start
# never misses, and the browsers' own UTF-8 decoder. The page's Module is
# not cut to what the start script gives it: Debian 13's emscripten, so
# linked, never resumes the loop after its first wait.
add_library(brikolo_web_program INTERFACE)
target_link_options(brikolo_web_program INTERFACE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -Oz -sMALLOC=emmalloc -sTEXTDECODER=2)
add_executable(brikolo src/pbrikolo.cpp)
target_link_libraries(brikolo PRIVATE brikolo_board brikolo_web_program)
# operator new calls the new-handler through a pointer, and so would pass
# for a place of the wait, with every function that allocates: it never
# waits, and Asyncify leaves it as it is. That is some 3 KB less for the
# first frame, and no function of the wait's path is left out.
target_link_options(brikolo PRIVATE "SHELL:--pre-js ${web_dir}/page.js"
                    "SHELL:-sASYNCIFY_REMOVE='[\"operator new*\"]'")
set_target_properties(brikolo PROPERTIES SUFFIX .js LINK_DEPENDS "${web_dir}/page.js;${BRIKOLO_PAGE_LIBRARY}")

# The floor beneath the page's start, which the bench loads beside the game:
# one rectangle on a canvas, built as the game is (bench/floor.cpp).
add_executable(floor EXCLUDE_FROM_ALL bench/floor.cpp)
target_link_libraries(floor PRIVATE brikolo_web_program)
set_target_properties(floor PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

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
