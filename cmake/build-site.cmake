# SPDX-FileCopyrightText: 2026 the Brikolo developers
# SPDX-License-Identifier: MIT
# Puts the site together in SITE: the page and its manifest from SOURCES, the
# program from PROGRAM, the icons already there, and the service worker that
# keeps exactly these files, named by their contents; then the zip of it.
foreach(file index.html manifest.webmanifest)
  file(COPY_FILE ${SOURCES}/${file} ${SITE}/${file} ONLY_IF_DIFFERENT)
endforeach()
foreach(file brikolo.js brikolo.wasm)
  file(COPY_FILE ${PROGRAM}/${file} ${SITE}/${file} ONLY_IF_DIFFERENT)
endforeach()

file(GLOB_RECURSE kept RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM kept service-worker.js)
list(SORT kept)
set(contents "")
set(listed "\"./\"")
foreach(file IN LISTS kept)
  file(SHA256 ${SITE}/${file} sum)
  string(APPEND contents "${sum} ${file}\n")
  string(APPEND listed ", \"${file}\"")
endforeach()
string(SHA256 BRIKOLO_SITE_HASH "${contents}")
string(SUBSTRING ${BRIKOLO_SITE_HASH} 0 16 BRIKOLO_SITE_HASH)
set(BRIKOLO_SITE_FILES ${listed})
configure_file(${SOURCES}/service-worker.js.in ${SITE}/service-worker.js @ONLY)

# Every file dated the changelog's latest entry, as the packages are.
file(STRINGS ${CHANGELOG} trailer REGEX "^ -- .*  ")
list(GET trailer 0 trailer)
string(REGEX REPLACE "^ -- .*  (.*)$" "\\1" released "${trailer}")
list(APPEND kept service-worker.js)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip "--mtime=${released}" -- ${kept}
                WORKING_DIRECTORY ${SITE} COMMAND_ERROR_IS_FATAL ANY)
