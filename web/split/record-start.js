#!/usr/bin/env node
// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the start of a game in the web program made to record the functions it runs, in
// headless Chromium, on desktops (mouse and keyboard) and phones (touch) of several sizes,
// and writes the names of the functions that any run called, one a line, sorted. What a
// player does before a dialog or a message box: the start screen, New game, purchases by
// the buttons, the keyboard and the Purchase menu, the menus opened and closed, the window
// resized and turned, seconds of production. split.sh runs it as the package is made.
//
//   node web/split/record-start.js FOLDER WHOLE.wasm OUT.txt
//
// FOLDER is the page with the recording build, WHOLE.wasm that build's program before it
// was instrumented (vusk-sandwich.wasm.orig), whose name section names the functions.
//
// The player presses each control where the game draws it, which the program itself tells:
// the game's mirror of its accessibility (src/web/accessibility.cpp) places every control
// by its role and name. A player's start runs none of the mirror, which waits for the
// program's second part, so the mirror must run in no recorded play: each screen is played
// twice, the same way, in a page of its own. The first play runs the mirror and notes where
// each control it presses is; its record is thrown away. The second play, the recorded one,
// presses at those places, where the game on the same screen draws the same controls.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { Server } = require("../serve");
const { functionNames } = require("./wasm-functions.js");
const { CHROMIUM, CHROMIUM_FLAGS } = require("../chromium");

const kFewest = 1000;
const kDesktop = { width: 1000, height: 760 };
// The phone as the browser test has it: Qt for WebAssembly does more for an Android browser.
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kPhoneAgent = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
                    "Chrome/156.0.0.0 Mobile Safari/537.36";
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function frames(page, count = 3) {
  await page.evaluate((n) => new Promise((resolve) => {
    const step = () => (n-- > 0 ? requestAnimationFrame(step) : resolve());
    step();
  }), count);
}

// The screens played on: what the game draws depends on the window's size and the pixel
// ratio, and on whether the browser is Android's. A desktop, the browser test's phone, and
// the phone of Lighthouse's mobile preset as the load benchmark opens it (bench/web_load.js:
// its processor 4 times slower, and the start screen left alone for 10 s, as a player reads
// it).
const kScreens = [
  ["desktop", kDesktop, null],
  ["phone", kPhone, kPhoneAgent],
  ["Lighthouse's phone", { width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true }, null,
   { cpu: 4, idle: 10000 }],
  ["a laptop", { width: 1366, height: 768, deviceScaleFactor: 1.25 }, null],
];

// Qt's roles (QAccessible::Role) of the controls pressed, as the mirror's tree gives them.
const kButton = 0x2b;
const kMenuItem = 0x0c;

// In the page: the mirror's tree read now, and the middle of the first node of `role` named
// `name`, in CSS pixels of the viewport (the tree places it on the game's screen element);
// null when the game shows none.
function middleInPage(role, name) {
  moduleConfig._vusk_accessibility_refresh();
  const tree = moduleConfig.vuskAccessibility.tree;
  const screen = document.getElementById("screen").getBoundingClientRect();
  const find = (node) => {
    if (node.r === role && node.n === name && node.g) return node;
    for (const child of node.k || []) {
      const found = find(child);
      if (found) return found;
    }
    return null;
  };
  for (const window of tree ? tree.w : []) {
    const node = find(window);
    if (node) return { x: screen.left + node.g[0] + node.g[2] / 2, y: screen.top + node.g[1] + node.g[3] / 2 };
  }
  return null;
}

// Plays a start on `screen`. Without `places`, the mirror runs and the play notes in a list
// where each control it presses was; with the list, the play presses there and runs no
// mirror, and its record is the start's. The record, or the list.
async function play(browser, url, screen, agent, { cpu = 1, idle = 1500 } = {}, places = null) {
  const finding = places === null;
  const noted = [];
  const phone = !!screen.hasTouch;
  const page = await browser.newPage();
  if (cpu !== 1 && !finding) {
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpu });
  }
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e.message || e)));
  page.on("console", (m) => { if (/placeholder|deferred/.test(m.text())) errors.push(m.text()); });
  if (agent) await page.setUserAgent(agent);
  await page.setViewport(screen);
  await page.goto(url, { waitUntil: "load", timeout: 120000 });
  await page.waitForFunction(() => typeof storageAnswered === "boolean" && running === true &&
                             typeof moduleConfig.vuskAccessibilityStart === "function",
                             { timeout: 120000, polling: 100 });
  await frames(page);
  if (finding) {
    // The mirror's tree kept as the program hands it over, with no elements made of it.
    await page.evaluate(() => {
      moduleConfig.vuskAccessibility = { update(tree) { this.tree = tree; } };
      moduleConfig.vuskAccessibilityStart();
    });
  } else {
    await sleep(idle);
  }

  const at = async (role, name) => {
    const what = `${role === kButton ? "button" : "menu item"} ${name}`;
    if (!finding) {
      const [was, place] = places.shift() || [];
      if (was !== what) throw new Error(`the second play presses ${what} where the first pressed ${was}`);
      return place;
    }
    let place = null;
    for (const deadline = Date.now() + 10000; !place && Date.now() < deadline; await sleep(100)) {
      place = await page.evaluate(middleInPage, role, name);
    }
    if (!place) throw new Error(`the game shows no ${what}`);
    noted.push([what, place]);
    return place;
  };
  const press = async (role, name) => {
    const p = await at(role, name);
    if (phone) await page.touchscreen.tap(p.x, p.y);
    else await page.mouse.click(p.x, p.y);
    await sleep(200);
    await frames(page);
  };
  const hover = async (role, name) => {
    if (phone) return;
    const p = await at(role, name);
    await page.mouse.move(p.x, p.y, { steps: 4 });
    await sleep(100);
  };
  const key = async (name, modifier) => {
    if (modifier) await page.keyboard.down(modifier);
    await page.keyboard.press(name);
    if (modifier) await page.keyboard.up(modifier);
    await sleep(200);
    await frames(page);
  };
  const inBox = () => page.evaluate(() => typeof moduleConfig.qtAsyncifyWakeUp === "function");

  // The start screen, then New game.
  await hover(kButton, "Load game");
  await hover(kButton, "New game");
  await press(kButton, "New game");
  // Purchases by the buttons, and by the keyboard on the focused one; production.
  for (let i = 0; i < 3; i++) await press(kButton, "Purchase Vusk on the cob");
  await hover(kButton, "Purchase Vusk field");
  await key("Tab");
  await key("Tab", "Shift");
  await key(" ");
  if (!finding) await sleep(3500);
  // The menus: opened, gone through, closed; a purchase from the menu. (A menu bar's title
  // is a menu item, as is each item of its menu.)
  await press(kMenuItem, "File");
  await hover(kMenuItem, "Save");
  await key("Escape");
  await press(kMenuItem, "Help");
  if (phone) {
    const p = await at(kButton, "Purchase Vusk UFO");
    await page.touchscreen.tap(p.x, p.y + 80);  // beside the menu: it closes
    await sleep(300);
  } else {
    await key("Escape");
  }
  await press(kMenuItem, "Purchase");
  await press(kMenuItem, "Vusk on the cob");
  if (finding) {  // no control is pressed from here on
    await page.close();
    if (errors.length) throw new Error(errors.join("\n"));
    return noted;
  }
  await key("p", "Alt");
  await key("ArrowDown");
  await key("Escape");
  await key("Escape");
  // The window resized, the screen turned, and the page hidden and shown again: the game
  // draws at another scale on a screen of another size.
  for (const size of [{ width: screen.width - 60, height: screen.height - 100 },
                      { width: screen.height, height: screen.width },
                      { width: Math.round(screen.width * 0.6), height: Math.round(screen.height * 0.6) }]) {
    await page.setViewport({ ...screen, ...size });
    await sleep(500);
    await frames(page);
  }
  await page.setViewport(screen);
  await sleep(500);
  await page.evaluate(() => document.dispatchEvent(new Event("visibilitychange")));
  await sleep(2500);
  await frames(page);

  if (await inBox()) errors.push("a dialog or a message box is open: its functions would be kept");
  if (places.length) errors.push(`the second play pressed fewer controls than the first: ${places.length} left`);
  const profile = Buffer.from(await page.evaluate(() => moduleConfig.vuskProfile()));
  await page.close();
  if (errors.length) throw new Error(errors.join("\n"));
  return profile;
}

async function main() {
  const [folder, whole, out] = process.argv.slice(2);
  if (!folder || !whole || !out) {
    console.error("usage: record-start.js FOLDER WHOLE.wasm OUT.txt");
    process.exit(2);
  }
  const names = functionNames(fs.readFileSync(whole));
  const called = new Set();
  const server = new Server(folder, { plain: true, cacheControl: "no-cache" });
  await server.start();
  const profileDir = fs.mkdtempSync(path.join(os.tmpdir(), "vusk-start-functions-"));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true,
    userDataDir: profileDir, args: CHROMIUM_FLAGS,
  });
  try {
    for (const [name, screen, agent, options] of kScreens) {
      const places = await play(browser, server.url, screen, agent, options);
      const profile = await play(browser, server.url, screen, agent, options, places);
      if (profile.length !== 8 + 4 * names.length)
        throw new Error(`a record of ${profile.length} bytes for ${names.length} functions`);
      let count = 0;
      names.forEach((n, i) => {
        if (n !== null && profile.readUInt32LE(8 + 4 * i) !== 0) { called.add(n); count++; }
      });
      console.log(`${name}: ${count} functions called`);
    }
    // A start plays thousands of functions: a record of few means the recording broke.
    if (called.size < kFewest) throw new Error(`only ${called.size} functions recorded`);
    fs.writeFileSync(out, [...called].sort().join("\n") + "\n");
    console.log(`${called.size} of ${names.length} functions written to ${out}`);
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(profileDir, { recursive: true, force: true });
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
