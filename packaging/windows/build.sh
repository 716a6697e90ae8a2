#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows game's build, run with the toolchain of scripts/release.sh's Debian (by
# packaging/windows/package.sh, which tests and packs what this builds): Qt for Windows
# from Debian's qt6-base source, once per version, target and options (cached outside the
# clone), then the game and its tests in build-windows-ARCH/.
#
#   packaging/windows/build.sh x86_64|i686 [--qt-only]
#
# Environment: VUSK_CACHE (scripts/release.sh), VUSK_JOBS (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

arch=${1:-}
mode=${2:-}
case "$arch" in
    x86_64|i686) ;;
    *) echo "usage: $0 x86_64|i686 [--qt-only]" >&2; exit 2 ;;
esac
triple=$arch-w64-mingw32
jobs=${VUSK_JOBS:-$(nproc)}
build=$root/build-windows-$arch

. scripts/deps.sh
. scripts/qt.sh
vusk_on_release || { echo "$0: run it with Debian $vusk_release's toolchain (vusk_release_run)" >&2; exit 2; }
qt_version=$(vusk_qt_version)

# --- Qt for Windows ----------------------------------------------------------------------
# Everything the game does not use is left out. OpenGL must be switched off at its input,
# and Debian's source has no wintab for tablet events. Qt 6.8's font database compiles only
# with DirectWrite and Direct2D, though the game draws its text with Qt's FreeType engine
# (src/main.cpp); Direct2D 1.1 goes, and with it the Direct2D platform plugin.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_optimize_size=ON
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_icu=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_jpeg=OFF -DFEATURE_zstd=OFF
    -DFEATURE_opengl=OFF -DINPUT_opengl=no
    -DFEATURE_direct2d1_1=OFF -DFEATURE_directwrite3=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_textodfwriter=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    # Widgets the game never shows, as in the web build: Qt's DLLs travel with the game
    # alone, and they build in minutes less. Tabs, table views, input dialogs, the graphics
    # view and style sheets stay: the Windows style plugin uses them without asking whether
    # they are there (Windows 11's look: its menus' drop shadow, the application's sheet).
    -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF
    -DFEATURE_toolbox=OFF
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF
    -DFEATURE_wizard=OFF -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF
    -DFEATURE_progressdialog=OFF -DFEATURE_errormessage=OFF
    -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF -DFEATURE_undogroup=OFF -DFEATURE_undoview=OFF
    -DFEATURE_syntaxhighlighter=OFF -DFEATURE_textbrowser=OFF
    -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF -DFEATURE_keysequenceedit=OFF
)
# The licence lines of the toolchain files do not change what is built, so they are no part
# of the key.
key=$( { printf '%s\n' "${qt_options[@]}"
         cat packaging/windows/toolchain-mingw.cmake "packaging/windows/toolchain-mingw-$arch.cmake" | grep -v '^# SPDX-'; } \
       | sha256sum | cut -c1-12)
qt=$vusk_cache/qt-$qt_version-$triple-$key

build_qt() {
    local src
    src=$(vusk_qt_source "$vusk_cache")
    echo "== Building Qt $qt_version for $triple into $qt (once; 25 to 45 minutes on 2 cores)"
    local started=$SECONDS
    rm -rf "$qt" "$qt.build"
    mkdir -p "$qt"
    # Qt's own toolchain file points at this one: keep a copy beside Qt, not in the clone.
    cp packaging/windows/toolchain-mingw.cmake "packaging/windows/toolchain-mingw-$arch.cmake" "$qt/"
    cmake -S "$src" -B "$qt.build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt/toolchain-mingw-$arch.cmake" \
        -DCMAKE_INSTALL_PREFIX="$qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
        "${qt_options[@]}" > "$qt.configure.log" 2>&1 \
        || { tail -50 "$qt.configure.log"; exit 1; }
    echo "== Qt configured in $((SECONDS - started)) s"
    cmake --build "$qt.build" -j "$jobs"
    cmake --install "$qt.build" > /dev/null
    rm -rf "$qt.build"
    echo "== Qt built in $((SECONDS - started)) s"
}

vusk_qt_build_once "$qt" "$qt_version ${qt_options[*]}" build_qt
[ "$mode" = --qt-only ] && exit 0

# --- The game ----------------------------------------------------------------------------
echo "== Building the game for $triple (build-windows-$arch/)"
vusk_build_dir_for "$build" "$qt"
# The notice and licence texts for the packages, from this Qt and Debian's source of it.
packaging/windows/notices.sh "$build/notices" "$qt" "$(vusk_qt_source "$vusk_cache")" "$triple"
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DVUSK_WINDOWS_NOTICES="$build/notices" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/tests/windows/wine-test.sh" \
    -DCMAKE_INSTALL_BINDIR=. > "$build/configure.log" 2>&1 \
    || { tail -50 "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs"
