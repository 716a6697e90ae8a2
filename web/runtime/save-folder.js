// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the game's JavaScript before Emscripten's runtime (--pre-js, web/Web.cmake).
// The save folder in the program's memory is a copy of the browser's storage, which is the
// truth: the page's save store (web/page/save-store.js) keeps one record a file, and other
// pages of the game open at the same time save and delete files in it. The game
// (src/web/platform.cpp) brings the copy up to storage before it lists, reads or asks
// for a file, and hands storage each file it writes or deletes, one at a time, so that no
// page undoes another's saves.
//
// vuskSaveFolder(folder, store, fs, changed) gives the four calls the game waits on; each is
// a promise of "" once storage answered, or of what went wrong. Names are the files' paths
// within `folder`. `store` is a save store (null where the page has none), `fs` Emscripten's
// FS, `changed(how)` tells the page that a file was "saved" or "deleted".
"use strict";

function vuskSaveFolder(folder, store, fs, changed) {
  fs.mkdirTree(folder);
  function copyPath(name) { return folder + "/" + name; }
  function isFile(path) { return !!fs.analyzePath(path).exists && fs.isFile(fs.stat(path).mode); }
  function writeCopy(name, bytes, modified) {
    var path = copyPath(name);
    fs.mkdirTree(path.slice(0, path.lastIndexOf("/")));
    fs.writeFile(path, bytes);
    if (modified) fs.utime(path, modified.getTime(), modified.getTime());
  }
  // The files of the copy, as names within the folder.
  function copiedFiles(prefix) {
    var names = [];
    fs.readdir(copyPath(prefix || ".")).forEach(function (entry) {
      if (entry === "." || entry === "..") return;
      var name = prefix ? prefix + "/" + entry : entry;
      var mode = fs.stat(copyPath(name)).mode;
      if (fs.isDir(mode)) names = names.concat(copiedFiles(name));
      else if (fs.isFile(mode)) names.push(name);
    });
    return names;
  }
  // Runs work(): a promise of "" once it is done, or of what went wrong.
  function withStore(work) {
    return (async function () {
      if (!store) throw new Error("the page has no save store");
      await work();
      return "";
    })().catch(function (error) { return String((error && error.message) || error); });
  }
  return {
    refreshFolder: function () {
      return withStore(async function () {
        var files = await store.list();
        var kept = {};
        for (var i = 0; i < files.length; ++i) {
          var bytes = await store.read(files[i].name);
          if (!bytes) continue;
          kept[files[i].name] = true;
          writeCopy(files[i].name, bytes, files[i].modified);
        }
        copiedFiles("").forEach(function (name) { if (!kept[name]) fs.unlink(copyPath(name)); });
      });
    },
    refreshFile: function (name) {
      return withStore(async function () {
        var bytes = await store.read(name);
        if (bytes) writeCopy(name, bytes, new Date());
        else if (isFile(copyPath(name))) fs.unlink(copyPath(name));
      });
    },
    store: function (name, bytes) {
      return withStore(async function () {
        await store.write(name, bytes);
        changed("saved");
      });
    },
    unstore: function (name) {
      return withStore(async function () {
        await store.remove(name);
        changed("deleted");
      });
    },
  };
}

if (typeof module !== "undefined" && module.exports) module.exports = { vuskSaveFolder };
