// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game in a frame of another site's page, as a game host shows it: a host's page served
// by a server of the test's own on localhost, whose frame shows the package from 127.0.0.1
// (another site to the browser, which keeps the frame's storage apart for it). The game
// starts; the bar says what a frame of another site means for the saves and offers the game
// in a tab of its own; a game played and saved by the keyboard alone (New game, a cob,
// Ctrl+S, Enter on the proposed name), the bar listing the file and a player's click
// downloading it; what the browser answered about keeping the files, held against the bar's
// words; the host's page reloaded, the bar listing the file again, the file still there and
// loaded back; "Upload a save file…" opening the file picker from the keyboard; the bar in a
// phone-sized frame; the link opening the game at the top of a tab.
//
// What each engine did with the frame's storage and its service worker is logged.
"use strict";

const fs = require("fs");
const path = require("path");
const { Server } = require("../../../web/serve");
const game = require("../lib/game");
const controls = require("../lib/controls");
const { COLLECTOR } = require("../lib/inject");

// The name the Save dialog proposes.
const SAVE = "vusk_save";

// The host's page, its frame of the size itch.io is told to give the game (docs/web.md).
function hostPage(gameUrl) {
  return `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>A game host</title>
<style>
  body { margin: 0; font: 15px sans-serif; background: #f3efe6; color: #222; }
  header { padding: 6px 12px; }
  iframe { display: block; border: 0; margin: 0 12px; }
</style>
</head>
<body>
<header>Another site's page, with the game in a frame</header>
<iframe id="game" src="${gameUrl}" width="800" height="600" allow="fullscreen" allowfullscreen></iframe>
</body>
</html>
`;
}

// Whether the bar's visible parts lie within the frame's width and none covers another.
function barLayout(frame) {
  return frame.evaluate(() => {
    const boxes = Array.from(document.getElementById("saves").querySelectorAll("button, a, span, details"))
      .filter((e) => e.id !== "files" && e.getClientRects().length > 0 && e.getBoundingClientRect().width > 0)
      .map((e) => ({ what: e.id || e.textContent.trim().slice(0, 24), r: e.getBoundingClientRect() }));
    const outside = boxes.filter(({ r }) => r.left < -0.5 || r.right > innerWidth + 0.5).map((b) => b.what);
    const overlaps = [];
    for (let i = 0; i < boxes.length; i++) {
      for (let j = i + 1; j < boxes.length; j++) {
        const a = boxes[i].r;
        const b = boxes[j].r;
        // Nested boxes (a button in its span) are one part.
        const nested = (x, y) => x.left <= y.left && x.right >= y.right && x.top <= y.top && x.bottom >= y.bottom;
        if (nested(a, b) || nested(b, a)) continue;
        if (a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5)
          overlaps.push(boxes[i].what + " / " + boxes[j].what);
      }
    }
    const canvas = document.getElementById("screen").getBoundingClientRect();
    return { width: innerWidth, height: innerHeight, outside, overlaps, canvasHeight: canvas.height,
             wider: document.documentElement.scrollWidth > innerWidth };
  });
}

async function run(t) {
  const hostFolder = path.join(t.work, "host");
  fs.mkdirSync(hostFolder);
  fs.writeFileSync(path.join(hostFolder, "index.html"), hostPage(t.url));
  const host = await new Server(hostFolder).start();
  try {
    await play(t, `http://localhost:${host.port}/`);
  } finally {
    await host.stop();
  }
}

async function play(t, hostUrl) {
  const tab = await t.openTab();
  await tab.goto(hostUrl);
  const frame = tab.frame("#game");
  t.check("the game starts in a frame of another site", await game.waitForGame(frame),
          JSON.stringify(await frame.report().catch((e) => String(e))));
  const bar = () => frame.evaluate(() => ({
    keeping: document.getElementById("keeping").textContent,
    tab: document.getElementById("own-tab").hidden ? null
      : { href: document.getElementById("own-tab").href, target: document.getElementById("own-tab").target },
    installing: !document.getElementById("installing").hidden,
  }));
  const words = await bar();
  t.check("the bar says that saves made here are kept for this site's frame only, and that Download keeps them safe",
          /kept for this site's frame only/.test(words.keeping) && /Download keeps a game safe/.test(words.keeping),
          words.keeping);
  t.check("the bar offers the game's own page in a new tab, and says nothing of installing",
          words.tab !== null && words.tab.href === t.url && words.tab.target === "_blank" && !words.installing,
          JSON.stringify(words));

  // A game saved by the keyboard alone, given to the game's canvas: New game, a Vusk on the
  // cob, Ctrl+S and Enter on the proposed name. The bar is read before the test reads storage
  // itself.
  const listing = (name) => frame.waitFor((n) => {
    const button = document.querySelector(`#files button[data-name="${n}"]`);
    return button && button.textContent;
  }, 10, name);
  await frame.focus("#screen");
  await game.key(frame, " ");
  await game.key(frame, " ");
  await frame.press("s", { ctrl: true });
  const opened = await game.waitForBox(frame);
  const canvas = await frame.evaluate(() => document.getElementById("screen").getBoundingClientRect().toJSON());
  const sizes = [canvas, ...(await controls.windows(frame))]
    .map((r) => `${Math.round(r.width)} x ${Math.round(r.height)}${r.title ? " (" + r.title + ")" : ""}`);
  t.log(`in the 800 x 600 frame: the canvas ${sizes[0]}; with their frames, ${sizes.slice(1).join(", ")}`);
  await game.key(frame, "Enter");
  const listed = opened && await listing(SAVE + ".txt");
  const saved = opened && await game.waitForSave(frame, SAVE + ".txt");
  await game.waitForBox(frame);  // "Game saved."
  await tab.screenshot("1-saved");
  await game.key(frame, "Enter");
  await game.waitForNoBox(frame);
  const first = await game.readSave(frame, SAVE + ".txt");
  t.check("a save in the frame writes its file, a game with a Vusk on the cob", saved && first !== null &&
          game.fields(first)[1] === "1", `${await game.saveNames(frame)}: ${first}`);
  t.check("the bar lists the file with a Download button that names it", listed === `Download ${SAVE}.txt`, String(listed));
  const got = await frame.download(() => frame.clickOn(`#files button[data-name="${SAVE}.txt"]`), SAVE + ".txt");
  t.check("a click on it downloads the file byte for byte", got !== null && first !== null && got.equals(first), String(got));

  // What the browser answered about keeping the frame's files, asked again here, against
  // what the bar says.
  await frame.waitFor(() => keeping.persist !== undefined, 30);
  const answers = await frame.evaluate(async () => ({
    page: keeping,
    now: navigator.storage && navigator.storage.persisted
      ? await navigator.storage.persisted().then(String, (e) => "refused: " + e) : "no navigator.storage",
  }));
  const said = (await bar()).keeping;
  const expected = { true: /until you clear this site's data/, false: /may be cleared/ }[answers.now] || /does not say/;
  t.check("the bar says what the browser answers about keeping the files", expected.test(said), `${answers.now}: ${said}`);
  const offline = await frame.waitFor(() => offlineCopy !== "not yet asked" && offlineCopy, 60);
  const registration = await frame.evaluate(async () => {
    try {
      const r = await navigator.serviceWorker.getRegistration();
      return r ? "a registration for " + r.scope : "no registration";
    } catch (e) {
      return "navigator.serviceWorker refused: " + e;
    }
  });
  t.log(`${t.browserVersion} in the frame: persisted() at the start ${answers.page.persisted}, persist() ${answers.page.persist}, ` +
        `persisted() now ${answers.now}; the service worker: ${offline}; ${registration}`);

  // The host's page reloaded: the frame's storage is still there, and the file loads back.
  await tab.reload();
  t.check("the game starts again after a reload of the host's page", await game.waitForGame(frame));
  // The recorder, which WebKit's test server could not put into a page of the worker's: it
  // takes up the report of the frame's earlier page, kept in its session storage.
  await frame.evaluate(COLLECTOR);
  const relisted = await listing(SAVE + ".txt");
  t.check("after the reload the bar lists the file again", relisted === `Download ${SAVE}.txt`, String(relisted));
  const kept = await game.readSave(frame, SAVE + ".txt");
  t.check("the frame's save file is still there after the reload", kept !== null && first !== null && kept.equals(first),
          String(await game.saveNames(frame)));
  await frame.focus("#screen");
  await game.loadThroughDialog(frame, SAVE + ".txt");
  await game.waitForNoBox(frame);
  await game.saveThroughDialog(frame, "framed_after_load");
  await game.waitForSave(frame, "framed_after_load.txt");
  await game.waitForBox(frame);
  await game.key(frame, "Enter");
  await game.waitForNoBox(frame);
  const after = await game.readSave(frame, "framed_after_load.txt");
  t.check("the file loads back: the game goes on from it",
          after !== null && first !== null && game.fields(after).slice(1).join() === game.fields(first).slice(1).join() &&
          Number(game.fields(after)[0]) >= Number(game.fields(first)[0]), `${first} then ${after}`);

  if (t.engine === "chromium") {
    // Their names as a screen reader is told them (Chromium's accessibility tree).
    const page = await tab.frameOf("#game");
    const named = await Promise.all([`Upload a save file…`, `Download ${SAVE}.txt`].map(async (name) => {
      const handle = await page.$(`::-p-aria([name="${name}"][role="button"])`);
      if (handle) await handle.dispose();
      return !!handle;
    }));
    t.check("a screen reader finds both buttons by their names", named.every(Boolean), String(named));
  }

  // The bar as a player sees it: in the frame as the host sized it, then in a phone-sized one.
  await frame.evaluate(() => document.activeElement.blur());
  await game.frames(frame);
  await tab.screenshot("2-bar");
  let layout = await barLayout(frame);
  t.check("in the host's frame the bar's words fit, and nothing covers anything",
          !layout.wider && layout.outside.length === 0 && layout.overlaps.length === 0, JSON.stringify(layout));
  await tab.evaluate(() => Object.assign(document.getElementById("game"), { width: 360, height: 640 }));
  await frame.waitFor(() => innerWidth === 360, 10);
  await game.frames(frame, 4);
  await tab.screenshot("3-phone-sized-frame");
  layout = await barLayout(frame);
  t.check("in a phone-sized frame too, and the game keeps most of the frame's height",
          !layout.wider && layout.outside.length === 0 && layout.overlaps.length === 0 && layout.canvasHeight > layout.height / 2,
          JSON.stringify(layout));

  // The second part of the program needed before it arrived is told by the run, not failed
  // (a matter of timing: tests/web/run.js).
  const report = await frame.report();
  const logged = report.console.filter((l) => l.startsWith("error:") &&
    !/placeholder function called|deferred\.wasm needed before it arrived/.test(l));
  t.check("no uncaught exception, unhandled rejection or logged error in the frame",
          report.errors.length === 0 && logged.length === 0, report.errors.concat(logged).join("; "));

  // The link's page: the same files at the top of a tab of its own.
  const own = await t.openTab();
  await own.goto(words.tab.href);
  t.check("the game starts from the link at the top of a tab", await game.waitForGame(own));
  const ownWords = await own.evaluate(() => document.getElementById("keeping").textContent);
  t.check("there the bar says nothing of frames", ownWords.length > 0 && !/frame/.test(ownWords), ownWords);
  // "Upload a save file…": a button the keyboard reaches, which opens the file picker (the
  // picker itself is the system's, which no driver shows: the input's click is counted).
  // Here, at the top: in a frame of another site Firefox's driver hands Enter to the
  // button (keydown, keypress) without the click that follows it.
  await own.evaluate(() => {
    window.pickerOpened = 0;
    document.getElementById("upload").click = () => { window.pickerOpened++; };
    document.getElementById("upload-button").focus();
  });
  const focused = await own.evaluate(() => document.activeElement.tagName + " " + document.activeElement.textContent);
  await own.press("Enter");
  const picked = await own.waitFor(() => window.pickerOpened, 5);
  t.check("Upload a save file… is a button that Enter takes, and it opens the file picker",
          focused === "BUTTON Upload a save file…" && picked === 1, `${focused}: ${picked}`);
  const names = await game.saveNames(own);
  t.check("the game's own tab lists none of the frame's save files, as the frame's bar said",
          !names.includes(SAVE + ".txt"), String(names));
  await own.screenshot("4-own-tab");
}

module.exports = { run };
