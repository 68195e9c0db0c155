# SPDX-FileCopyrightText: 2026 the Brikolo developers
# SPDX-License-Identifier: MIT
# The Windows program: the window layer on the Windows API, one statically
# linked brikolo.exe with its icon, manifest and version inside, and the MSI
# that installs it.
# One file a player can carry, and tests that run as they are: the
# compiler's own libraries inside, and imports of Windows' own DLLs only.
add_link_options(-static)
# A release carries no symbols.
add_link_options($<$<CONFIG:Release,MinSizeRel>:-s>)
# And no time of its link in its header: two builds of one commit give the
# same program, and the same installer.
add_link_options(-Wl,--no-insert-timestamp)

brikolo_backend(brikolo_platform win32 SOURCES application.cpp clock.cpp controls.cpp forms.cpp graphics.cpp)
target_link_libraries(brikolo_platform PRIVATE user32 gdi32)

# The icon is drawn by the project's own generator, a program of the build
# machine built inside this build.
include(cmake/host-icon-tool.cmake)
# The sizes Windows asks for at every scale: small icons of 16 to 32 pixels
# (title bar, task bar), large ones of 32 to 64 (task switcher, desktop), and
# 256 for the largest views of the explorer.
set(BRIKOLO_ICO_SIZES 16 20 24 32 40 48 64 256)
set(BRIKOLO_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(BRIKOLO_ICO ${BRIKOLO_ICON_DIR}/brikolo.ico)
add_custom_command(OUTPUT ${BRIKOLO_ICO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${BRIKOLO_ICON_DIR}
  COMMAND ${BRIKOLO_ICON_TOOL} ${BRIKOLO_ICON_DIR} --ico ${BRIKOLO_ICO_SIZES}
  DEPENDS ${BRIKOLO_ICON_TOOL} ${BRIKOLO_ICON_TOOL_TARGET}
  COMMENT "Drawing the Windows icon")
# Its one owner: every target that compiles the resource, or packs the icon,
# waits for this one, so that no two of them draw it at once.
add_custom_target(windows_icon DEPENDS ${BRIKOLO_ICO})
add_dependencies(windows_icon ${BRIKOLO_ICON_TOOL_TARGET})

set(BRIKOLO_MANIFEST ${CMAKE_BINARY_DIR}/brikolo.manifest)
configure_file(src/platform/win32/brikolo.manifest.in ${BRIKOLO_MANIFEST} @ONLY)
configure_file(src/platform/win32/brikolo.rc.in ${CMAKE_BINARY_DIR}/brikolo.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/brikolo.rc PROPERTIES OBJECT_DEPENDS "${BRIKOLO_ICO};${BRIKOLO_MANIFEST}")

add_executable(brikolo WIN32 src/pbrikolo.cpp ${CMAKE_BINARY_DIR}/brikolo.rc)
target_link_libraries(brikolo PRIVATE brikolo_board)
add_dependencies(brikolo windows_icon)

# The installer, by msitools' wixl through cmake/build-msi, which makes it
# the same bytes from the same sources and finds its tools on the path.
foreach(tool wixl msibuild msiinfo faketime)
  find_program(${tool}_program ${tool} REQUIRED)
endforeach()
# wixl takes the files to install by paths from its working directory.
block(SCOPE_FOR VARIABLES)
  set(BRIKOLO_EXE brikolo.exe)
  cmake_path(RELATIVE_PATH BRIKOLO_ICO BASE_DIRECTORY ${CMAKE_BINARY_DIR})
  configure_file(data/brikolo.wxs.in ${CMAKE_BINARY_DIR}/brikolo.wxs @ONLY)
endblock()
set(BRIKOLO_MSI ${CMAKE_BINARY_DIR}/brikolo-${PROJECT_VERSION}.msi)
add_custom_command(OUTPUT ${BRIKOLO_MSI}
  COMMAND ${PROJECT_SOURCE_DIR}/cmake/build-msi ${CMAKE_BINARY_DIR}/brikolo.wxs ${BRIKOLO_MSI}
  DEPENDS brikolo windows_icon ${CMAKE_BINARY_DIR}/brikolo.wxs ${PROJECT_SOURCE_DIR}/cmake/build-msi
          ${PROJECT_SOURCE_DIR}/debian/changelog
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Building the installer")
add_custom_target(msi ALL DEPENDS ${BRIKOLO_MSI})

# The baseline of the benchmarks under Wine: `make bench`.
add_executable(empty_window WIN32 EXCLUDE_FROM_ALL bench/empty_window_win32.cpp)
target_link_options(empty_window PRIVATE -municode)
target_link_libraries(empty_window PRIVATE user32 gdi32)
