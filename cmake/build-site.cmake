# SPDX-FileCopyrightText: 2026 the Brikolo developers
# SPDX-License-Identifier: MIT
# Puts the site together in SITE: the page's style and start script, its
# manifest and the screenshots it names from SOURCES, the program from PROGRAM, the ICONS already there;
# the page, naming each of its own files with the start of that file's
# digest; the service worker that keeps exactly these files, each with its
# digest; then the zip of them, every file read-only but for its owner.
set(screenshots screenshots/narrow.png screenshots/wide.png)
file(MAKE_DIRECTORY ${SITE}/screenshots)
foreach(file manifest.webmanifest page.css start.js ${screenshots})
  file(COPY_FILE ${SOURCES}/${file} ${SITE}/${file} ONLY_IF_DIFFERENT)
endforeach()
foreach(file brikolo.js brikolo.wasm)
  file(COPY_FILE ${PROGRAM}/${file} ${SITE}/${file} ONLY_IF_DIFFERENT)
endforeach()

# The page's own files, by the digest of each.
set(stamped page.css start.js brikolo.js brikolo.wasm)
foreach(file IN LISTS stamped)
  file(SHA256 ${SITE}/${file} sum)
  string(SUBSTRING ${sum} 0 16 stamp)
  string(MAKE_C_IDENTIFIER ${file} name)
  string(TOUPPER ${name} name)
  set(${name} ${stamp})
  set(address_${file} "${file}?v=${stamp}")
endforeach()
configure_file(${SOURCES}/index.html.in ${SITE}/index.html @ONLY)

# These files alone: one an earlier build left there is neither kept nor zipped.
string(REPLACE "," ";" ICONS "${ICONS}")
set(kept index.html manifest.webmanifest ${stamped} ${ICONS} ${screenshots})
list(SORT kept)
foreach(file IN LISTS kept)
  file(CHMOD ${SITE}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()
set(contents "")
file(SHA256 ${SITE}/index.html page_sum)
set(listed "[\"./\", \"${page_sum}\"]")
foreach(file IN LISTS kept)
  file(SHA256 ${SITE}/${file} sum)
  string(APPEND contents "${sum} ${file}\n")
  if(DEFINED address_${file})
    set(address ${address_${file}})
  else()
    set(address ${file})
  endif()
  string(APPEND listed ", [\"${address}\", \"${sum}\"]")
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
# By a writer of our own: cmake's zip holds each file's access and change
# times, and its dates in the local time zone.
if(NOT NODE)
  set(NODE node)
endif()
execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/../tools/zip-site.mjs ${ZIP} ${SITE} "${released}" ${kept}
                WORKING_DIRECTORY ${SITE} COMMAND_ERROR_IS_FATAL ANY)
