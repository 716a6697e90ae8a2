#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The game in a browser: Qt for WebAssembly and the game built with the toolchain of
# scripts/release.sh's Debian (web/build.sh: on an older host in a root of that release),
# the program split in two here by what its start runs (web/split/split.sh, which plays it
# in Chromium), then dist/vusk-sandwich-<version>-web/ (index.html at its top, with
# precompressed twins, for a static web server of one's own) and
# dist/vusk-sandwich-<version>-web-host.zip (the same files at the zip's top without the
# twins, for a game host: itch.io, Netlify, Cloudflare Pages, GitHub Pages).
#
#   web/package.sh [--qt-only|--build-only|--test-only|--deps-only]
#
# --qt-only stops after building Qt, --build-only after building the game (build-web/, whose
# vusk-sandwich.wasm is the whole program, made to record the functions it runs),
# --test-only after running the rules' tests under node, --deps-only once the packages the
# build needs are installed. Environment:
#   VUSK_CACHE   where the Debian root and the Qt builds live (scripts/release.sh)
#   VUSK_JOBS    parallel compile jobs (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

mode=${1:-package}
case "$mode" in
    package|--qt-only|--build-only|--test-only|--deps-only) ;;
    *) echo "usage: $0 [--qt-only|--build-only|--test-only|--deps-only]" >&2; exit 2 ;;
esac
build=$root/build-web

. scripts/deps.sh
. scripts/release.sh

# --- What the build needs, in the release (which CI's background Qt build installs itself:
# its apt is not the host's); debootstrap makes the root where there is to be one.
build_packages=(cmake ninja-build qt6-base-dev qt6-base-dev-tools dpkg-dev patch emscripten
                binaryen fonts-liberation2 fonttools nodejs)
if [ "$mode" != --deps-only ] || vusk_on_release; then
    vusk_release_need "${build_packages[@]}"
fi
vusk_on_release || vusk_need debootstrap
[ "$mode" = --deps-only ] && exit 0

case "$mode" in
    --qt-only|--build-only) vusk_release_run web/build.sh "$mode"; exit ;;
    *) vusk_release_run web/build.sh ;;
esac
[ "$mode" = --test-only ] && exit 0

# --- The program in two parts -----------------------------------------------------------
vusk_need chromium nodejs
vusk_npm_ci
web/split/split.sh "$build"

# --- The folder and the host's zip -------------------------------------------------------
version=$(sed -n 's/^project(VuskSandwich VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=vusk-sandwich-$version-web
out=dist/$name
host_zip=dist/$name-host.zip
echo "== Packing into $out/"
rm -rf "$out" "$out.zip" "$host_zip"
mkdir -p "$out"
# The game (its two parts, and Qt's style images where they are kept beside it) and Qt's
# loader; the page, its scripts, its manifest and the font's licence from web/page/; the icons the
# page and the manifest name.
cp "$build/vusk-sandwich.js" "$build/qtloader.js" "$build/split/vusk-sandwich.wasm" \
   "$build/split/vusk-sandwich.deferred.wasm" "$out/"
[ ! -f "$build/vusk-sandwich-style.rcc" ] || cp "$build/vusk-sandwich-style.rcc" "$out/"
cp -r web/page/. "$out/"
for icon in $(grep -oh 'icons/[0-9x]*/vusk-sandwich\.png' "$out/index.html" "$out"/*.webmanifest | sort -u); do
    mkdir -p "$out/$(dirname "$icon")"
    cp "resources/$icon" "$out/$icon"
done
cp LICENSES/GPL-3.0-or-later.txt "$out/"
# The program's folder named by its contents, the page's progress bar, the service worker's
# list of files and its version, the hosts' _headers, and the precompressed twins (NAME.br,
# NAME.gz) that a server of one's own can send in place of compressing.
node web/pack.js "$out"
node web/host-zip.js "$out" "$host_zip"
# Each file as it is, gzipped, and as a server that sends the twins sends it (its .br, or the
# file itself where it has none: the images). A host compresses on the fly, or not at all.
total=0
total_gz=0
total_br=0
twins=0
for f in $(find "$out" -type f | sort); do
    case "$f" in *.br|*.gz) [ -f "${f%.*}" ] && { twins=$((twins + $(stat -c %s "$f"))); continue; } ;; esac
    size=$(stat -c %s "$f")
    gz=$(gzip -9c "$f" | wc -c)
    br=$size
    [ -f "$f.br" ] && br=$(stat -c %s "$f.br")
    total=$((total + size))
    total_gz=$((total_gz + gz))
    total_br=$((total_br + br))
    printf '%10d bytes %10d gzipped %10d brotli  %s\n' "$size" "$gz" "$br" "${f#"$out"/}"
done
printf '%10d bytes %10d gzipped %10d brotli  in all, and %d bytes of twins\n' \
    "$total" "$total_gz" "$total_br" "$twins"
printf '%s: %d bytes\n' "$host_zip" "$(stat -c %s "$host_zip")"
