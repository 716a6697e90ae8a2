#!/usr/bin/env node
// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Finishes the web package's folder once every file is in it (web/package.sh):
//  - the game's program (its two parts, its JavaScript and Qt's style images) moves into a
//    folder named by its contents, game/KEY/, and the page is told where it is: a host may
//    then let browsers keep those files for good, since a new version has a new folder;
//  - the page learns the sizes of the game's two large files, for its progress bar;
//  - the service worker (sw.js) gets the list of every other file of the folder with its
//    size and SHA-256, and a version key made of them, so that whatever the folder holds is
//    kept for offline visits and a changed file makes a new version;
//  - _headers tells Netlify and Cloudflare Pages the types and the caching of the files;
//  - each compressible file gets its precompressed twins, NAME.br (Brotli, quality 11) and
//    NAME.gz (gzip -9), for hosts that serve them instead of compressing on the fly.
//
//   node web/pack.js FOLDER [--no-twins]
//
// Packing a folder packed before (twins, program folder and all) gives what packing it
// the first time would.
"use strict";

const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

// The files that Qt's loader fetches and the page's progress bar counts.
const kGameFiles = ["vusk-sandwich.wasm", "vusk-sandwich.js"];
// The game's program: what moves into its folder, game/KEY/, where the package has it. The
// page finds the rest of the program and the style images beside the first part.
const kProgramFiles = [...kGameFiles, "vusk-sandwich.deferred.wasm", "vusk-sandwich-style.rcc"];
const kProgramParent = "game";
// Netlify and Cloudflare Pages read it; other hosts serve it as a file, which nothing asks for.
const kHeadersFile = "_headers";
const kCompressible = new Set([".html", ".js", ".wasm", ".json", ".webmanifest", ".txt", ".css", ".svg"]);

function filesUnder(root, folder = "") {
  const found = [];
  for (const entry of fs.readdirSync(path.join(root, folder), { withFileTypes: true })) {
    const name = folder ? folder + "/" + entry.name : entry.name;
    if (entry.isDirectory()) found.push(...filesUnder(root, name));
    else if (entry.isFile()) found.push(name);
  }
  return found.sort();
}

// NAME.br and NAME.gz beside a NAME that the folder has: a twin, not a file of its own.
function isTwin(root, name) {
  const m = /^(.*)\.(br|gz)$/.exec(name);
  return m !== null && fs.existsSync(path.join(root, m[1]));
}

// Moves the program into game/KEY/, KEY made of its files' names and contents, from the
// folder's top or from the game/ folder of an earlier packing; its folder under the top,
// with a slash.
function placeProgram(root) {
  const parent = path.join(root, kProgramParent);
  const earlier = fs.existsSync(parent) ? fs.readdirSync(parent).map((n) => path.join(parent, n)) : [];
  const from = [root, ...earlier].find((dir) => fs.existsSync(path.join(dir, kGameFiles[0])));
  if (!from) throw new Error(`${root} holds no ${kGameFiles[0]}`);
  const present = kProgramFiles.filter((n) => fs.existsSync(path.join(from, n)));
  const key = crypto.createHash("sha256");
  for (const name of present) key.update(`${name}\n`).update(fs.readFileSync(path.join(from, name)));
  const folder = `${kProgramParent}/${key.digest("hex").slice(0, 16)}`;
  const to = path.join(root, folder);
  if (to !== from) {
    fs.mkdirSync(to, { recursive: true });
    for (const name of present) fs.renameSync(path.join(from, name), path.join(to, name));
  }
  for (const dir of earlier) if (dir !== to) fs.rmSync(dir, { recursive: true, force: true });
  return folder + "/";
}

// What Netlify and Cloudflare Pages send with each file (their _headers file). Each header
// is set by one rule at most for any path, since both hosts join the values of rules that
// match the same path. The page and the worker are asked for anew at each visit, so that a
// new version is found at once; the program's folder is named by its contents, so its files
// are kept for good; the rest is left to the host, which asks whether a file changed.
function headersFile(files) {
  const kTypes = { ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                   ".rcc": "application/octet-stream" };
  const rules = [
    "# Read by Netlify and Cloudflare Pages (web/pack.js writes it); other hosts ignore it.",
    "/", "  Cache-Control: no-cache",
    "/index.html", "  Cache-Control: no-cache",
    "/sw.js", "  Cache-Control: no-cache",
    `/${kProgramParent}/*`, "  Cache-Control: public, max-age=31536000, immutable",
  ];
  for (const name of files) {
    const type = kTypes[path.extname(name)];
    if (type) rules.push("/" + name, "  Content-Type: " + type);
  }
  return rules.join("\n") + "\n";
}

// Replaces the one line that starts with `start` (after blanks) by `start + value + ";"`.
function fillIn(file, start, value) {
  const text = fs.readFileSync(file, "utf8");
  const lines = text.split("\n");
  const at = lines.findIndex((l) => l.trimStart().startsWith(start));
  if (at < 0) throw new Error(`${file} has no line starting with "${start}"`);
  const indent = lines[at].slice(0, lines[at].length - lines[at].trimStart().length);
  lines[at] = indent + start + value + ";";
  fs.writeFileSync(file, lines.join("\n"));
}

function main() {
  const args = process.argv.slice(2);
  const root = args.find((a) => !a.startsWith("-"));
  const twins = !args.includes("--no-twins");
  if (!root || !fs.existsSync(path.join(root, "index.html"))) {
    console.error("usage: pack.js FOLDER [--no-twins]   (FOLDER holds index.html)");
    process.exit(2);
  }
  // Twins of an earlier run are made anew.
  for (const name of filesUnder(root)) if (isTwin(root, name)) fs.unlinkSync(path.join(root, name));

  const programFolder = placeProgram(root);
  fillIn(path.join(root, "index.html"), "const kGameFolder = ", JSON.stringify(programFolder));
  const sizes = Object.fromEntries(kGameFiles.map((n) => [n, fs.statSync(path.join(root, programFolder, n)).size]));
  fillIn(path.join(root, "index.html"), "const kGameFileBytes = ", JSON.stringify(sizes));
  fs.writeFileSync(path.join(root, kHeadersFile), headersFile(filesUnder(root).filter((n) => n !== kHeadersFile)));

  // Not _headers: Netlify and Cloudflare Pages read it and serve it to nobody.
  const files = filesUnder(root).filter((n) => n !== "sw.js" && n !== kHeadersFile).map((name) => {
    const bytes = fs.readFileSync(path.join(root, name));
    return { path: name, size: bytes.length, sha256: crypto.createHash("sha256").update(bytes).digest("hex") };
  });
  const version = crypto.createHash("sha256")
    .update(files.map((f) => `${f.sha256} ${f.path}\n`).join("")).digest("hex").slice(0, 16);
  fillIn(path.join(root, "sw.js"), "const kPackage = ", JSON.stringify({ version, files }, null, 1));
  console.log(`== Service worker: version ${version}, ${files.length} files kept for offline visits`);

  if (!twins) return;
  const started = Date.now();
  for (const name of filesUnder(root)) {
    if (!kCompressible.has(path.extname(name))) continue;
    const file = path.join(root, name);
    const bytes = fs.readFileSync(file);
    const br = zlib.brotliCompressSync(bytes, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
        [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    });
    const gz = zlib.gzipSync(bytes, { level: 9 });
    // A twin no smaller than the file would only cost the host its disk.
    if (br.length < bytes.length) fs.writeFileSync(file + ".br", br);
    if (gz.length < bytes.length) fs.writeFileSync(file + ".gz", gz);
  }
  console.log(`== Precompressed twins (.br, .gz) made in ${((Date.now() - started) / 1000).toFixed(1)} s`);
}

// web/host-zip.js takes the folder's files and tells the twins the same way.
if (require.main === module) main();

module.exports = { filesUnder, isTwin };
