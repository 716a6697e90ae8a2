# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The catalogue of every text a player reads, collected from src/ by Qt's lupdate.
#   cmake -DLUPDATE=... -DSOURCE_DIR=... -DCATALOGUE=... -P catalogue.cmake
# writes it; with -DCHECK_AGAINST=<the tree's catalogue> it fails instead when
# lupdate warns or the tree's catalogue lacks or keeps a text.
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
if(CHECK_AGAINST)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${CHECK_AGAINST} ${CATALOGUE}
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${CHECK_AGAINST} is not the catalogue of today's texts:\n${out}"
                        "Update it with: cmake --build <build folder> --target update_translations")
  endif()
endif()
