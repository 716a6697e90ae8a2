// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the game's JavaScript after Emscripten's runtime and split.js (--post-js,
// web/Web.cmake). The program the link leaves is made to record the functions it runs, and
// the package's recorder (web/split/record-start.js) plays its start with this same
// JavaScript before it is split: Module.vuskProfile() gives the record so far, in
// wasm-split's profile format, as an array of bytes. The recording program is whole, with no
// second part to fetch; the split program has no record to give.
(function () {
  function exports() { return Module["vuskPrimaryExports"] || wasmExports || {}; }
  function recording() { return typeof exports()["__write_profile"] === "function"; }

  Module["vuskProfile"] = function () {
    var write = exports()["__write_profile"];
    var size = write(0, 0);
    var at = _malloc(size);
    try {
      write(at, size);
      return Array.from(HEAPU8.subarray(at, at + size));
    } finally {
      _free(at);
    }
  };

  var loadDeferred = Module["vuskLoadDeferred"];
  Module["vuskLoadDeferred"] = function () {
    return recording() ? Promise.resolve() : loadDeferred();
  };
})();
