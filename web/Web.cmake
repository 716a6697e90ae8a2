# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The game built for WebAssembly with Qt for WebAssembly and Emscripten (web/package.sh).
# Included before any target exists, so that every target gets these settings.

# Qt's static plugins (the platform plugin for the browser) link themselves into the
# program only where Qt includes their packages, which Debian's Qt leaves to the project.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)
# Of the image formats the game reads PNG alone, which Qt's GUI library reads itself.
cmake_language(DEFER CALL qt_import_plugins vusk-sandwich EXCLUDE_BY_TYPE imageformats)

# Doubles are written by the C library's snprintf, as src/game/charconv.cpp's fallback does,
# not by the C++ library's std::to_chars: that one brings 100 KB of tables of powers of ten,
# which would be downloaded before the game starts. The digits are the same.
set(VUSK_CHARCONV_FALLBACK ON)

# The game is one program; the others are the rules' tests, run under node.
set(vusk_game "$<STREQUAL:$<TARGET_PROPERTY:NAME>,vusk-sandwich>")
set(vusk_not_game "$<NOT:${vusk_game}>")

# The player downloads every byte: the code is optimised for size, when compiled and once
# more by wasm-opt when the game is linked.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
add_link_options("$<${vusk_game}:-Oz>")

# Every message box and file dialog runs a nested event loop (QDialog::exec()), which in a
# browser can only wait by suspending the WebAssembly stack back to the page. The tests
# open no dialog, and each links in seconds without it instead of two minutes.
add_link_options("$<${vusk_game}:-sASYNCIFY>")
# Asyncify instruments every function that may be on the stack when the program suspends,
# and takes any call through a pointer as one that may: most of the program, a quarter of
# its size. These never are: they never run a loop of events, and no dialog is opened
# from them. Patterns of function names as the link sees them.
set(vusk_asyncify_remove
  # Allocation calls the new-handler, and a message the message handler, through pointers
  # that could reach anything: otherwise every caller of either would be instrumented.
  "operator new*" "operator delete*" "malloc" "free" "calloc" "realloc" "memalign"
  "aligned_alloc" "posix_memalign" "dlmalloc" "dlfree" "dlrealloc" "dlcalloc" "dlmemalign"
  "internal_memalign" "sbrk" "emscripten_builtin_*"
  "QDebug::*" "QMessageLogger::*" "qt_message_output*" "qt_message_print*" "qt_message_fatal*"
  "qDefaultMessageHandler*" "qFormatLogMessage*" "QMessagePattern::*"
  # Type information: meta-objects, casts, meta-types and variants.
  "QMetaObject::cast*" "QMetaObject::inherits*" "*::metaObject() const"
  "*::qt_metacast(char const*)" "QMetaType::*" "QVariant::*"
  "QtPrivate::QMetaTypeForType*" "QtPrivate::QDebugStreamOperatorForType*"
  "QtPrivate::QEqualityOperatorForType*" "QtPrivate::QLessThanOperatorForType*"
  "QtPrivate::QDataStreamOperatorForType*" "QtPrivate::QMetaTypeInterfaceWrapper*"
  # The libraries Qt builds in: HarfBuzz, FreeType, PCRE2, libpng and zlib.
  "hb_*" "_hb_*" "OT::*" "AAT::*" "CFF::*" "graph::*"
  "FT_*" "ft_*" "tt_*" "TT_*" "cff_*" "ps_*" "t1_*" "T1_*" "af_*" "sfnt_*" "QT_FT_*" "qt_ft_*"
  "pcre2_*" "_pcre2_*" "png_*" "z_*" "inflate*" "deflate*"
  # Painting and images.
  "QPainter::*" "QPainterPrivate::*" "QPaintEngine*" "QRasterPaintEngine*" "QRasterizer*"
  "QSpanData*" "QClipData*" "QRasterBuffer*" "qt_blend*" "qt_fetch*" "qt_memfill*"
  "qt_memrotate*" "qt_scale*" "qt_transform*" "qt_bitmapblit*" "qt_alphamapblit*"
  "qt_alphargbblit*" "qt_rectfill*" "blend_*" "fetch*" "comp_func*" "convert*"
  "QImage::*" "QImageData::*" "QPixmap::*" "QPlatformPixmap*" "QRasterPlatformPixmap*"
  "QPainterPath*" "QStroker*" "QDashStroker*" "QStrokerOps*" "QBezier*" "QPolygon*"
  "QTransform*" "QRegion*" "QColor*" "QBrush*" "QPen*" "QGradient*" "QLinearGradient*"
  "QRadialGradient*" "QConicalGradient*" "QGradientCache*" "QOpenGL*" "QRhi*" "QShader*"
  # Text: layout, fonts, documents.
  "QTextEngine*" "QTextLayout*" "QTextLine*" "QTextItem*" "QFontEngine*" "QFreetypeFace*"
  "QTextureGlyphCache*" "QImageTextureGlyphCache*" "QFontMetrics*" "QFont::*" "QFontPrivate*"
  "QFontDatabase*" "QFontCache*" "QFreeTypeFontDatabase*" "QGlyph*"
  "QTextDocument*" "QTextCursor*" "QTextBlock*" "QTextFormat*" "QTextCharFormat*" "QTextHtml*"
  "QTextEdit*" "QPlainTextEdit*" "QPlainTextDocumentLayout*" "QCss*"
  # Strings, locales, dates and times, regular expressions, addresses, JSON and CBOR.
  "QString::*" "QStringView::*" "QByteArray::*" "QLatin1String*" "QLocale*" "QLocaleData*"
  "QUnicodeTables*" "QChar::*" "QDate::*" "QTime::*" "QDateTime::*" "QDateTimePrivate*"
  "QTimeZone*" "QCalendar*" "QRegularExpression*" "QUrl*" "QJson*" "QCbor*"
  # The styles: what they draw and measure.
  "QStyleOption*" "QCommonStyle::*" "QFusionStyle::*" "QWindowsStyle::*" "QProxyStyle::*"
  "qDrawShade*" "qDrawWinPanel*" "qDrawPlainRect*" "QStyleHelper*"
  # Hash tables, the C++ library's streams and locales, settings files, XML (the MIME
  # types), PNG, pictures, item models of items, and spin boxes, which the game never shows.
  "QHash*" "QHashPrivate::*" "QXmlStream*"
  "QConfFileSettingsPrivate::*" "QPngHandler*" "QPicture*" "QRgbaFloat*" "QStandardItem*"
  "QAbstractSpinBox*" "QSpinBox*" "QDoubleSpinBox*"
  "std::__2::time_get*" "std::__2::time_put*" "std::__2::num_get*" "std::__2::num_put*"
  "std::__2::__num_get*" "std::__2::__num_put*" "std::__2::money*" "std::__2::ctype*"
  "std::__2::numpunct*" "std::__2::moneypunct*" "std::__2::basic_streambuf*"
  "std::__2::basic_ostream*" "std::__2::basic_istream*" "std::__2::basic_stringbuf*"
  "std::__2::basic_ios*" "std::__2::ios_base*" "std::__2::locale*"
  "std::__2::istreambuf_iterator*" "std::__2::ostreambuf_iterator*"
  "std::__2::__sort*" "std::__2::__stable_sort*"
)
list(JOIN vusk_asyncify_remove "\",\"" vusk_asyncify_remove_json)
file(WRITE ${CMAKE_BINARY_DIR}/asyncify-remove.json "[\"${vusk_asyncify_remove_json}\"]\n")
add_link_options("$<${vusk_game}:-sASYNCIFY_REMOVE=@${CMAKE_BINARY_DIR}/asyncify-remove.json>")

# main() returns to the browser by a throw of "unwind" that nothing catches when the program
# was resumed by asyncify, and Qt's clipboard drops a promise that WebKit rejects:
# web/runtime/post.js catches both where they arise, so that no error shows in the console at
# every start.
set(vusk_web_post "${CMAKE_CURRENT_LIST_DIR}/runtime/post.js")
add_link_options("$<${vusk_game}:--post-js=${vusk_web_post}>")
cmake_language(DEFER CALL set_property TARGET vusk-sandwich APPEND PROPERTY LINK_DEPENDS "${vusk_web_post}")

# The save folder's copy of the browser's storage (src/web/platform.cpp).
set(vusk_web_save_folder "${CMAKE_CURRENT_LIST_DIR}/runtime/save-folder.js")
add_link_options("$<${vusk_game}:--pre-js=${vusk_web_save_folder}>")
cmake_language(DEFER CALL set_property TARGET vusk-sandwich APPEND PROPERTY LINK_DEPENDS "${vusk_web_save_folder}")

# The JavaScript that the game's C++ calls (src/web/), as a library of functions that the
# program imports by name.
set(vusk_web_library "${CMAKE_CURRENT_LIST_DIR}/runtime/library.js")
add_link_options("$<${vusk_game}:--js-library=${vusk_web_library}>")
cmake_language(DEFER CALL set_property TARGET vusk-sandwich APPEND PROPERTY LINK_DEPENDS "${vusk_web_library}")

# The program comes in two parts, so that a first visit waits for the start screen only:
# vusk-sandwich.wasm holds what the game runs from its start to playing in the main window,
# vusk-sandwich.deferred.wasm the rest (dialogs, message boxes, the ending), which the page
# fetches once the game shows (runtime/split.js). The link leaves the whole program as
# vusk-sandwich.wasm.orig, and as vusk-sandwich.wasm the same program made to record the
# functions it runs (runtime/profile.js), which plays as a whole. web/package.sh plays that
# one's start in a browser and splits the whole program by what it ran (split/split.sh):
# Binaryen's wasm-split splits by the functions' names, which the link keeps for it
# (--profiling-funcs) and the split leaves out. runtime/accessibility.js, the game's
# accessibility mirrored into the page, comes between the two: the second part's arrival
# starts it, and the recorder, which never fetches that part, records none of it.
set(vusk_web_split_post "${CMAKE_CURRENT_LIST_DIR}/runtime/split.js"
    "${CMAKE_CURRENT_LIST_DIR}/runtime/accessibility.js" "${CMAKE_CURRENT_LIST_DIR}/runtime/profile.js")
add_link_options("$<${vusk_game}:-sSPLIT_MODULE>" "$<${vusk_game}:--profiling-funcs>"
                 "$<${vusk_game}:-Wno-experimental>")
foreach(js IN LISTS vusk_web_split_post)
  add_link_options("$<${vusk_game}:--post-js=${js}>")
endforeach()
# The deferred call sees these variables as they are at the end of the top folder.
cmake_language(DEFER CALL set_property TARGET vusk-sandwich APPEND PROPERTY LINK_DEPENDS
  ${vusk_web_split_post})

# The page's scripts hand the game text in its own memory (the mirror for screen readers,
# the style images' file name).
add_link_options("$<${vusk_game}:-sEXPORTED_FUNCTIONS=_main,_malloc,_free>")

# The tests run under node (tests/web/wasm-test.js): they hand their exit status to it and
# read and write the machine's own files. The game never ends its runtime, the page
# outlives it.
add_link_options("$<${vusk_not_game}:-sEXIT_RUNTIME=1>" "$<${vusk_not_game}:-sNODERAWFS=1>")

# Qt links every program with exceptions that cannot be caught (a throw ends the program),
# which is what the game wants. The tests check that the rules throw where they must, so
# they catch exceptions. As a link library the setting comes after Qt's own on the command
# line, and the last one given wins. So does the level of optimisation: the tests' code is
# compiled as the game's is, only wasm-opt's size passes are left out of their link.
function(vusk_web_test name)
  target_compile_options(${name} PRIVATE -fexceptions)
  target_link_libraries(${name} PRIVATE -fexceptions "-sDISABLE_EXCEPTION_CATCHING=0" -O1)
endfunction()
