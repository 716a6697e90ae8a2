// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the package ships holds no test seam: the browser tests find the game's controls as
// the page's mirror of the game's accessibility places them (lib/controls.js), and the
// program a player downloads carries no code for tests. Each of its files is searched for
// what hooks that tell the page where controls are drawn (vuskGame.find, turned on by
// ?testhooks) brought when the program had them: the text of their answers, and the address
// and the calls that turned them on.
"use strict";

const fs = require("fs");
const path = require("path");

// What only the hooks held: in the program, the JSON of their answers, which Qt's
// QStringLiteral keeps as UTF-16 among the program's data (the first part holds all of it);
// in its JavaScript, the address's switch and the calls of their exports. (Their exports'
// names are not in the program: the link shortens them.) Each was found in a package built
// with the hooks put back.
const kInProgram = ["\"kind\":\"%5\"", "\"window\":%6"]
  .map((text) => ({ text: text + " (UTF-16)", bytes: Buffer.from(text, "utf16le") }));
const kInScript = ["testhooks", "vuskTestHooks", "_vusk_find_control", "_vusk_list_windows"]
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
