// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the game's JavaScript after split.js (--post-js, web/Web.cmake). The game's
// accessibility in the page: the program reads Qt's accessible interfaces and hands over
// the tree of its visible windows (src/web/accessibility.cpp); here it becomes
// elements with ARIA roles, names, values and states in an element of the page's own
// (#reader), which screen readers read: laid over the game's screen element and drawn
// nowhere, each element where Qt draws its control, so that a reader exploring the screen by
// touch finds the control under the finger. Qt's own elements, which show the windows'
// pixels, are hidden from readers (src/web/screen.cpp).
//
// The page's focus is Qt's hidden text input while a widget has Qt's (the holder), which
// names the element of Qt's focus as its active descendant; a reader that moves the page's
// focus into the mirror moves Qt's focus there, and Qt's focus moving moves the page's
// along. Keys pressed in the mirror go on to the holder, where Qt hears them, but the
// editing keys of a mirrored text field, whose text is set into Qt's. A reader's click
// presses the control and an option clicked is chosen.
//
// What is spoken without being asked, through a polite live region: a message box's prompt
// and a caption that shows on a window already up, once each; a described reading (the
// amount, the vusk per second) when it changed, at most every few seconds, and never while
// a modal window is open. The tree arrives at every change of the windows and every few
// seconds, never at every tick.
//
// The mirror starts when the program's second part has arrived (Module.vuskLoadDeferred),
// so the start screen's first part carries none of it.
var vuskAccessibility = (function () {
  "use strict";

  // Qt's QAccessible::Role, as the tree names it, and the ARIA role each is given. Roles
  // mirrored as plain elements (panes, the window's client) have none.
  var Role = {
    MenuBar: 0x02, AlertMessage: 0x08, Window: 0x09, Client: 0x0a, PopupMenu: 0x0b, MenuItem: 0x0c,
    ToolTip: 0x0d, Pane: 0x10, Dialog: 0x12, Grouping: 0x14, Separator: 0x15, ToolBar: 0x16,
    StatusBar: 0x17, Link: 0x1e, HelpBalloon: 0x1f, List: 0x21, ListItem: 0x22, PageTab: 0x25,
    Graphic: 0x28, StaticText: 0x29, EditableText: 0x2a, Button: 0x2b, CheckBox: 0x2c,
    RadioButton: 0x2d, ComboBox: 0x2e, ProgressBar: 0x30, Slider: 0x33, SpinBox: 0x34,
    ButtonDropDown: 0x38, ButtonMenu: 0x39, PageTabList: 0x3c, Paragraph: 0x83,
  };
  var ARIA = {};
  ARIA[Role.MenuBar] = "menubar";
  ARIA[Role.AlertMessage] = "alertdialog";
  ARIA[Role.PopupMenu] = "menu";
  ARIA[Role.MenuItem] = "menuitem";
  ARIA[Role.ToolTip] = "tooltip";
  ARIA[Role.HelpBalloon] = "tooltip";
  ARIA[Role.Dialog] = "dialog";
  ARIA[Role.Grouping] = "group";
  ARIA[Role.Separator] = "separator";
  ARIA[Role.ToolBar] = "toolbar";
  ARIA[Role.StatusBar] = "status";
  ARIA[Role.Link] = "link";
  ARIA[Role.List] = "listbox";
  ARIA[Role.ListItem] = "option";
  ARIA[Role.PageTab] = "tab";
  ARIA[Role.PageTabList] = "tablist";
  ARIA[Role.Graphic] = "img";
  ARIA[Role.Button] = "button";
  ARIA[Role.ButtonDropDown] = "button";
  ARIA[Role.ButtonMenu] = "button";
  ARIA[Role.CheckBox] = "checkbox";
  ARIA[Role.RadioButton] = "radio";
  ARIA[Role.ComboBox] = "combobox";
  ARIA[Role.ProgressBar] = "progressbar";
  ARIA[Role.Slider] = "slider";
  ARIA[Role.SpinBox] = "spinbutton";
  ARIA[Role.Paragraph] = "paragraph";

  // How long a described reading stays unspoken after it was spoken.
  var kPaceMs = 5000;

  function has(node, letter) { return (node.s || "").indexOf(letter) >= 0; }

  // What element a node of the tree becomes: its tag, ARIA role, name (aria-label), text
  // (its content, for a label), description, and the other ARIA attributes, each a string
  // or null (absent).
  function ariaOf(node) {
    var role = node.r;
    var out = { tag: "div", role: null, label: node.n || null, text: null, description: node.d || null, attrs: {} };
    var a = out.attrs;
    if (role === Role.StaticText) {
      out.label = null;
      out.text = node.n || "";
    } else if (role === Role.EditableText) {
      out.tag = "input";
    } else if (ARIA[role] === "button") {
      out.tag = "button";
    } else if (ARIA[role]) {
      out.role = ARIA[role];
    } else if (node.n && (role === Role.Window || role === Role.Pane || role === Role.Client)) {
      out.role = "group";  // a named window or pane; unnamed ones only hold others
    }
    // A box's prompt is its value: its description too, so a reader says it with the box.
    if ((role === Role.AlertMessage || role === Role.Dialog) && node.v && !out.description) out.description = node.v;
    if (role === Role.ComboBox) out.text = node.v || "";
    if (role === Role.ProgressBar || role === Role.Slider || role === Role.SpinBox) a["aria-valuetext"] = node.v || null;
    a["aria-disabled"] = has(node, "d") ? "true" : null;
    if (has(node, "c") || role === Role.CheckBox || role === Role.RadioButton) {
      a[out.tag === "button" ? "aria-pressed" : "aria-checked"] = has(node, "C") ? "true" : "false";
    }
    if (role === Role.ListItem) a["aria-selected"] = has(node, "s") ? "true" : "false";
    if (role === Role.List) a["aria-multiselectable"] = has(node, "M") ? "true" : null;
    if (has(node, "p") || node.o) {
      a["aria-haspopup"] = role === Role.MenuItem || role === Role.ButtonMenu ? "menu" : "true";
      a["aria-expanded"] = node.o ? "true" : "false";
    } else if (role === Role.ComboBox) {
      a["aria-expanded"] = "false";
    }
    a["aria-readonly"] = has(node, "r") && out.tag === "input" ? "true" : null;
    a["aria-keyshortcuts"] = node.a ? node.a.replace(/\bCtrl\b/g, "Control") : null;
    return out;
  }

  // Walks a tree in document order: fn(node, parentKey).
  function walk(tree, fn) {
    var visit = function (node, parent) {
      fn(node, parent);
      (node.k || []).forEach(function (child) { visit(child, node.i); });
    };
    (tree.w || []).forEach(function (window) { visit(window, null); });
  }

  // What to say when the tree changes from `before` to `after` (each a Map of key to
  // { node, parent } as index() makes), at time `now` in milliseconds; `paced` keeps, for
  // each described reading, what was last said of it and when. A list of texts.
  function announcements(before, after, now, paced) {
    var said = [];
    var modal = false;
    after.forEach(function (entry) { if (has(entry.node, "m")) modal = true; });
    after.forEach(function (entry, key) {
      var node = entry.node;
      var seen = before.has(key);
      if (node.r === Role.AlertMessage && !seen) {
        if (node.v || node.n) said.push(node.v || node.n);
      } else if (node.r === Role.StaticText && !seen && node.n && entry.parent !== null && before.has(entry.parent)) {
        said.push(node.n);  // a caption shown on a window already up
      }
      if (node.r === Role.StaticText && node.d) {
        var last = paced.get(key);
        if (!last) {
          paced.set(key, { text: node.n || "", at: now - kPaceMs });  // first sight: nothing new
        } else if (!modal && (node.n || "") !== last.text && now - last.at >= kPaceMs) {
          said.push(node.d + ": " + (node.n || "").trim());
          paced.set(key, { text: node.n || "", at: now });
        }
      }
    });
    return said;
  }

  // Where a node's element goes: where Qt draws the node (node.g: left, top, width and
  // height in CSS pixels of the game's screen element), less `origin`, the place of the
  // element it is in. A node drawn nowhere has no size, at the origin.
  function placeOf(node, origin) {
    var g = node.g || [origin[0], origin[1], 0, 0];
    return { left: g[0] - origin[0], top: g[1] - origin[1], width: g[2], height: g[3] };
  }

  function index(tree) {
    var map = new Map();
    walk(tree, function (node, parent) { map.set(node.i, { node: node, parent: parent }); });
    return map;
  }

  // A key pressed elsewhere, handed on to `target` as the same key (here, and by the game's
  // screen element: library.js).
  function handKey(target, event) {
    target.dispatchEvent(new KeyboardEvent(event.type, {
      key: event.key, code: event.code, location: event.location, repeat: event.repeat,
      ctrlKey: event.ctrlKey, shiftKey: event.shiftKey, altKey: event.altKey, metaKey: event.metaKey,
      bubbles: true, cancelable: true,
    }));
  }

  // Keys a mirrored text field keeps: they edit its text, which is then set into Qt's.
  var kEditingKeys = /^(Backspace|Delete|ArrowLeft|ArrowRight|Home|End)$/;

  // The mirror in a document: built into `host`, spoken through a live region of its own.
  // `holder()` gives the element that has the page's focus while the game has the keys (or
  // null). `calls` reaches the game: act(key, what) with what 0 for the node's action (an
  // option: chosen) and 1 for the focus, setText(key, text), refresh() (the tree handed
  // over again at once). `clock` gives milliseconds.
  function mirror(doc, host, holder, calls, clock) {
    clock = clock || function () { return Date.now(); };
    var prefix = "vusk-a11y-";
    var root = doc.createElement("div");
    root.id = prefix + "root";
    root.setAttribute("role", "group");
    root.setAttribute("aria-label", doc.title || "Game");
    var descriptions = doc.createElement("div");
    descriptions.hidden = true;
    root.appendChild(descriptions);
    host.appendChild(root);
    var live = doc.createElement("div");
    live.setAttribute("aria-live", "polite");
    live.id = prefix + "live";
    live.style.cssText = "position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);" +
                         "clip-path:inset(50%);white-space:nowrap;pointer-events:none";
    doc.body.appendChild(live);

    var elements = new Map();  // key -> { el, tag, desc }
    var before = new Map();
    var paced = new Map();
    var focusKey = null;
    var moving = false;  // the page's focus moved by the mirror itself

    function set(el, name, value) {
      if (value === null || value === undefined) {
        if (el.hasAttribute(name)) el.removeAttribute(name);
      } else if (el.getAttribute(name) !== value) {
        el.setAttribute(name, value);
      }
    }
    function keyOf(el) {
      var at = el && el.closest ? el.closest("[data-key]") : null;
      return at && root.contains(at) ? at.getAttribute("data-key") : null;
    }

    function element(node, origin) {
      var aria = ariaOf(node);
      var entry = elements.get(node.i);
      if (!entry || entry.tag !== aria.tag) {
        if (entry) entry.el.remove();
        var el = doc.createElement(aria.tag);
        el.id = prefix + node.i.replace(":", "-");
        el.setAttribute("data-key", node.i);
        el.tabIndex = -1;
        if (aria.tag === "input") el.type = "text";
        if (aria.tag === "button") el.type = "button";
        entry = { el: el, tag: aria.tag, desc: null, text: null };
        elements.set(node.i, entry);
      }
      var e = entry.el;
      var place = placeOf(node, origin);
      ["left", "top", "width", "height"].forEach(function (side) {
        var value = place[side] + "px";
        if (e.style[side] !== value) e.style[side] = value;
      });
      set(e, "role", aria.role);
      set(e, "aria-label", aria.label);
      Object.keys(aria.attrs).forEach(function (name) { set(e, name, aria.attrs[name]); });
      if (aria.tag === "input") {
        var type = has(node, "w") ? "password" : "text";
        if (e.type !== type) e.type = type;
        if (e.value !== (node.v || "")) e.value = node.v || "";
        e.readOnly = has(node, "r");
      }
      if (aria.description) {
        if (!entry.desc) {
          entry.desc = doc.createElement("span");
          entry.desc.id = e.id + "-description";
          descriptions.appendChild(entry.desc);
        }
        if (entry.desc.textContent !== aria.description) entry.desc.textContent = aria.description;
        set(e, "aria-describedby", entry.desc.id);
      } else {
        if (entry.desc) { entry.desc.remove(); entry.desc = null; }
        set(e, "aria-describedby", null);
      }
      // A window under a modal one: out of reach, for the page (inert) and for every reader
      // (aria-hidden), since some take no inertness from an element drawn nowhere.
      set(e, "aria-controls", node.o ? prefix + node.o.replace(":", "-") : null);  // its open menu
      set(e, "inert", node.b ? "" : null);
      set(e, "aria-hidden", node.b ? "true" : null);
      entry.text = aria.text;
      return entry;
    }

    // The element's children as the tree has them: its text first, then its nodes.
    function arrange(parentEl, text, childEls) {
      var wanted = childEls.slice();
      var first = parentEl.firstChild;
      if (text !== null) {
        if (!(first && first.nodeType === 3)) {
          first = doc.createTextNode("");
          parentEl.insertBefore(first, parentEl.firstChild);
        }
        if (first.data !== text) first.data = text;
      }
      var current = Array.prototype.filter.call(parentEl.childNodes, function (n) { return n.nodeType === 1; });
      var same = current.length === wanted.length && current.every(function (n, i) { return n === wanted[i]; });
      if (same) return;
      // Only what is new or out of place is inserted: a reader takes an element moved in the
      // page for one that has just appeared, and announces it again.
      current.forEach(function (el) { if (wanted.indexOf(el) < 0) el.remove(); });
      var at = text !== null ? first.nextSibling : parentEl.firstChild;
      wanted.forEach(function (el) {
        if (at === el) at = at.nextSibling;
        else parentEl.insertBefore(el, at);
      });
    }

    // The element of `node` and those of its children, each placed within the element it is
    // in; `origin` is that element's place on the screen.
    function build(node, origin) {
      var entry = element(node, origin);
      var inner = node.g ? [node.g[0], node.g[1]] : origin;
      var kids = (node.k || []).map(function (child) { return build(child, inner); });
      arrange(entry.el, entry.text, kids);
      return entry.el;
    }

    function say(texts) {
      texts.forEach(function (text) {
        var p = doc.createElement("p");
        p.textContent = text;
        live.appendChild(p);
      });
      while (live.childElementCount > 4) live.firstElementChild.remove();
    }

    function update(tree) {
      var after = index(tree);
      var active = doc.activeElement;
      var hadFocus = !!active && root.contains(active);
      var windows = (tree.w || []).map(function (window) { return build(window, [0, 0]); });
      windows.unshift(descriptions);
      arrange(root, null, windows);
      elements.forEach(function (entry, key) {
        if (after.has(key)) return;
        entry.el.remove();
        if (entry.desc) entry.desc.remove();
        elements.delete(key);
      });
      var target = tree.f && elements.get(tree.f) ? elements.get(tree.f).el : null;
      var keys = holder();
      if (keys) set(keys, "aria-activedescendant", target ? target.id : null);
      // The page's focus in the mirror follows Qt's when that moves, and never stays on an
      // element that is gone: the holder takes it back, and with it the keys.
      var now = doc.activeElement;
      var lost = hadFocus && (!root.contains(now) || !!now.closest("[inert]"));
      if ((hadFocus && tree.f !== focusKey) || lost) {
        moving = true;
        try {
          if (target) target.focus({ preventScroll: true });
          else if (keys) keys.focus({ preventScroll: true });
        } finally {
          moving = false;
        }
      }
      focusKey = tree.f || null;
      say(announcements(before, after, clock(), paced));
      before = after;
    }

    root.addEventListener("click", function (event) {
      var key = keyOf(event.target);
      var entry = key && before.get(key);
      if (!entry) return;
      event.preventDefault();
      calls.act(key, entry.node.r === Role.EditableText ? 1 : 0);
    });
    root.addEventListener("focusin", function (event) {
      if (moving) return;
      var key = keyOf(event.target);
      if (!key) return;
      calls.refresh();  // what the reader is about to say, as the game shows it now
      var entry = before.get(key);
      if (entry && (has(entry.node, "f") || entry.node.r === Role.ListItem)) calls.act(key, 1);
    });
    // An element that goes while it has the focus leaves it to the page's body, where no
    // key reaches the game: the holder takes it back.
    root.addEventListener("focusout", function () {
      setTimeout(function () {
        var keys = holder();
        if (keys && (!doc.activeElement || doc.activeElement === doc.body)) keys.focus({ preventScroll: true });
      }, 0);
    });
    // Keys pressed in the mirror, for the game.
    var forward = function (event) {
      var keys = holder();
      if (!keys || !event.isTrusted) return;
      var field = event.target.tagName === "INPUT";
      if (field && !event.ctrlKey && !event.altKey && !event.metaKey &&
          (event.key.length === 1 || kEditingKeys.test(event.key))) return;
      event.preventDefault();
      event.stopPropagation();
      handKey(keys, event);
    };
    root.addEventListener("keydown", forward);
    root.addEventListener("keyup", forward);
    root.addEventListener("input", function (event) {
      var key = keyOf(event.target);
      if (key && event.target.tagName === "INPUT") calls.setText(key, event.target.value);
    });

    return { update: update, root: root, live: live };
  }

  return { Role: Role, ariaOf: ariaOf, placeOf: placeOf, announcements: announcements, index: index, mirror: mirror,
           handKey: handKey, kPaceMs: kPaceMs };
})();

if (typeof module !== "undefined" && module.exports) module.exports = vuskAccessibility;

// In the game's program: started with the program's second part. The recorder of the
// start (profile.js) never fetches that part, so none of this is recorded into the first.
if (typeof Module === "object" && typeof Module["vuskLoadDeferred"] === "function") {
  (function () {
    function withText(text, fn) {
      var bytes = new TextEncoder().encode(String(text));
      var at = Module["_malloc"](bytes.length + 1);
      HEAPU8.set(bytes, at);
      HEAPU8[at + bytes.length] = 0;
      try { return fn(at); } finally { Module["_free"](at); }
    }
    function start() {
      if (Module["vuskAccessibility"] || typeof Module["vuskAccessibilityStart"] !== "function") return;
      var host = document.getElementById("reader");
      if (!host) return;
      var holder = function () { return Module["vuskTextInput"] || null; };
      Module["vuskAccessibility"] = vuskAccessibility.mirror(document, host, holder, {
        act: function (key, what) {
          withText(key, function (k) { Module["_vusk_accessibility_act"](k, what); });
        },
        setText: function (key, text) {
          withText(key, function (k) {
            withText(text, function (t) { Module["_vusk_accessibility_set_text"](k, t); });
          });
        },
        refresh: function () { Module["_vusk_accessibility_refresh"](); },
      });
      Module["vuskAccessibilityStart"]();
    }
    var load = Module["vuskLoadDeferred"];
    Module["vuskLoadDeferred"] = function () {
      return load.apply(this, arguments).then(function (value) {
        start();
        return value;
      });
    };
  })();
}
