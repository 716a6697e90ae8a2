#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser game's build, run with the toolchain of scripts/release.sh's Debian (by
# web/package.sh, which splits and packs what this builds): Qt for WebAssembly from Debian's
# qt6-base source with Debian's Emscripten, once per version and options (cached outside the
# clone), then the game in build-web/ and the rules' tests under node.
#
#   web/build.sh [--qt-only|--build-only]
#
# --qt-only stops after Qt, --build-only after the game (build-web/vusk-sandwich.wasm is the
# whole program, which web/split/split.sh records and splits).
# Environment: VUSK_CACHE (scripts/release.sh), VUSK_JOBS (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=${1:-}
case "$mode" in
    ''|--qt-only|--build-only) ;;
    *) echo "usage: $0 [--qt-only|--build-only]" >&2; exit 2 ;;
esac
jobs=${VUSK_JOBS:-$(nproc)}
build=$root/build-web

. scripts/deps.sh
. scripts/qt.sh
vusk_on_release || { echo "$0: run it with Debian $vusk_release's toolchain (vusk_release_run)" >&2; exit 2; }
qt_version=$(vusk_qt_version)
em_version=$(cat /usr/share/emscripten/emscripten-version.txt)

# Emscripten's link step runs node scripts that need Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Qt's CMake wants an Emscripten SDK: EMSDK naming a folder with .emscripten and
# upstream/emscripten/ holding Emscripten. Debian's /usr/share/emscripten is one such
# folder, with emcc and the other commands in it, so the stand-in SDK links to it whole.
export EMSDK=$vusk_cache/emsdk-$em_version
if [ ! -x "$EMSDK/upstream/emscripten/emcc" ]; then
    rm -rf "$EMSDK"
    mkdir -p "$EMSDK/upstream"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" > "$EMSDK/.emscripten"
    ln -s /usr/share/emscripten "$EMSDK/upstream/emscripten"
fi

# --- Qt for WebAssembly, built once per version, options, patch and Emscripten -----------
# Static and without threads; built for size. OpenGL stays on: Qt builds its platform's
# backing store only with it, though that draws on 2D canvases and the page needs no WebGL.
qt_options=(
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_optimize_size=ON
    # Checks of Qt's own code that cost size in every function and guard nothing the
    # browser's sandbox does not.
    -DFEATURE_trivial_auto_var_init_pattern=OFF -DFEATURE_libcpp_hardening=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_jpeg=OFF -DFEATURE_gestures=OFF -DFEATURE_commandlineparser=OFF
    -DFEATURE_sharedmemory=OFF -DFEATURE_systemsemaphore=OFF -DFEATURE_movie=OFF
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_textodfwriter=OFF
    # Widgets that a static build would still carry, through the virtual functions and
    # meta-objects of those the game uses.
    -DFEATURE_graphicsview=OFF -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF
    -DFEATURE_tabwidget=OFF -DFEATURE_tabbar=OFF -DFEATURE_toolbox=OFF
    -DFEATURE_style_stylesheet=OFF -DFEATURE_cssparser=OFF
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_tableview=OFF
    -DFEATURE_tablewidget=OFF -DFEATURE_treewidget=OFF -DFEATURE_columnview=OFF
    -DFEATURE_datawidgetmapper=OFF -DFEATURE_splashscreen=OFF -DFEATURE_whatsthis=OFF
    -DFEATURE_commandlinkbutton=OFF -DFEATURE_fontcombobox=OFF
    -DFEATURE_wizard=OFF -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF
    -DFEATURE_progressdialog=OFF -DFEATURE_errormessage=OFF -DFEATURE_inputdialog=OFF
    -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF -DFEATURE_undogroup=OFF -DFEATURE_undoview=OFF
    -DFEATURE_syntaxhighlighter=OFF -DFEATURE_textbrowser=OFF
    -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF -DFEATURE_keysequenceedit=OFF
    # Animations, which the game never asks for though Qt's widgets set some up at the start,
    # and the calendars of other eras than the Gregorian, whose tables of month names for
    # every language would be downloaded before the game starts.
    -DFEATURE_animation=OFF
    -DFEATURE_jalalicalendar=OFF -DFEATURE_hijricalendar=OFF -DFEATURE_islamiccivilcalendar=OFF
)
qt_patches=(web/qt/*.patch)
# The MIME types Qt builds in: the few the save folder holds, not the whole database.
qt_mime=web/qt/mime.xml
# What configure's tests answer for this Qt and this Emscripten, where they are known.
qt_answers=web/qt/configure-answers.cmake
grep -qx "# For: Qt $qt_version with Emscripten $em_version" "$qt_answers" || qt_answers=
# The answers are what configure's tests would find: no part of the key.
key=$( { printf '%s\n' "${qt_options[@]}" "$em_version"; cat "${qt_patches[@]}" "$qt_mime"; } \
       | sha256sum | cut -c1-12)

# The answers of configure's tests in a build folder, as configure-answers.cmake
# holds them.
configure_answers() {  # CMakeCache.txt
    sed -n -E 's/^((TEST_|HAVE_)[A-Za-z0-9_]+|CMAKE_HAVE_LIBC_PTHREAD):INTERNAL=(.*)$/set(\1 "\3" CACHE INTERNAL "")/p' "$1" \
        | LC_ALL=C sort
}
qt=$vusk_cache/qt-$qt_version-wasm-$key

build_qt() {
    local src wasm_src
    src=$(vusk_qt_source "$vusk_cache")
    # A copy of the source of our own, patched: the Windows build uses Debian's as it is.
    wasm_src=$vusk_cache/src-wasm-$key/$(basename "$src")
    rm -rf "$vusk_cache/src-wasm-$key"
    mkdir -p "$vusk_cache/src-wasm-$key"
    cp -a "$src" "$wasm_src"
    local p
    for p in "${qt_patches[@]}"; do patch -d "$wasm_src" -p1 -s < "$p"; done
    cp "$qt_mime" "$wasm_src/src/corelib/mimetypes/3rdparty/tika-mimetypes.xml"
    echo "== Building Qt $qt_version for WebAssembly into $qt (once; 20 to 35 minutes on 2 cores)"
    local started=$SECONDS
    rm -rf "$qt" "$qt.build"
    mkdir -p "$qt.build"
    # Precompiled headers, which Qt leaves off for WebAssembly unless asked (-pch): they
    # and the answers above make most of the build's time go to compiling.
    (cd "$qt.build" && "$wasm_src/configure" -platform wasm-emscripten -static -release -pch \
        -qt-host-path /usr -prefix "$qt" -- \
        ${qt_answers:+-C "$root/$qt_answers"} \
        -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
        "${qt_options[@]}") > "$qt.configure.log" 2>&1 \
        || { tail -50 "$qt.configure.log"; exit 1; }
    echo "== Qt configured in $((SECONDS - started)) s${qt_answers:+, with the answers of $qt_answers}"
    if [ -z "$qt_answers" ]; then
        configure_answers "$qt.build/CMakeCache.txt" > "$qt.configure-answers.cmake"
        echo "== Its tests' answers, for web/qt/configure-answers.cmake: $qt.configure-answers.cmake"
    fi
    cmake --build "$qt.build" -j "$jobs"
    cmake --install "$qt.build" > /dev/null
    rm -rf "$qt.build" "$vusk_cache/src-wasm-$key"
    echo "== Qt built in $((SECONDS - started)) s"
}

vusk_qt_build_once "$qt" "$qt_version $em_version ${qt_options[*]}" build_qt
[ "$mode" = --qt-only ] && exit 0

# --- The game ----------------------------------------------------------------------------
echo "== Building the game for WebAssembly (build-web/)"
started=$SECONDS
vusk_build_dir_for "$build" "$qt"
# Qt's source gives the style images that the package keeps beside the program.
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DVUSK_QT_SOURCE_DIR="$(vusk_qt_source "$vusk_cache")" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);$root/tests/web/wasm-test.js" \
    > "$build/configure.log" 2>&1 || { tail -50 "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target vusk-sandwich
echo "== Game built in $((SECONDS - started)) s"
[ "$mode" = --build-only ] && exit 0

# --- The rules' tests under node ---------------------------------------------------------
# The tests of the rules need no window, so they run as they are, the numbers' text
# included. The window's tests need a platform plugin, which Qt for WebAssembly has only
# in a browser page.
rules_tests=(tst_game tst_savefile tst_ending tst_charconv)
present=()
for t in "${rules_tests[@]}"; do
    grep -q "^vusk_test($t " tests/CMakeLists.txt && present+=("$t")
done
echo "== The rules' tests under node: ${present[*]}"
started=$SECONDS
cmake --build "$build" -j "$jobs" --target "${present[@]}"
ctest --test-dir "$build" --output-on-failure -R "^($(IFS='|'; echo "${present[*]}"))\$"
echo "== Tests built and run in $((SECONDS - started)) s"
