// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game draws its controls and its windows, as the page tells: each control found
// by its role and name in the page's mirror of the game's accessibility, whose element lies
// where the game draws the control (web/runtime/accessibility.js), and each window by Qt's
// own element for it, frame and all. So a test taps or clicks a control where a player sees
// it, whatever the page's scale, and finds it as a screen reader does. The mirror starts
// once the program's second part has arrived, which lib/game.js's waitForGame waits for.
"use strict";

const { sleep } = require("./tab");

// In the page: the box, in CSS pixels of the viewport, of the mirrored control of `role` and
// `name` that is within reach (not under a modal window), or null. The roles are the
// mirror's ARIA: "button", "menuitem", "option", "textbox", "alertdialog", "dialog", or
// "text" for a label, whose name is its text; a name of null takes any. The box has the
// control's `text` too (a label's).
function boxInPage(role, name) {
  var root = document.getElementById("vusk-a11y-root");
  if (!root) return null;
  var found = Array.prototype.find.call(root.querySelectorAll("[data-key]"), function (el) {
    if (el.closest("[inert], [aria-hidden=true]")) return false;
    var own = el.getAttribute("role") ||
              (el.tagName === "BUTTON" ? "button" : el.tagName === "INPUT" ? "textbox" : "text");
    var text = Array.prototype.filter.call(el.childNodes, function (n) { return n.nodeType === 3; })
      .map(function (n) { return n.data; }).join("").trim();
    return own === role && (name === null || (role === "text" ? text : el.getAttribute("aria-label")) === name);
  });
  if (!found) return null;
  var r = found.getBoundingClientRect();
  var text = Array.prototype.filter.call(found.childNodes, function (n) { return n.nodeType === 3; })
    .map(function (n) { return n.data; }).join("");
  return { x: r.x, y: r.y, width: r.width, height: r.height, text: text };
}

// In the page: the texts of the labels beside the label `name` on its row (those whose
// middle lies within its height), left to right.
function rowInPage(name) {
  var root = document.getElementById("vusk-a11y-root");
  if (!root) return null;
  var labels = Array.prototype.filter.call(root.querySelectorAll("[data-key]"), function (el) {
    return !el.getAttribute("role") && el.tagName === "DIV" && !el.closest("[inert], [aria-hidden=true]") &&
           Array.prototype.some.call(el.childNodes, function (n) { return n.nodeType === 3; });
  }).map(function (el) {
    var text = Array.prototype.filter.call(el.childNodes, function (n) { return n.nodeType === 3; })
      .map(function (n) { return n.data; }).join("");
    return { text: text, r: el.getBoundingClientRect() };
  });
  var first = labels.find(function (l) { return l.text === name; });
  if (!first) return null;
  return labels.filter(function (l) {
    var middle = l.r.top + l.r.height / 2;
    return l !== first && middle >= first.r.top && middle <= first.r.bottom;
  }).sort(function (a, b) { return a.r.left - b.r.left; }).map(function (l) { return l.text.trim(); });
}

// The box of a control, waiting up to `seconds` for the mirror to show it; null when it
// does not.
async function where(tab, role, name, seconds = 5) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const box = await tab.evaluate(boxInPage, role, name);
    if (box || Date.now() > deadline) return box;
    await sleep(100);
  }
}

// Waits up to `seconds` until the mirror shows no such control: whether it went.
async function gone(tab, role, name, seconds = 5) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    if (!(await tab.evaluate(boxInPage, role, name))) return true;
    if (Date.now() > deadline) return false;
    await sleep(100);
  }
}

// The texts shown on the row of the label `name`, left of it first (a producer's price,
// its rate and its count); null when no such label shows.
function row(tab, name) {
  return tab.evaluate(rowInPage, name);
}

// The windows the game shows, each as Qt's element for it draws it (its frame with its title
// bar), in CSS pixels of the viewport, with its title: { x, y, width, height, title }.
function windows(tab) {
  return tab.evaluate(() => {
    const host = document.querySelector("#screen #qt-shadow-container");
    if (!host || !host.shadowRoot) return [];
    return Array.from(host.shadowRoot.querySelectorAll(".qt-window"))
      .filter((w) => w.getClientRects().length > 0)
      .map((w) => {
        const r = w.getBoundingClientRect();
        const title = w.querySelector(".title-bar .window-name");
        return { x: r.x, y: r.y, width: r.width, height: r.height, title: title ? title.textContent : "" };
      });
  });
}

module.exports = { where, gone, row, windows };
