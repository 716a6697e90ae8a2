#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows game, cross-built with MinGW-w64 and Qt for Windows from Debian's own
# qt6-base source, both of scripts/release.sh's Debian (on an older host, in a root of that
# release: packaging/windows/build.sh), tested here: every test program under Wine, then a
# portable zip and an installer written to dist/, and the installer tried under Wine
# (packaging/windows/try-installer.sh).
#
#   packaging/windows/package.sh x86_64|i686 [--test-only|--qt-only|--deps-only]
#
# --test-only stops after the tests, --qt-only after building Qt, --deps-only once this
# machine has what the tests need. Environment:
#   VUSK_CACHE   where the Debian root and the Qt builds live (scripts/release.sh)
#   VUSK_JOBS    parallel compile jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

arch=${1:-}
mode=${2:-package}
usage() { echo "usage: $0 x86_64|i686 [--test-only|--qt-only|--deps-only]" >&2; exit 2; }
case "$arch" in
    x86_64) debarch=x86-64 ;;
    i686) debarch=i686 ;;
    *) usage ;;
esac
case "$mode" in
    package|--test-only|--qt-only|--deps-only) ;;
    *) usage ;;
esac
triple=$arch-w64-mingw32
build=$root/build-windows-$arch

. scripts/deps.sh
. scripts/release.sh

# --- What the build and the tests need ---------------------------------------------------
# The build's toolchain, in the release (which CI's background Qt build installs itself:
# its apt is not the host's), and what runs the tests here.
build_packages=(cmake ninja-build qt6-base-dev qt6-base-dev-tools dpkg-dev
                mingw-w64 "g++-mingw-w64-$debarch-posix" nsis)
if [ "$mode" != --deps-only ] || vusk_on_release; then
    vusk_release_need "${build_packages[@]}"
fi
if [ "$mode" = --qt-only ]; then
    vusk_release_run packaging/windows/build.sh "$arch" --qt-only
    exit
fi
# (debootstrap makes the root where there is to be one: installed here, with the rest, as
# CI's background build installs nothing on this machine.)
vusk_need cmake fonts-liberation2 unzip xvfb xauth $(vusk_on_release || echo debootstrap)
# Wine, with its i386 half for the 32-bit game and its installer where they can run.
. packaging/windows/wine.sh
vusk_need_wine
# The tests come before the packages: stop before Qt's long build when they cannot run.
vusk_wine_can_run "$arch" || exit 1
[ "$mode" = --deps-only ] && exit 0

vusk_release_run packaging/windows/build.sh "$arch"
qt=$(sed -n 's|^Qt6_DIR:PATH=\(.*\)/lib/cmake/Qt6$|\1|p' "$build/CMakeCache.txt")

# --- Tests under Wine --------------------------------------------------------------------
vusk_wine_prefix "$build/wine" "$arch"
# The compiler's runtime DLLs, of the release that built the game.
gcc_dll_dir=$(dirname "$(vusk_release_run "$triple-g++-posix" -print-file-name=libstdc++-6.dll)")
winpath() { echo "Z:${1//\//\\}"; }
export WINEPATH="$(winpath "$qt/bin");$(winpath "$(vusk_release_path "$gcc_dll_dir")");$(winpath "$(vusk_release_path "/usr/$triple/lib")")"
echo "== Tests under Wine ($triple)"
# Under Xvfb: one test runs on Windows' own platform plugin, with real windows. Wine's
# processes end with the display.
xvfb-run -a bash -c 'ctest --test-dir "$1" --output-on-failure; status=$?; wineserver -k; exit $status' \
    _ "$build"
[ "$mode" = --test-only ] && exit 0

# --- Zip and installer -------------------------------------------------------------------
echo "== Packing into dist/"
# CPack stages the files in the build folder; only the zip and the installer go to dist/.
rm -rf "$build/cpack"
(cd "$build" && vusk_release_run cpack -G "ZIP;NSIS" -B "$build/cpack")
mkdir -p dist
name=vusk-sandwich-$(sed -n 's/^project(VuskSandwich VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name+=-$([ "$arch" = i686 ] && echo win32 || echo win64)
mv "$build/cpack/$name.zip" "$build/cpack/$name-setup.exe" dist/
ls -l "dist/$name.zip" "dist/$name-setup.exe"

# --- The installer tried -----------------------------------------------------------------
packaging/windows/try-installer.sh "$arch" "dist/$name-setup.exe" "dist/$name.zip"
