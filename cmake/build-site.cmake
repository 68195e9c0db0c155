# SPDX-FileCopyrightText: 2026 the Brikolo developers
# SPDX-License-Identifier: MIT
# Puts the site together in SITE: the page and its manifest from SOURCES, the
# program from PROGRAM, the ICONS already there, and the service worker that
# keeps exactly these files, named by their contents; then the zip of them,
# every file read-only but for its owner.
foreach(file index.html manifest.webmanifest)
  file(COPY_FILE ${SOURCES}/${file} ${SITE}/${file} ONLY_IF_DIFFERENT)
endforeach()
foreach(file brikolo.js brikolo.wasm)
  file(COPY_FILE ${PROGRAM}/${file} ${SITE}/${file} ONLY_IF_DIFFERENT)
endforeach()

# These files alone: one an earlier build left there is neither kept nor zipped.
string(REPLACE "," ";" ICONS "${ICONS}")
set(kept index.html manifest.webmanifest brikolo.js brikolo.wasm ${ICONS})
list(SORT kept)
foreach(file IN LISTS kept)
  file(CHMOD ${SITE}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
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
file(CHMOD ${SITE}/service-worker.js PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip "--mtime=${released}" -- ${kept}
                WORKING_DIRECTORY ${SITE} COMMAND_ERROR_IS_FATAL ANY)
