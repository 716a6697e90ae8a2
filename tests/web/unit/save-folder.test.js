// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's copy of the save folder (web/runtime/save-folder.js) under node: a real save
// store on fake-indexeddb, and a small stand-in for Emscripten's in-memory file system.
// Two copies on one store are two tabs of the game.
"use strict";
require("fake-indexeddb/auto");
const test = require("node:test");
const assert = require("node:assert/strict");
const SaveStore = require("../../../web/page/save-store.js");
const { vuskSaveFolder } = require("../../../web/runtime/save-folder.js");

const DIR = 0o040000;
const FILE = 0o100000;

// The calls of Emscripten's FS that the copy makes, on a map of paths.
function memoryFs() {
  const nodes = new Map([["/", { mode: DIR }]]);
  const parent = (path) => path.slice(0, path.lastIndexOf("/")) || "/";
  const fs = {
    nodes,
    mkdirTree(path) {
      let at = "";
      for (const part of path.split("/").filter(Boolean)) {
        at += "/" + part;
        if (!nodes.has(at)) nodes.set(at, { mode: DIR });
      }
    },
    analyzePath: (path) => ({ exists: nodes.has(path) }),
    writeFile(path, bytes) {
      assert.ok(nodes.has(parent(path)), "no folder for " + path);
      nodes.set(path, { mode: FILE, bytes: Uint8Array.from(bytes), mtime: Date.now() });
    },
    utime(path, atime, mtime) { nodes.get(path).mtime = mtime; },
    readdir(path) {
      const prefix = path.replace(/\/\.$/, "") + "/";
      const names = [...nodes.keys()].filter((p) => p.startsWith(prefix) && !p.slice(prefix.length).includes("/"));
      return [".", "..", ...names.map((p) => p.slice(prefix.length))];
    },
    stat(path) {
      if (!nodes.has(path)) throw new Error("ENOENT " + path);
      return nodes.get(path);
    },
    isDir: (mode) => mode === DIR,
    isFile: (mode) => mode === FILE,
    unlink(path) { nodes.delete(path); },
  };
  return fs;
}

const text = (node) => node && new TextDecoder().decode(node.bytes);
let folders = 0;

function tab(folder, store) {
  const fs = memoryFs();
  const told = [];
  const saves = vuskSaveFolder(folder, store, fs, (how) => told.push(how));
  return { fs, told, saves, file: (name) => text(fs.nodes.get(folder + "/" + name)) };
}

test("each copy follows storage: files written, changed and deleted by another tab", async () => {
  const folder = "/home/web_user/Saved games " + ++folders;
  const store = new SaveStore(folder);
  const a = tab(folder, store);
  const b = tab(folder, store);
  try {
    assert.equal(await a.saves.store("one.txt", new TextEncoder().encode("1")), "");
    assert.equal(await a.saves.store("old/two.txt", new TextEncoder().encode("2")), "");
    assert.deepEqual(a.told, ["saved", "saved"]);

    // A file in b's copy that storage never held goes; storage's files, subfolders too, come.
    b.fs.mkdirTree(folder);
    b.fs.writeFile(folder + "/stale.txt", [1]);
    assert.equal(await b.saves.refreshFolder(), "");
    assert.equal(b.file("one.txt"), "1");
    assert.equal(b.file("old/two.txt"), "2");
    assert.equal(b.file("stale.txt"), undefined);

    // One file brought up: changed, then deleted in the other tab.
    assert.equal(await a.saves.refreshFolder(), "");
    await b.saves.store("one.txt", new TextEncoder().encode("changed"));
    assert.equal(await a.saves.refreshFile("one.txt"), "");
    assert.equal(a.file("one.txt"), "changed");
    assert.equal(await b.saves.unstore("one.txt"), "");
    assert.deepEqual(b.told, ["saved", "deleted"]);
    assert.equal(await a.saves.refreshFile("one.txt"), "");
    assert.equal(a.file("one.txt"), undefined);
    assert.equal(a.file("old/two.txt"), "2");
  } finally {
    store.close();
  }
});

test("a refused write or a missing store is reported, and the page is told of nothing", async () => {
  const folder = "/home/web_user/Saved games " + ++folders;
  const refusing = {
    write: async () => { throw new Error("QuotaExceededError"); },
    remove: async () => { throw new Error("not allowed"); },
  };
  const full = tab(folder, refusing);
  assert.equal(await full.saves.store("a.txt", new Uint8Array([1])), "QuotaExceededError");
  assert.equal(await full.saves.unstore("a.txt"), "not allowed");
  assert.deepEqual(full.told, []);

  const none = tab(folder, null);
  assert.equal(await none.saves.refreshFolder(), "the page has no save store");
  assert.equal(await none.saves.store("a.txt", new Uint8Array([1])), "the page has no save store");
});
