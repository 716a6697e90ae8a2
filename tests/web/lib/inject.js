// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The error and console recorder (collector.js) as the first script of a page. The engines
// with a way to run a script before a page's own (puppeteer's) are handed COLLECTOR; WebKit's
// WebDriver has none, so the server puts it into every page the browser navigates to
// (withCollector, web/serve.js's page option). Only navigations: a service worker that
// fetches the page to keep it checks its bytes, and gets them as they are.
"use strict";

const fs = require("fs");
const path = require("path");

const COLLECTOR = fs.readFileSync(path.join(__dirname, "collector.js"), "utf8");

function withCollector(body) {
  const html = body.toString("utf8");
  const script = `<script>${COLLECTOR}</script>`;
  const head = /<head(\s[^>]*)?>/i.exec(html);
  const at = head ? head.index + head[0].length : 0;
  return Buffer.from(html.slice(0, at) + script + html.slice(at), "utf8");
}

module.exports = { COLLECTOR, withCollector };
