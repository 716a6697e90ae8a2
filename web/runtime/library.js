// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The JavaScript that the game's C++ calls in a web page (src/web/), as an Emscripten library
// (--js-library, web/Web.cmake): each function here is one that a file of src/web/ declares
// extern "C", and the program imports it by that name. Emscripten copies each function
// alone into the game's JavaScript, beside the runtime, save-folder.js and the scripts of
// --post-js: a comment between them does not reach the game, and what a function uses of
// the runtime it names in its __deps. A function marked __async suspends the program until
// its promise settles (asyncify), as a dialog does.

addToLibrary({
  // ---- The save files and the page (src/web/platform.cpp) ----

  // The store and the copy (web/runtime/save-folder.js): Module.vuskSaves.
  vusk_define_save_folder__deps: ["$UTF8ToString", "$FS"],
  vusk_define_save_folder: function (folderUtf8) {
    var Store = globalThis.VuskSaveStore;
    var folder = UTF8ToString(folderUtf8);
    Module.vuskSaves = vuskSaveFolder(folder, Store ? new Store(folder) : null, FS, function (how) {
      var page = globalThis.vuskPage;
      if (page && page.saveFolderChanged) page.saveFolderChanged(how);
    });
  },

  // Each of these waits for storage's answer (the store gives up on one that does not come)
  // and says what went wrong in the console: 1 when storage answered.
  vusk_refresh_save_folder__async: true,
  vusk_refresh_save_folder: function () {
    return Asyncify.handleAsync(async function () {
      var error = await Module.vuskSaves.refreshFolder();
      if (error) console.warn("The save files could not be read from storage: " + error);
      return error ? 0 : 1;
    });
  },

  vusk_refresh_save_file__deps: ["$UTF8ToString"],
  vusk_refresh_save_file__async: true,
  vusk_refresh_save_file: function (nameUtf8) {
    return Asyncify.handleAsync(async function () {
      var name = UTF8ToString(nameUtf8);
      var error = await Module.vuskSaves.refreshFile(name);
      if (error) console.warn(name + " could not be read from storage: " + error);
      return error ? 0 : 1;
    });
  },

  vusk_store_save_file__deps: ["$UTF8ToString"],
  vusk_store_save_file__async: true,
  vusk_store_save_file: function (nameUtf8, bytes, size) {
    return Asyncify.handleAsync(async function () {
      var name = UTF8ToString(nameUtf8);
      var error = await Module.vuskSaves.store(name, HEAPU8.slice(bytes, bytes + size));
      if (error) console.warn(name + " could not be written to storage: " + error);
      return error ? 0 : 1;
    });
  },

  vusk_unstore_save_file__deps: ["$UTF8ToString"],
  vusk_unstore_save_file__async: true,
  vusk_unstore_save_file: function (nameUtf8) {
    return Asyncify.handleAsync(async function () {
      var name = UTF8ToString(nameUtf8);
      var error = await Module.vuskSaves.unstore(name);
      if (error) console.warn(name + " could not be deleted from storage: " + error);
      return error ? 0 : 1;
    });
  },

  // The page around the game (web/page/index.html), told that the game is ready and whether
  // storage answered, and that the game is over.
  vusk_host_ready: function (storageAnswered) {
    var page = globalThis.vuskPage;
    if (page && page.hostReady) page.hostReady({ storageAnswered: !!storageAnswered });
  },

  vusk_game_ended: function () {
    var page = globalThis.vuskPage;
    if (page && page.gameEnded) page.gameEnded();
  },

  // ---- The window on the page's screen element (src/web/screen.cpp) ----

  // Whether the page's primary pointer is a finger (a phone's or a tablet's touch screen),
  // as CSS's pointer media feature tells.
  vusk_pointer_is_coarse: function () {
    return matchMedia("(pointer: coarse)").matches ? 1 : 0;
  },

  // Qt draws each window in an element of its own inside the screen element, and listens
  // for presses on those alone: a press beside every window, by finger or by mouse, reached
  // nothing, and an open menu stayed open. Such a press now closes the open menus
  // (vusk_close_popups, screen.cpp), as a press on another window does. And a press anywhere
  // on the screen, or the page's focus put on it or on a window (Qt puts it on a window's
  // canvas as the window shows), gives the page's focus to Qt's text input, through which Qt
  // hears every key, and which names what has the game's focus for screen readers: Qt gives
  // its input the focus only when its own focus moves.
  vusk_close_popups_on_presses_beside: function () {
    var screen = (Module["qtContainerElements"] || [])[0];
    if (!screen) return;
    var giveKeys = function () {
      var input = Module["vuskTextInput"];
      if (input && document.activeElement !== input) input.focus({ preventScroll: true });
    };
    screen.addEventListener("pointerdown", function (event) {
      var pressed = event.composedPath()[0];
      if (!(pressed && pressed.closest && pressed.closest(".qt-window"))) Module["_vusk_close_popups"]();
      giveKeys();
    }, true);
    // At once, and again after the focus has settled: Firefox ignores a move of the focus
    // made while it tells of one.
    screen.addEventListener("focusin", function () {
      giveKeys();
      setTimeout(giveKeys, 0);
    });
    // A key that comes to the screen element itself before the focus has moved on goes on
    // to Qt's input with it.
    var forward = function (event) {
      var input = Module["vuskTextInput"];
      if (!input || event.target !== screen || !event.isTrusted) return;
      event.preventDefault();
      giveKeys();
      vuskAccessibility.handKey(input, event);  // web/runtime/accessibility.js
    };
    screen.addEventListener("keydown", forward);
    screen.addEventListener("keyup", forward);
    if (screen.contains(document.activeElement)) giveKeys();
  },

  // Qt's elements show the windows' pixels and their title bars, and add to each window a
  // button that builds a second, poorer tree of its own for screen readers. The game's
  // mirror (src/web/accessibility.cpp) is what readers read: Qt's elements are hidden from
  // them, and its buttons from everyone. A title takes the page's light text and a face the
  // page lacks: it is dark, in the page's sans serif face.
  vusk_hide_qt_accessibility: function () {
    var screen = (Module["qtContainerElements"] || [])[0];
    var shadowHost = screen && screen.querySelector("#qt-shadow-container");
    if (!shadowHost || !shadowHost.shadowRoot) return;
    shadowHost.setAttribute("aria-hidden", "true");
    var style = document.createElement("style");
    style.textContent = ".qt-window-a11y-container { display: none !important; }\n" +
                        ".title-bar .window-name { color: #1a1a1a; font-family: sans-serif; }";
    shadowHost.shadowRoot.appendChild(style);
  },

  // Qt's input for the browser's keyboard: a hidden text field at the top of the page's
  // body, which has the page's focus while a widget has Qt's. It is named for screen readers
  // (web/runtime/accessibility.js names what it is on as its active descendant), and asks
  // for no keyboard of a phone's until a text field has the focus: a tap on a button would
  // pop one up.
  vusk_prepare_text_input: function () {
    var input = Array.prototype.find.call(document.body.children, function (e) {
      return e.tagName === "INPUT" && e.type === "text";
    });
    if (!input) return;
    Module["vuskTextInput"] = input;
    // Qt moves the field to the text cursor: it is kept from widening the page.
    input.style.width = "1px";
    input.style.height = "1px";
    input.setAttribute("aria-label", document.title || "Game");
    input.setAttribute("autocomplete", "off");
    input.setAttribute("autocapitalize", "off");
    input.spellcheck = false;
    input.inputMode = "none";
  },

  vusk_text_input_wanted: function (wanted) {
    var input = Module["vuskTextInput"];
    if (input) input.inputMode = wanted ? "text" : "none";
  },

  // Qt listens for the page's events through objects it makes with embind (QtEventListener),
  // one for each event of each window. A window made while the program waits in a dialog
  // (suspended by asyncify: the box that asks whether to replace a file) got a promise
  // instead of such an object: with asyncify, embind takes any call into the program made
  // while the program is suspended for one that suspended it. Firefox and WebKit then
  // reported an error at each event for it. Making one suspends nothing, so it is made as
  // outside a wait.
  vusk_make_qt_listeners_outside_waits: function () {
    var Listener = Module["QtEventListener"];
    if (typeof Listener !== "function" || typeof Asyncify !== "object" || Listener.vuskOutsideWaits) return;
    var made = function (handler) {
      var waiting = Asyncify.currData;
      Asyncify.currData = null;
      try {
        return new Listener(handler);
      } finally {
        Asyncify.currData = waiting;
      }
    };
    made.vuskOutsideWaits = true;
    Module["QtEventListener"] = made;
  },

  // In Chromium Qt hears the cut, copy and paste of the whole page, and takes them for the
  // game's: a paste into the page's own fields was lost. It is given those that happen in
  // the game. Qt's listeners read the clipboard's data without looking, so an event that a
  // script makes, which carries none (new ClipboardEvent("paste")), threw in the middle of
  // the program and was prevented for nothing: such an event stops before them.
  vusk_keep_clipboard_to_the_game: function () {
    var inGame = function (event) {
      var screen = (Module["qtContainerElements"] || [])[0];
      var path = event.composedPath ? event.composedPath() : [event.target];
      return path.some(function (n) { return n === screen || n === Module["vuskTextInput"]; });
    };
    ["cut", "copy", "paste"].forEach(function (type) {
      window.addEventListener(type, function (event) {
        if (!event.clipboardData && inGame(event)) event.stopImmediatePropagation();
      }, true);
    });
    ["qtClipboardCutTo", "qtClipboardCopyTo", "qtClipboardPasteTo"].forEach(function (name) {
      var qt = Module[name];
      if (typeof qt !== "function" || qt.vuskGameOnly) return;
      var gameOnly = function (event) {
        if (inGame(event)) return qt.apply(this, arguments);
      };
      gameOnly.vuskGameOnly = true;
      Module[name] = gameOnly;
    });
  },

  // ---- The mirror for screen readers (src/web/accessibility.cpp) ----

  // The page starts the mirror once the program's second part has arrived
  // (web/runtime/accessibility.js), through this.
  vusk_accessibility_offer: function () {
    Module.vuskAccessibilityStart = function () { Module["_vusk_accessibility_start"](); };
  },

  // The tree of the visible windows, as JSON.
  vusk_accessibility_update__deps: ["$UTF8ToString"],
  vusk_accessibility_update: function (json) {
    if (Module.vuskAccessibility) Module.vuskAccessibility.update(JSON.parse(UTF8ToString(json)));
  },
});
