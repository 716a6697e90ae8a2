// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's mirror of the game's accessibility (web/runtime/accessibility.js) under node:
// what each of Qt's nodes becomes, and what is spoken when the tree changes. The elements
// themselves are checked in the browsers (tests/web/scenarios/screenreader.js).
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const { Role, ariaOf, placeOf, announcements, index, kPaceMs } = require("../../../web/runtime/accessibility.js");

test("Qt's nodes become elements with ARIA roles, names and states", () => {
  const button = ariaOf({ i: "1", r: Role.Button, n: "Purchase Vusk on the cob", s: "dfD" });
  assert.equal(button.tag, "button");
  assert.equal(button.label, "Purchase Vusk on the cob");
  assert.equal(button.attrs["aria-disabled"], "true");

  // A label is its text, with its description beside it.
  const counter = ariaOf({ i: "2", r: Role.StaticText, n: "100", d: "Vusk collected" });
  assert.deepEqual([counter.role, counter.label, counter.text, counter.description], [null, null, "100", "Vusk collected"]);

  // A menu title says it opens a menu, and whether it is open.
  const closed = ariaOf({ i: "3", r: Role.MenuItem, n: "File", s: "p" });
  const open = ariaOf({ i: "3", r: Role.MenuItem, n: "File", s: "p", o: "9" });
  assert.equal(closed.role, "menuitem");
  assert.deepEqual([closed.attrs["aria-haspopup"], closed.attrs["aria-expanded"]], ["menu", "false"]);
  assert.equal(open.attrs["aria-expanded"], "true");
  assert.equal(ariaOf({ i: "4", r: Role.MenuItem, n: "Save", a: "Ctrl+S" }).attrs["aria-keyshortcuts"], "Control+S");

  // A message box is an alert dialog described by its prompt; a file list's rows are options.
  const box = ariaOf({ i: "5", r: Role.AlertMessage, n: "Vusk sandwich", v: "Game saved.", s: "m" });
  assert.deepEqual([box.role, box.label, box.description], ["alertdialog", "Vusk sandwich", "Game saved."]);
  assert.equal(ariaOf({ i: "6:0", r: Role.ListItem, n: "a.txt", s: "s" }).attrs["aria-selected"], "true");
  assert.equal(ariaOf({ i: "6:1", r: Role.ListItem, n: "b.txt" }).attrs["aria-selected"], "false");
  assert.equal(ariaOf({ i: "7", r: Role.EditableText, n: "File name:", v: "vusk_save.txt" }).tag, "input");

  // Panes that only hold others are plain; a named window is a group.
  assert.equal(ariaOf({ i: "8", r: Role.Client }).role, null);
  assert.equal(ariaOf({ i: "8", r: Role.Window, n: "Vusk sandwich" }).role, "group");
});

test("a node's element goes where Qt draws it, within the element it is in", () => {
  // A window at (10, 20) on the screen, a button at (40, 70) in it: the button's element
  // is placed within the window's.
  const window = { i: "1", r: Role.Window, g: [10, 20, 400, 300] };
  const button = { i: "2", r: Role.Button, g: [40, 70, 81, 33] };
  assert.deepEqual(placeOf(window, [0, 0]), { left: 10, top: 20, width: 400, height: 300 });
  assert.deepEqual(placeOf(button, [10, 20]), { left: 30, top: 50, width: 81, height: 33 });
  // A node drawn nowhere has no size, and stays where the element it is in starts.
  assert.deepEqual(placeOf({ i: "3", r: Role.ListItem }, [10, 20]), { left: 0, top: 0, width: 0, height: 0 });
});

const label = (i, n, extra = {}) => ({ i, r: Role.StaticText, n, k: [], ...extra });
const tree = (...windows) => index({ w: windows });
const pane = (i, ...k) => ({ i, r: Role.Pane, k });

test("a box's prompt and a caption that shows are said once; a whole window showing is not", () => {
  const paced = new Map();
  const start = tree(pane("1", label("2", "Load or start a new game")));
  assert.deepEqual(announcements(new Map(), start, 0, paced), []);

  const box = { i: "9", r: Role.AlertMessage, n: "Vusk sandwich", v: "You don't have enough vusk to buy that.",
                s: "m", k: [label("10", "You don't have enough vusk to buy that.")] };
  const withBox = tree(pane("1", label("2", "Load or start a new game")), box);
  assert.deepEqual(announcements(start, withBox, 100, paced), ["You don't have enough vusk to buy that."]);
  assert.deepEqual(announcements(withBox, withBox, 200, paced), []);

  const ending = tree(pane("1", label("2", "Load or start a new game"), label("3", "The harvest is over.")));
  assert.deepEqual(announcements(start, ending, 300, paced), ["The harvest is over."]);
});

test("a described reading is said when it changed, at most once in the pace, and not under a modal box", () => {
  const paced = new Map();
  const at = (n, ...others) => tree(pane("1", label("2", n, { d: "Vusk collected" })), ...others);
  let before = new Map();
  const step = (after, now) => {
    const said = announcements(before, after, now, paced);
    before = after;
    return said;
  };
  assert.deepEqual(step(at("100"), 0), []);  // first sight
  assert.deepEqual(step(at("101"), 1000), ["Vusk collected: 101"]);
  assert.deepEqual(step(at("150"), 1000 + kPaceMs - 1), []);
  assert.deepEqual(step(at("160"), 1000 + kPaceMs), ["Vusk collected: 160"]);
  assert.deepEqual(step(at("160"), 1000 + 3 * kPaceMs), []);  // unchanged
  const box = { i: "9", r: Role.Dialog, n: "Save", s: "m", k: [] };
  assert.deepEqual(step(at("170", box), 1000 + 4 * kPaceMs), []);
  assert.deepEqual(step(at("170"), 1000 + 5 * kPaceMs), ["Vusk collected: 170"]);
});
