// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A phone player, by touch alone, in Chromium's phone emulation (390 x 844 CSS pixels,
// three device pixels each): the window scaled down to fit the screen, New game,
// purchases tapped with and without the page drawing between them, a menu opened and
// closed again by a tap beside the window, no keyboard asked for by a tap on a button, File
// and Save, a name typed into the dialog as a phone's keyboard types it (text put in, not
// keys), Save, "Game saved." and OK; a reload, Load game, the file chosen from
// the dialog's list, Open, and the game as it was saved.
//
// Every tap goes where the page's mirror of the game's accessibility places the control, by
// its role and name, which is where the game draws it (lib/controls.js), so a change of the
// page's scale moves the taps with it.
"use strict";

const game = require("../lib/game");
const controls = require("../lib/controls");
const { sleep } = require("../lib/tab");

// The window's width as designed, in logical pixels (5880 twips): wider than a phone held
// upright once its frame is added.
const kDesignedWidth = 392;

// A tap in the middle of a control, by its role and name; false when no window shows it.
async function tapOn(tab, role, name, { draw = true } = {}) {
  const r = await controls.where(tab, role, name);
  if (!r) return false;
  await tab.tap(r.x + r.width / 2, r.y + r.height / 2);
  if (draw) {
    await sleep(150);
    await game.frames(tab);
  }
  return true;
}

// Whether a rectangle lies within the page's viewport, whole.
function within(r, viewport) {
  return !!r && r.x >= -0.5 && r.y >= -0.5 && r.x + r.width <= viewport.width + 0.5 &&
         r.y + r.height <= viewport.height + 0.5;
}

// The counts of producers as the window's labels show them ("3x"), from the save file
// the game wrote: the second field of each producer's line.
function cobs(save) {
  return save === null ? null : Number(game.fields(save)[1]);
}

// Waits until the count on the Vusk on the cob's row (the last label of its row) reads
// `count`; what it read last.
async function cobCount(tab, count, seconds = 5) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const texts = await controls.row(tab, "Vusk on the cob");
    const shown = texts && texts.length ? texts[texts.length - 1] : null;
    if (shown === count || Date.now() > deadline) return shown;
    await sleep(100);
  }
}

async function run(t) {
  const tab = await t.openTab({ phone: true });
  await tab.focus();  // a tab behind another draws nothing and takes no touch
  await tab.goto(t.url);
  t.check("the game starts on the phone", await game.waitForGame(tab), (await tab.consoleLines()).slice(-5).join("; "));
  const viewport = await tab.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  const canvas = await tab.evaluate(() => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return { width: r.width, height: r.height };
  });
  // The window as the mirror places it (its client area) and as Qt draws it (with its frame),
  // once the scale is set.
  const newGame = await controls.where(tab, "button", "New game", 15);
  const client = await controls.where(tab, "group", "Vusk sandwich");
  const [main] = await controls.windows(tab);
  t.log(`viewport ${viewport.width} x ${viewport.height}, canvas ${canvas.width} x ${canvas.height}, ` +
        `window ${JSON.stringify(client)}, with its frame ${JSON.stringify(main)}`);
  t.check("the window with its frame is scaled down to fit the phone's width",
          !!newGame && !!client && !!main && client.width < kDesignedWidth - 1 && within(main, canvas) &&
          main.width > canvas.width - 2, JSON.stringify({ client, main, canvas }));
  await tab.screenshot("1-start");

  // New game, then purchases from its 100 vusk (at 20, 23, 26 and 29): two taps with the
  // page drawing between them, two with none (as fast as the browser takes them).
  t.check("New game is tapped", await tapOn(tab, "button", "New game"));
  t.check("New game starts play: the start screen is gone", await controls.gone(tab, "button", "New game"));
  for (let i = 0; i < 2; i++) await tapOn(tab, "button", "Purchase Vusk on the cob");
  let count = await cobCount(tab, "2x");
  t.check("two taps on Purchase buy two Vusk on the cob", count === "2x", count);
  const purchase = await controls.where(tab, "button", "Purchase Vusk on the cob");
  for (let i = 0; i < 2; i++) await tab.tap(purchase.x + purchase.width / 2, purchase.y + purchase.height / 2);
  await game.frames(tab);
  // Whether the element with the page's focus asks a phone for its keyboard: a text field
  // that does not say it wants none.
  const wantsKeyboard = () => tab.evaluate(() => {
    const e = document.activeElement;
    return !!e && e.tagName === "INPUT" && e.type === "text" && e.inputMode !== "none";
  });
  t.check("a tap on a button asks for no keyboard", !(await wantsKeyboard()));
  count = await cobCount(tab, "4x");
  t.check("two taps without a frame between them buy two more", count === "4x", count);
  await tab.screenshot("2-purchased");

  // A menu opened by a tap on its title, closed by a tap beside the window, and opened
  // again: each tap on the title opens it once.
  let opened = 0;
  for (let i = 0; i < 3; i++) {
    await tapOn(tab, "menuitem", "File");
    if (await controls.where(tab, "menuitem", "Quit")) opened++;
    if (i === 0) await tab.screenshot("3-file-menu");
    await tab.tap(viewport.width / 2, Math.max(2, main.y / 2));  // the canvas above the window
    await sleep(150);
    await game.frames(tab);
    if (!(await controls.gone(tab, "menuitem", "Quit"))) break;
  }
  t.check("three taps on File open its menu three times, and a tap beside it closes it",
          opened === 3 && await controls.gone(tab, "menuitem", "Quit", 0), `opened ${opened} times`);

  // File, Save; the proposed name taken with one tap on the dialog's Save button.
  await tapOn(tab, "menuitem", "File");
  t.check("File, Save is tapped", await tapOn(tab, "menuitem", "Save", { draw: false }));
  t.check("the Save dialog opens", await game.waitForBox(tab));
  // The name field, once the dialog is placed on the screen.
  const nameField = await controls.where(tab, "textbox", null);
  const shown = await controls.windows(tab);
  await tab.screenshot("4-save-dialog");
  t.check("the Save dialog fits the screen, with the window under it",
          !!nameField && shown.length >= 2 && shown.every((w) => within(w, canvas)), JSON.stringify({ shown, canvas }));
  const names = await game.saveNames(tab);
  // A tap on the name field, which has the focus: the page's text field that Qt types
  // through asks for the phone's keyboard, which puts its text in as a whole.
  t.check("a tap on the file name field asks for the phone's keyboard",
          await tapOn(tab, "textbox", null) && await wantsKeyboard());
  await tab.page.keyboard.sendCharacter("phone");
  await game.frames(tab);
  t.check("the dialog's Save button is tapped", await tapOn(tab, "button", "Save", { draw: false }));
  await game.waitForNoBox(tab, 5);
  t.check("\"Game saved.\" shows", await game.waitForBox(tab) && !!(await controls.where(tab, "text", "Game saved.")));
  const boxShown = await controls.windows(tab);
  await tab.screenshot("5-game-saved");
  t.check("the message box fits the screen, with the window under it",
          boxShown.length >= 2 && boxShown.every((w) => within(w, canvas)), JSON.stringify(boxShown));
  const added = (await game.saveNames(tab)).filter((n) => !names.includes(n));
  t.check("the name typed with the phone's keyboard was saved", added.length === 1 && added[0].includes("phone"),
          JSON.stringify(added));
  t.check("OK is tapped", await tapOn(tab, "button", "OK"));
  t.check("the box closes", await game.waitForNoBox(tab));
  t.log(`the page's focus after the dialog: ${await tab.evaluate(() => document.activeElement && document.activeElement.tagName + "#" + document.activeElement.id)}`);
  const file = added[0];
  const saved = await game.readSave(tab, file);
  t.check("the saved game owns four Vusk on the cob", cobs(saved) === 4, String(saved));

  // A reload; Load game; the file chosen from the dialog's list; Open.
  await tab.reload();
  t.check("the game starts again after a reload", await game.waitForGame(tab));
  t.check("Load game is tapped", await tapOn(tab, "button", "Load game", { draw: false }));
  t.check("the Load dialog opens", await game.waitForBox(tab));
  await sleep(500);  // the list is filled from the event loop
  await game.frames(tab);
  t.check("the saved file is tapped in the dialog's list", await tapOn(tab, "option", file), file);
  await tab.screenshot("6-load-dialog");
  t.check("Open is tapped", await tapOn(tab, "button", "Open", { draw: false }));
  t.check("the Load dialog closes", await game.waitForNoBox(tab));
  await tab.screenshot("7-loaded");
  count = await cobCount(tab, "4x");
  t.check("the loaded game shows its four Vusk on the cob", count === "4x" && await controls.gone(tab, "button", "New game"),
          count);
}

module.exports = { engines: ["chromium"], run };
