#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The web package played in Chromium, Firefox and WebKit (tests/web/run.js): installs the
# three browsers, Xvfb, node and unzip (which reads the host's zip in the unit tests) from
# Debian when they are missing, builds the desktop program that the browser's save files are
# held against (build-web-host/), installs the npm packages as package-lock.json pins them
# (vusk_npm_ci), and passes its arguments on.
#
#   tests/web/run.sh [--dist DIR] [--engine chromium|firefox|webkit]... [--scenario NAME]...
#                       [--jobs N]
#   tests/web/run.sh --prepare
#
# The unit tests of the page's scripts and the packing step (tests/web/unit/, node's test
# runner) run first. --prepare stops after them: everything is installed and built then
# that the browser runs need but the web package itself.
set -euo pipefail
cd "$(dirname "$0")/../.."
prepare=false
[ "${1:-}" = --prepare ] && { prepare=true; shift; }
. scripts/deps.sh
vusk_need chromium firefox-esr webkit2gtk-driver xvfb nodejs unzip "${VUSK_BUILD_PACKAGES[@]}"
[ -f build-web-host/build.ninja ] || cmake -S . -B build-web-host -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-web-host --target vusk-save-rewrite > /dev/null

vusk_npm_ci
node --test tests/web/unit/
$prepare && exit 0
# The three engines side by side: most of each scenario's time is spent waiting on the
# game (the ending alone is 51 s), so they share the two cores well. A --jobs given wins.
exec node tests/web/run.js --jobs 3 "$@"
