// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Chromium as every script here starts it: the web package's recorder (web/split/), the
// browser tests (tests/web/) and the web benchmarks (bench/). Debian's chromium, or the one
// CHROMIUM names; headless scripts run it as root, so without its sandbox; nothing of its
// own goes out (this machine's network is closed, and the browser's own connections would
// only be refused); WebGL on SwiftShader, since there is no GPU.
"use strict";

const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";

const CHROMIUM_FLAGS = [
  "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync",
  "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
];

module.exports = { CHROMIUM, CHROMIUM_FLAGS };
