#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The web program in two parts, made from the program just built: the first holds what the
# game runs from its start until the player opens a dialog, so that a first visit waits for
# that alone; the second the rest, which the page fetches once the game shows. The link
# left the whole program (vusk-sandwich.wasm.orig) and the same program made to record the
# functions it runs (vusk-sandwich.wasm). This plays the recording one's start in headless
# Chromium (record-start.js), adds the functions a record can miss (split-list.js), and
# splits the whole program by that list with Binaryen's wasm-split. A record is made for
# each program anew, so it always names this program's functions; the same program is not
# recorded twice.
#
#   web/split/split.sh BUILD-DIR
#
# Writes BUILD-DIR/split/vusk-sandwich.wasm and vusk-sandwich.deferred.wasm. Needs Chromium
# and the npm packages (web/package.sh installs them); wasm-split is the Binaryen of the
# release that built the program (scripts/release.sh), which knows its features.
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/deps.sh
. scripts/release.sh
build=${1:?usage: web/split/split.sh BUILD-DIR}
whole=$build/vusk-sandwich.wasm.orig
out=$build/split
source_key=$(cat "$whole" "$build/vusk-sandwich.js" web/split/*.js | sha256sum | cut -c1-64)
if [ "$(cat "$out/source.sha256" 2>/dev/null)" = "$source_key" ] &&
   [ -f "$out/vusk-sandwich.wasm" ] && [ -f "$out/vusk-sandwich.deferred.wasm" ]; then
    echo "== The program's two parts are those of this program already ($out/)"
    exit 0
fi
rm -rf "$out"
mkdir -p "$out/page"
# The page with the recording program, as the package has it.
cp "$build/vusk-sandwich.js" "$build/vusk-sandwich.wasm" "$build/qtloader.js" "$out/page/"
cp -r web/page/. "$out/page/"
node web/pack.js "$out/page" --no-twins > /dev/null
echo "== Recording the functions the game's start runs"
started=$SECONDS
node web/split/record-start.js "$out/page" "$whole" "$out/start-functions.txt"
node web/split/split-list.js "$whole" "$out/start-functions.txt" "$out/first-part-functions.txt"
vusk_release_run wasm-split "$whole" --enable-mutable-globals --export-prefix=% \
    --placeholder-namespace=placeholder --import-namespace=primary \
    "--keep-funcs=@$out/first-part-functions.txt" \
    -o1 "$out/vusk-sandwich.wasm" -o2 "$out/vusk-sandwich.deferred.wasm"
rm -rf "$out/page"
echo "$source_key" > "$out/source.sha256"
echo "== Recorded and split in $((SECONDS - started)) s"
