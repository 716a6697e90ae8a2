// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game played as a screen reader plays it: through the page's accessibility tree only
// (lib/reader.js), no pixels and no coordinates. New game pressed in the tree; the five
// Purchase buttons and the amount read; a purchase; the not-enough box read and its OK
// pressed; File, Save through the menu, the name typed into the name field, Save, and "Game
// saved." read and spoken; the page's focus moved onto a Purchase button moving the game's,
// and the game's focus moving the tree's; a Load chosen from the dialog's list; Help's About
// box read. In Chromium the tree is the browser's own; in Firefox and WebKit, whose drivers
// give no whole tree, the mirror's ARIA as the browsers map it, with the engine's own
// accessibility asked about some nodes (Firefox's accessibility locator, WebKit's computed
// role and label).
"use strict";

const game = require("../lib/game");
const reader = require("../lib/reader");
const { sleep } = require("../lib/tab");

// What the engine's own accessibility says of the nodes read from the mirror's ARIA (the
// same in Chromium, whose tree is its own): a check where the driver can tell, a line where
// it cannot (WebKit's computes a role and a name for an element, but finds none by them).
async function engineSays(t, tab, what, pairs) {
  const answers = [];
  for (const [role, name, node] of pairs) answers.push(await reader.engineAgrees(tab, role, name, node));
  if (answers.includes("unsupported")) t.log(`${what}: not asked, the driver looks up no element by role and name`);
  else t.check(`${what}, in the engine's own accessibility`, answers.every((a) => a === true), JSON.stringify(answers));
}

const amountOf = (node) => (node ? Number((node.text || node.name).replace(/[^\d.]/g, "")) : NaN);
const described = (description) => (all) => all.find((n) => n.description === description);
const { named } = reader;

async function run(t) {
  const tab = await t.openTab();
  await tab.goto(t.url);
  t.check("the game starts", await game.waitForGame(tab));

  // The start screen.
  const start = await reader.waitFor(tab, named("button", "New game"));
  t.check("the start screen's New game is in the tree", !!start, reader.outline(await reader.nodes(tab)));
  const startTree = await reader.nodes(tab);
  t.log("start screen: " + reader.outline(startTree));
  t.check("the start screen has Load game and the menu bar's File, Purchase and Help",
          !!named("button", "Load game")(startTree) &&
          ["File", "Purchase", "Help"].every((m) => named("menuitem", m)(startTree)), reader.outline(startTree));

  await engineSays(t, tab, "New game is a button", [["button", "New game", start]]);
  // One tree: Qt's own elements (its windows, their title bars, the "Enable Screen Reader"
  // button it adds to each and the tree that builds) are hidden from readers.
  const qtHidden = await tab.evaluate(() => {
    const host = document.querySelector("#screen #qt-shadow-container");
    const shadow = host && host.shadowRoot;
    return !!shadow && host.getAttribute("aria-hidden") === "true" &&
      [...shadow.querySelectorAll(".qt-window-a11y-container")].every((e) => getComputedStyle(e).display === "none");
  });
  t.check("Qt's own elements and its screen reader button are hidden from readers", qtHidden);
  if (tab.engine === "chromium") {
    const { nodes: all } = await tab.cdp.send("Accessibility.getFullAXTree");
    const shown = (name) => all.filter((n) => !n.ignored && n.name && n.name.value === name).length;
    t.check("the browser's tree has New game once and no Enable Screen Reader",
            shown("New game") === 1 && shown("Enable Screen Reader") === 0,
            `New game ${shown("New game")} times, Enable Screen Reader ${shown("Enable Screen Reader")} times`);
  }

  // New game, pressed through the tree.
  if (start) await reader.click(tab, start);
  const purchases = await reader.waitFor(tab, (all) => {
    const buttons = all.filter((n) => n.role === "button" && n.name.startsWith("Purchase "));
    return buttons.length === 5 && buttons.every((b) => !b.disabled) ? buttons : null;
  });
  t.check("after New game, five Purchase buttons can be pressed", !!purchases,
          reader.outline(await reader.nodes(tab)));
  const playTree = await reader.nodes(tab);
  t.log("play screen: " + reader.outline(playTree));
  t.check("the Purchase buttons are named by their producers",
          JSON.stringify((purchases || []).map((b) => b.name)) === JSON.stringify(
            ["Purchase Vusk on the cob", "Purchase Vusk field", "Purchase Vusk maze",
             "Purchase Vuskbine harvester", "Purchase Vusk UFO"]));
  const amount = described("Vusk collected")(playTree);
  t.check("the amount reads with its description", amountOf(amount) >= 100, JSON.stringify(amount));
  t.check("the per second label reads with its description",
          /^0 per second$/.test((described("Vusk per second")(playTree) || {}).text || ""));

  // A purchase: the amount drops by the price, production starts, and that is said.
  await reader.click(tab, purchases[0]);
  const perSecond = await reader.waitFor(tab, (all) => {
    const n = described("Vusk per second")(all);
    return n && n.text === "1 per second" ? n : null;
  });
  t.check("a purchase through the tree: 1 per second", !!perSecond);
  const after = amountOf(described("Vusk collected")(await reader.nodes(tab)));
  t.check("the amount paid for it", after < amountOf(amount), `${amountOf(amount)} then ${after}`);
  await tab.waitFor(() => Array.from(document.querySelectorAll("#vusk-a11y-live p"), (p) => p.textContent)
    .includes("Vusk per second: 1 per second"), 10);
  t.check("the new production is said politely", (await reader.spoken(tab)).includes("Vusk per second: 1 per second"),
          (await reader.spoken(tab)).join(" | "));

  // Too little for a UFO: the box, its prompt read and said, its OK pressed. The windows
  // already mirrored stay where they are while the box comes (after the mirror's second
  // reading too): a reader announces an element moved in the page as one just appeared.
  await tab.evaluate(() => {
    window.vuskMoved = [];
    new MutationObserver((records) => records.forEach((r) => r.removedNodes.forEach((n) => {
      if (n.nodeType === 1) window.vuskMoved.push(n.getAttribute("role") || n.tagName);
    }))).observe(document.getElementById("vusk-a11y-root"), { childList: true });
  });
  await reader.click(tab, purchases[4]);
  const box = await reader.waitFor(tab, (all) => all.find((n) => n.role === "alertdialog"));
  await sleep(1000);
  const boxTree = await reader.nodes(tab);
  const moved = await tab.evaluate(() => window.vuskMoved);
  t.check("as the box comes, no window's element is taken out of the page and put back", moved.length === 0,
          moved.join(", "));
  t.check("the not-enough box is an alert dialog that says why",
          !!box && box.description === "You don't have enough vusk to buy that." &&
          boxTree.some((n) => n.text === "You don't have enough vusk to buy that."), reader.outline(boxTree));
  t.check("its prompt is said", (await reader.spoken(tab)).includes("You don't have enough vusk to buy that."));
  t.check("the window under the box is out of the tree's reach",
          !boxTree.some((n) => n.role === "button" && n.name.startsWith("Purchase ")), reader.outline(boxTree));
  await engineSays(t, tab, "the box is an alert dialog", [["alertdialog", "Not enough vusk", box]]);
  await engineSays(t, tab, "no Purchase button is found under the box", [["button", "Purchase Vusk UFO", null]]);
  const ok = named("button", "OK")(boxTree);
  if (ok) await reader.click(tab, ok);
  t.check("OK closes the box", !!(await reader.waitFor(tab, (all) => !all.some((n) => n.role === "alertdialog") &&
                                                       named("button", "Purchase Vusk UFO")(all))));

  // File, Save through the menu; the name typed into the name field; Save.
  const file = await reader.waitFor(tab, named("menuitem", "File"));
  await reader.click(tab, file);
  const save = await reader.waitFor(tab, (all) => {
    const item = all.find((n) => n.role === "menuitem" && n.name === "Save" && !n.disabled);
    return item && named("menuitem", "File")(all).expanded === true ? item : null;
  });
  t.check("File opens its menu in the tree, with Save in it", !!save, reader.outline(await reader.nodes(tab)));
  if (save) await reader.click(tab, save);
  const field = await reader.waitFor(tab, (all) => all.some((n) => n.role === "dialog") &&
                                                   all.find((n) => n.role === "textbox"));
  t.check("Save opens the file dialog, with a name field", !!field, reader.outline(await reader.nodes(tab)));
  if (field) await reader.focus(tab, field);
  await sleep(300);
  await tab.press("a", { ctrl: true });
  await tab.type("reader_save");
  const typed = await reader.waitFor(tab, (all) => all.find((n) => n.role === "textbox" && n.value === "reader_save"));
  t.check("typing in the mirrored name field types into the dialog's", !!typed,
          reader.outline((await reader.nodes(tab)).filter((n) => n.role === "textbox")));
  const saveButton = await reader.waitFor(tab, (all) => {
    const dialog = all.find((n) => n.role === "dialog");
    return dialog && all.find((n) => n.role === "button" && n.name === "Save");
  });
  if (saveButton) await reader.click(tab, saveButton);
  t.check("Save writes reader_save.txt", await game.waitForSave(tab, "reader_save.txt"), String(await game.saveNames(tab)));
  const saved = await reader.waitFor(tab, (all) => all.find((n) => n.role === "alertdialog" && n.description === "Game saved."));
  t.check("\"Game saved.\" is read", !!saved, reader.outline(await reader.nodes(tab)));
  t.check("\"Game saved.\" is said", (await reader.spoken(tab)).includes("Game saved."), (await reader.spoken(tab)).join(" | "));
  const okSaved = named("button", "OK")(await reader.nodes(tab));
  if (okSaved) await reader.click(tab, okSaved);
  await reader.waitFor(tab, (all) => !all.some((n) => n.role === "alertdialog" || n.role === "dialog"));
  await game.waitForNoBox(tab);

  // The page's focus put on the first Purchase button moves the game's there: Space then
  // buys a second one. The game's focus moving (Tab) moves the tree's.
  const cob = named("button", "Purchase Vusk on the cob")(await reader.nodes(tab));
  await reader.focus(tab, cob);
  await sleep(300);
  await game.key(tab, " ");
  t.check("the page's focus moved onto a Purchase button moves the game's: Space buys there",
          !!(await reader.waitFor(tab, (all) => (described("Vusk per second")(all) || {}).text === "2 per second")),
          reader.outline(await reader.nodes(tab)));
  await game.key(tab, "Tab");
  const followed = await reader.waitFor(tab, (all) => all.find((n) => n.focused && n.name === "Purchase Vusk field"));
  t.check("the game's focus moving by Tab moves the tree's", !!followed,
          reader.outline((await reader.nodes(tab)).filter((n) => n.focused)));
  // With the page's focus given back to the game (a player's click there), the active
  // descendant of the element with the focus follows the game's focus.
  await tab.evaluate(() => document.getElementById("screen").focus());
  await game.key(tab, "Tab");
  const active = await reader.waitFor(tab, (all) => all.find((n) => n.focused && n.name === "Purchase Vusk maze"));
  t.check("with the page's focus given back to the game, its active descendant follows Tab", !!active,
          reader.outline((await reader.nodes(tab)).filter((n) => n.focused)));

  // Load, chosen from the dialog's list: back to one Vusk on the cob.
  await reader.click(tab, named("menuitem", "File")(await reader.nodes(tab)));
  const load = await reader.waitFor(tab, (all) => all.find((n) => n.role === "menuitem" && n.name === "Load" &&
                                                                  !n.disabled));
  if (load) await reader.click(tab, load);
  const option = await reader.waitFor(tab, (all) => all.some((n) => n.role === "listbox") &&
                                                    all.find((n) => n.role === "option" && n.name === "reader_save.txt"));
  t.check("Load's dialog lists the save file as an option", !!option, reader.outline(await reader.nodes(tab)));
  await engineSays(t, tab, "the file is an option", [["option", "reader_save.txt", option]]);
  if (option) await reader.click(tab, option);
  const chosen = await reader.waitFor(tab, (all) => all.find((n) => n.role === "option" && n.selected &&
                                                                    n.name === "reader_save.txt") &&
                                                    all.find((n) => n.role === "textbox" && n.value === "reader_save.txt"));
  t.check("the option is chosen, and the name field takes it", !!chosen,
          reader.outline((await reader.nodes(tab)).filter((n) => n.role === "option" || n.role === "textbox")));
  const open = await reader.waitFor(tab, (all) => all.find((n) => n.role === "button" && n.name === "Open" && !n.disabled));
  if (open) await reader.click(tab, open);
  t.check("the loaded game is back to 1 per second",
          !!(await reader.waitFor(tab, (all) => !all.some((n) => n.role === "dialog") &&
                                                (described("Vusk per second")(all) || {}).text === "1 per second")),
          reader.outline(await reader.nodes(tab)));
  await game.waitForNoBox(tab);

  // Help, About.
  await reader.click(tab, named("menuitem", "Help")(await reader.nodes(tab)));
  const about = await reader.waitFor(tab, (all) => all.find((n) => n.role === "menuitem" && n.name === "About vusk sandwich"));
  if (about) await reader.click(tab, about);
  const aboutBox = await reader.waitFor(tab, (all) => all.find((n) => n.role === "alertdialog"));
  t.check("Help's About box is read", !!aboutBox && /^Vusk sandwich is a production by vusk\./.test(aboutBox.description),
          JSON.stringify(aboutBox));
  const okAbout = named("button", "OK")(await reader.nodes(tab));
  if (okAbout) await reader.click(tab, okAbout);
  t.check("its OK closes it", !!(await reader.waitFor(tab, (all) => !all.some((n) => n.role === "alertdialog"))));
  await game.waitForNoBox(tab);

  // The keys still reach the game: Ctrl+S opens the Save dialog.
  await tab.press("s", { ctrl: true });
  t.check("the keyboard still reaches the game", await game.waitForBox(tab));
  await game.key(tab, "Escape");
  await game.waitForNoBox(tab);
  await tab.screenshot("end");
}

module.exports = { run };
