# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The catalogue of every text a player reads, collected from src/ by Qt's lupdate.
#   cmake -DLUPDATE=... -DSOURCE_DIR=... -DCATALOGUE=... -P catalogue.cmake
# writes it; with -DCHECK_AGAINST=<the tree's catalogue> it updates a copy of that
# and fails when lupdate warns or the tree's catalogue lacks a text or keeps one
# that is gone.
# Texts of the rules (game/, ending/) are marked with VUSK_TRANSLATABLE, which
# the rules define for lupdate's sake alone: they include nothing of Qt's.
if(CHECK_AGAINST)
  file(COPY_FILE ${CHECK_AGAINST} ${CATALOGUE})
endif()
execute_process(
  COMMAND ${LUPDATE} -no-obsolete -locations none -extensions cpp,h
          -tr-function-alias QT_TRANSLATE_NOOP+=VUSK_TRANSLATABLE
          ${SOURCE_DIR}/src -ts ${CATALOGUE}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}):\n${out}${err}")
endif()
# lupdate says what it cannot take (a tr() of a variable, a context it cannot
# tell) on its error stream and goes on.
if(err MATCHES "[a-z]")
  message(FATAL_ERROR "lupdate warned:\n${err}")
endif()
# Judged by what lupdate says it found rather than by the bytes it writes, which
# may differ between Qt's releases (Debian 12 has 6.4, Debian 13 6.8).
if(CHECK_AGAINST)
  if(NOT out MATCHES "\\(0 new and " OR out MATCHES "obsolete")
    message(FATAL_ERROR "${CHECK_AGAINST} is not the catalogue of today's texts:\n${out}"
                        "Update it with: cmake --build <build folder> --target update_translations")
  endif()
endif()
