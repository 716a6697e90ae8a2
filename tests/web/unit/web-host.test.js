// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a game host is given: the upload zip (web/host-zip.js), read back by Info-ZIP's
// unzip, and the _headers file that Netlify and Cloudflare Pages read (web/pack.js), read
// by its rules as those hosts apply them, on a small folder packed here.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");

const kRoot = path.resolve(__dirname, "..", "..", "..");

// A package folder as ./package web leaves it before packing, with every kind of file the
// package has: the page, the worker, the manifest, the program in its parts, Qt's loader and
// style images, an icon in a subfolder, the licence.
function packed() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vusk-web-host-"));
  for (const name of ["index.html", "sw.js", "manifest.webmanifest", "save-store.js"])
    fs.copyFileSync(path.join(kRoot, "web", "page", name), path.join(dir, name));
  fs.writeFileSync(path.join(dir, "vusk-sandwich.wasm"), Buffer.from("\0asm\x01\0\0\0" + "vusk ".repeat(20000)));
  fs.writeFileSync(path.join(dir, "vusk-sandwich.deferred.wasm"), Buffer.from("\0asm\x01\0\0\0" + "rest ".repeat(20000)));
  fs.writeFileSync(path.join(dir, "vusk-sandwich.js"), "var game = 1;\n".repeat(500));
  fs.writeFileSync(path.join(dir, "vusk-sandwich-style.rcc"), Buffer.from("qres\0\0\0\x03"));
  fs.writeFileSync(path.join(dir, "qtloader.js"), "function QtLoader() {}\n".repeat(50));
  fs.writeFileSync(path.join(dir, "GPL-3.0-or-later.txt"), "GNU GENERAL PUBLIC LICENSE\n".repeat(100));
  fs.mkdirSync(path.join(dir, "icons", "192x192"), { recursive: true });
  fs.copyFileSync(path.join(kRoot, "resources", "icons", "192x192", "vusk-sandwich.png"),
                  path.join(dir, "icons", "192x192", "vusk-sandwich.png"));
  execFileSync(process.execPath, [path.join(kRoot, "web", "pack.js"), dir], { stdio: "pipe" });
  return dir;
}

function filesUnder(root, folder = "") {
  return fs.readdirSync(path.join(root, folder), { withFileTypes: true }).flatMap((e) => {
    const name = folder ? folder + "/" + e.name : e.name;
    return e.isDirectory() ? filesUnder(root, name) : [name];
  });
}

test("the host's zip holds every file of the folder at its top, byte for byte, without the twins", (t) => {
  const dir = packed();
  const zip = dir + "-host.zip";
  t.after(() => fs.rmSync(dir, { recursive: true }) || fs.rmSync(zip, { force: true }));
  execFileSync(process.execPath, [path.join(kRoot, "web", "host-zip.js"), dir, zip], { stdio: "pipe" });
  execFileSync("unzip", ["-tqq", zip]);  // every entry's checksum
  const entries = execFileSync("unzip", ["-Z1", zip], { encoding: "utf8" }).split("\n").filter(Boolean);
  const wanted = filesUnder(dir).filter((n) => !/\.(br|gz)$/.test(n));
  assert.ok(filesUnder(dir).some((n) => n.endsWith(".br")), "the folder has its twins");
  assert.deepEqual([...entries].sort(), wanted.sort());
  assert.ok(entries.includes("index.html") && entries.includes("_headers"));
  assert.ok(entries.length <= 1000);
  for (const name of entries)
    assert.deepEqual(execFileSync("unzip", ["-p", zip, name]), fs.readFileSync(path.join(dir, name)), name);
});

// The _headers file's rules: [{ path, headers: [[name, value]] }].
function rules(text) {
  const found = [];
  for (const line of text.split("\n")) {
    if (!line.trim() || line.trimStart().startsWith("#")) continue;
    if (/^\s/.test(line)) {
      const at = line.indexOf(":");
      found[found.length - 1].headers.push([line.slice(0, at).trim().toLowerCase(), line.slice(at + 1).trim()]);
    } else {
      found.push({ path: line.trim(), headers: [] });
    }
  }
  return found;
}

// Whether a rule's path takes a request's: * takes anything, :name one segment.
function matches(rule, url) {
  const pattern = rule.split(/(\*|:[A-Za-z]+)/).map((part) =>
    part === "*" ? ".*" : part.startsWith(":") ? "[^/]+" : part.replace(/[.+?^${}()|[\]\\]/g, "\\$&")).join("");
  return new RegExp("^" + pattern + "$").test(url);
}

test("_headers: the page and the worker are asked for anew, the program's folder kept for good, each header set once", (t) => {
  const dir = packed();
  t.after(() => fs.rmSync(dir, { recursive: true }));
  const all = rules(fs.readFileSync(path.join(dir, "_headers"), "utf8"));
  const urls = ["/", ...filesUnder(dir).filter((n) => !/\.(br|gz)$/.test(n) && n !== "_headers").map((n) => "/" + n)];
  const program = "/" + JSON.parse(/const kGameFolder = (".*");/.exec(fs.readFileSync(path.join(dir, "index.html"), "utf8"))[1]);
  for (const url of urls) {
    // Both hosts join the values of every rule that sets a header for the path.
    const sent = {};
    for (const rule of all.filter((r) => matches(r.path, url))) {
      for (const [name, value] of rule.headers) {
        assert.ok(!(name in sent), `${url}: ${name} set twice`);
        sent[name] = value;
      }
    }
    const caching = sent["cache-control"] || "";
    if (["/", "/index.html", "/sw.js"].includes(url)) assert.equal(caching, "no-cache", url);
    else if (url.startsWith(program)) assert.match(caching, /max-age=31536000.*immutable/, url);
    // A file whose name stays from version to version is never kept unasked.
    else assert.doesNotMatch(caching, /max-age=[1-9]|immutable/, url);
    if (url.endsWith(".wasm")) assert.equal(sent["content-type"], "application/wasm", url);
    if (url.endsWith(".webmanifest")) assert.equal(sent["content-type"], "application/manifest+json", url);
  }
  assert.ok(urls.filter((u) => u.startsWith(program)).length >= 4);
});
