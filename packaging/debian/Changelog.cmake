# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# debian/changelog names the release too: dpkg takes the Debian package's version from its
# first entry, and the time of every file in the package from that entry's date. Both must
# be this project's version and release date, or the package would say another release
# than the game, its metainfo and its man page. Read at configure time, so that no build
# goes on with the two apart.
set(_changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
if(NOT EXISTS ${_changelog})
  return()
endif()
file(STRINGS ${_changelog} _head LIMIT_COUNT 1)
file(STRINGS ${_changelog} _trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT _head MATCHES "^vusk-sandwich \\(([^)]+)\\) ")
  message(FATAL_ERROR "debian/changelog: its first line names no version: ${_head}")
endif()
set(_version ${CMAKE_MATCH_1})
if(NOT _trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog: its first entry has no date: ${_trailer}")
endif()
set(_day ${CMAKE_MATCH_1})
set(_year ${CMAKE_MATCH_3})
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _months ${CMAKE_MATCH_2} _month)
math(EXPR _month "${_month} + 1" OUTPUT_FORMAT DECIMAL)
if(_month LESS 10)
  set(_month 0${_month})
endif()
set(_date ${_year}-${_month}-${_day})
if(NOT _version STREQUAL PROJECT_VERSION OR NOT _date STREQUAL VUSK_RELEASE_DATE)
  message(FATAL_ERROR "debian/changelog names release ${_version} of ${_date}, "
    "CMakeLists.txt ${PROJECT_VERSION} of ${VUSK_RELEASE_DATE}: a new version needs a new "
    "entry in debian/changelog (dch -v VERSION), of the same day")
endif()
