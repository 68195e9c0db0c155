# SPDX-FileCopyrightText: 2026 the Brikolo developers
# SPDX-License-Identifier: MIT
# The Linux program: the window layer on Qt 6, the icon drawn at build time,
# and what a Debian package installs beside the program: the desktop entry,
# the metadata with the release's date, the icons and the manual page.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Test)
include(GNUInstallDirs)

brikolo_backend(brikolo_platform qt SOURCES application.cpp clock.cpp controls.cpp display.cpp forms.cpp graphics.cpp keys.cpp)
target_link_libraries(brikolo_platform PRIVATE Qt6::Widgets)
# Asking an X11 window manager for its frame before the window is shown.
find_package(PkgConfig REQUIRED)
pkg_check_modules(DisplayClients REQUIRED IMPORTED_TARGET xcb)
target_link_libraries(brikolo_platform PRIVATE PkgConfig::DisplayClients)
target_compile_definitions(brikolo_platform PRIVATE BRIKOLO_APP_ID="${BRIKOLO_APP_ID}")

# The icon is drawn by a small program of ours at build time, which needs
# zlib alone (tools/CMakeLists.txt builds it for the cross builds).
find_package(ZLIB REQUIRED)
add_executable(make_icon tools/make_icon.cpp tools/icon_drawing.cpp)
target_link_libraries(make_icon PRIVATE ZLIB::ZLIB)
set(BRIKOLO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(BRIKOLO_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(icon_pngs)
foreach(size IN LISTS BRIKOLO_ICON_SIZES)
  list(APPEND icon_pngs ${BRIKOLO_ICON_DIR}/brikolo-${size}.png)
endforeach()
set(icon_files ${BRIKOLO_ICON_DIR}/brikolo.svg ${icon_pngs})
# A cross build runs the target machine's programs: through the emulator
# CMake is given, which a target's name as a command brings in, or else by
# their files, through the build machine's binfmt_misc, where
# qemu-user-static registers itself.
function(brikolo_build_step_command variable target)
  if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(${variable} $<TARGET_FILE:${target}> PARENT_SCOPE)
  else()
    set(${variable} ${target} PARENT_SCOPE)
  endif()
endfunction()
brikolo_build_step_command(icon_tool make_icon)
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BRIKOLO_ICON_DIR}
  COMMAND ${icon_tool} ${BRIKOLO_ICON_DIR} ${BRIKOLO_ICON_SIZES}
  DEPENDS make_icon
  COMMENT "Drawing the icon")
# The window icon as an X window carries it, made from those pictures in
# the order the window names them, so that the program sends it as it is.
add_executable(window_icon tools/window_icon.cpp)
target_link_libraries(window_icon PRIVATE Qt6::Gui)
brikolo_build_step_command(window_icon_tool window_icon)
set(icon_pngs_by_name ${icon_pngs})
list(SORT icon_pngs_by_name)
set(BRIKOLO_WINDOW_ICON ${BRIKOLO_ICON_DIR}/brikolo.window-icon)
add_custom_command(OUTPUT ${BRIKOLO_WINDOW_ICON}
  COMMAND ${window_icon_tool} ${BRIKOLO_WINDOW_ICON} ${icon_pngs_by_name}
  DEPENDS window_icon ${icon_files}
  COMMENT "Converting the window icon")
add_custom_target(icons ALL DEPENDS ${icon_files} ${BRIKOLO_WINDOW_ICON})
# The window icon in every size of the icon theme, so that a panel at any
# scale finds a sharp one; the window and its tests share the resource.
# The first format of the resource compiler records no modification times,
# which would tie the program's bytes to the time of the build that drew the
# icon, even when that build is reused later. The resource is compiled into
# the backend, which loads it itself, so that its use of Qt reaches no
# include path of the window code.
# The window icon as the X server takes it is stored uncompressed: the
# program sends it as it lies in its image, with nothing to unpack first.
set(icon_qrc ${CMAKE_BINARY_DIR}/icon.qrc)
set(icon_entries)
foreach(size IN LISTS BRIKOLO_ICON_SIZES)
  string(APPEND icon_entries "    <file alias=\"brikolo-${size}.png\">${BRIKOLO_ICON_DIR}/brikolo-${size}.png</file>\n")
endforeach()
file(CONFIGURE OUTPUT ${icon_qrc} CONTENT "<RCC>\n  <qresource prefix=\"/brikolo\">\n${icon_entries}  </qresource>\n  <qresource prefix=\"/brikolo-x11\">\n    <file alias=\"brikolo.window-icon\" compression-algorithm=\"none\">${BRIKOLO_WINDOW_ICON}</file>\n  </qresource>\n</RCC>\n")
qt_add_resources(icon_sources ${icon_qrc} OPTIONS --format-version 1)
target_sources(brikolo_platform PRIVATE ${icon_sources})
add_dependencies(brikolo_platform icons)

add_executable(brikolo src/pbrikolo.cpp)
target_link_libraries(brikolo PRIVATE brikolo_board)
# Debian keeps games out of the ordinary program directories, in /usr/games;
# GNUInstallDirs knows no such directory, so it is ours, under the prefix.
set(BRIKOLO_INSTALL_GAMESDIR games CACHE PATH "Where the executable goes, under the prefix unless absolute")

# The metadata's release is the changelog's latest entry: its version, and
# its date from the trailer line (" -- NAME <MAIL>  Wed, 16 Dec 2026 ...").
file(STRINGS debian/changelog changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT changelog_trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog's latest entry has no date: ${changelog_trailer}")
endif()
set(months_of_year Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(year ${CMAKE_MATCH_3})
list(FIND months_of_year ${CMAKE_MATCH_2} month)
# Two digits each: 100 more, and the first digit cut.
math(EXPR month "${month} + 101")
math(EXPR day "${CMAKE_MATCH_1} + 100")
string(SUBSTRING ${month} 1 2 month)
string(SUBSTRING ${day} 1 2 day)
set(BRIKOLO_RELEASE_DATE ${year}-${month}-${day})
configure_file(data/app.metainfo.xml.in ${BRIKOLO_APP_ID}.metainfo.xml @ONLY)
install(TARGETS brikolo RUNTIME DESTINATION ${BRIKOLO_INSTALL_GAMESDIR})
# The desktop entry names the executable by its full path, which is known
# only when installing (a prefix given to "cmake --install" wins over the
# configured one): the games directory is on the search path of Debian's
# sessions, but not on every desktop's.
install(CODE "
  set(BRIKOLO_GAMESDIR [[${BRIKOLO_INSTALL_GAMESDIR}]])
  if(NOT IS_ABSOLUTE \"\${BRIKOLO_GAMESDIR}\")
    set(BRIKOLO_GAMESDIR \"\${CMAKE_INSTALL_PREFIX}/\${BRIKOLO_GAMESDIR}\")
  endif()
  set(BRIKOLO_APP_ID [[${BRIKOLO_APP_ID}]])
  configure_file([[${CMAKE_SOURCE_DIR}/data/app.desktop.in]]
                 [[${CMAKE_BINARY_DIR}/install/${BRIKOLO_APP_ID}.desktop]] @ONLY)
  file(INSTALL [[${CMAKE_BINARY_DIR}/install/${BRIKOLO_APP_ID}.desktop]]
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)")
install(FILES ${CMAKE_BINARY_DIR}/${BRIKOLO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS BRIKOLO_ICON_SIZES)
  install(FILES ${BRIKOLO_ICON_DIR}/brikolo-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${BRIKOLO_APP_ID}.png)
endforeach()
install(FILES ${BRIKOLO_ICON_DIR}/brikolo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${BRIKOLO_APP_ID}.svg)

# Compressed as Debian wants it, and with no name or time in the gzip
# header, so that two builds give the same bytes. The changelog and the
# copyright file are Debian's, installed by its tools.
set(BRIKOLO_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
add_custom_command(OUTPUT ${BRIKOLO_DOC_DIR}/brikolo.6.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BRIKOLO_DOC_DIR}
  COMMAND gzip -n -9 -c ${CMAKE_SOURCE_DIR}/data/brikolo.6 > ${BRIKOLO_DOC_DIR}/brikolo.6.gz
  DEPENDS data/brikolo.6
  COMMENT "Compressing the manual page")
add_custom_target(docs ALL DEPENDS ${BRIKOLO_DOC_DIR}/brikolo.6.gz)
install(FILES ${BRIKOLO_DOC_DIR}/brikolo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# What the checks of the package expect, from the one place that sets it.
string(REPLACE ";" " " icon_sizes "${BRIKOLO_ICON_SIZES}")
file(CONFIGURE OUTPUT package-facts.sh @ONLY CONTENT [[
# Written by CMake for the checks of the package: sourced, never edited.
id=@BRIKOLO_APP_ID@
version=@PROJECT_VERSION@
icon_sizes=(@icon_sizes@)
games_dir=@CMAKE_INSTALL_PREFIX@/@BRIKOLO_INSTALL_GAMESDIR@
]])

if(BRIKOLO_BENCHMARKS)
  add_subdirectory(bench)
endif()
