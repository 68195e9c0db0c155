# SPDX-FileCopyrightText: 2026 the Brikolo developers
# SPDX-License-Identifier: MIT
# The icon's generator for a cross build, which cannot run the programs it
# makes: a project of its own (tools/CMakeLists.txt) in this build's tree,
# configured and built by the build machine's compiler, whatever the
# toolchain of this one. Built at every build of this one, where it is
# relinked only when its source changed. Sets BRIKOLO_ICON_TOOL to the
# program and BRIKOLO_ICON_TOOL_TARGET to the target that builds it; the one
# target that draws each set of icons depends on both.
include(ExternalProject)
set(host_tools ${CMAKE_BINARY_DIR}/host-tools)
set(BRIKOLO_ICON_TOOL ${host_tools}/make_icon)
set(BRIKOLO_ICON_TOOL_TARGET host_make_icon)
ExternalProject_Add(${BRIKOLO_ICON_TOOL_TARGET}
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/tools
  BINARY_DIR ${host_tools}
  PREFIX ${host_tools}/external
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DBRIKOLO_WERROR=${BRIKOLO_WERROR}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${BRIKOLO_ICON_TOOL})
