# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What players install on Windows, packed by CPack (packaging/windows/). The Debian
# package is built from debian/ by Debian's own tools (packaging/debian/package.sh).
if(NOT WIN32)
  return()
endif()
set(CPACK_PACKAGE_NAME vusk-sandwich)
set(CPACK_PACKAGE_VENDOR "vusk")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Incremental clicker game about collecting vusk")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/dist)

include(${CMAKE_CURRENT_LIST_DIR}/windows/PackageWindows.cmake)

include(CPack)
