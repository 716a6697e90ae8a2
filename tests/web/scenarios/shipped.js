// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the package ships holds no test seam. The browser tests once found the game's
// controls through hooks compiled into the program (vuskGame.find and its exports); they
// now find them as the page's mirror of the game's accessibility places them
// (lib/controls.js), and the program a player downloads carries no code for tests. Each of
// the program's files is searched for what only such hooks would bring: their exports'
// names, the text of their answers, and the address that turned them on.
"use strict";

const fs = require("fs");
const path = require("path");

// What only the hooks held: in the program, their exports and their answers' JSON (as Qt's
// QStringLiteral keeps it, in UTF-16, and as plain bytes); in its JavaScript, the address's
// switch and the calls of those exports.
const kInProgram = ["vusk_find_control", "vusk_list_windows", "vusk_scale_factor"]
  .map((text) => ({ text, bytes: Buffer.from(text, "latin1") }))
  .concat(["\"kind\":\"%5\"", "\"window\":%6"].flatMap((text) => [
    { text: text + " (UTF-16)", bytes: Buffer.from(text, "utf16le") },
    { text, bytes: Buffer.from(text, "latin1") },
  ]));
const kInScript = ["testhooks", "_vusk_find_control", "_vusk_list_windows", "vuskTestHooks"]
  .map((text) => ({ text, bytes: Buffer.from(text, "latin1") }));

// The files under `folder` whose names end with `suffix`, but the precompressed twins.
function files(folder, suffix) {
  const out = [];
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const file = path.join(folder, entry.name);
    if (entry.isDirectory()) out.push(...files(file, suffix));
    else if (entry.name.endsWith(suffix)) out.push(file);
  }
  return out.sort();
}

function found(file, markers) {
  const bytes = fs.readFileSync(file);
  return markers.filter((m) => bytes.includes(m.bytes)).map((m) => m.text);
}

async function run(t) {
  const folder = t.server.folder;
  const programs = files(folder, ".wasm");
  const scripts = files(folder, ".js").filter((f) => path.basename(f) === "vusk-sandwich.js");
  t.check("the package has the program's two parts and its JavaScript", programs.length === 2 && scripts.length === 1,
          JSON.stringify([...programs, ...scripts].map((f) => path.relative(folder, f))));
  for (const file of programs) {
    const hits = found(file, kInProgram);
    t.check(`${path.basename(file)} holds no test hook`, hits.length === 0, hits.join(", "));
  }
  for (const file of scripts) {
    const hits = found(file, kInScript);
    t.check(`${path.basename(file)} turns no test hook on`, hits.length === 0, hits.join(", "));
  }
}

module.exports = { engines: ["chromium"], run };
