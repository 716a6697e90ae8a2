// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What every engine's tab shares: the page's own report of errors and console lines
// (collector.js), read before the tab leaves a page, and its screenshots' names.
"use strict";

const path = require("path");

function withTimeout(promise, seconds, what) {
  let timer;
  return Promise.race([
    promise.finally(() => clearTimeout(timer)),
    new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(what + ": no answer in " + seconds + " s")), seconds * 1000); }),
  ]);
}

class TabBase {
  constructor(browser, number) {
    this.browser = browser;
    this.number = number;           // 1 for the first tab the scenario opened
    this.reports = new Map();       // origin -> { errors, console } as the page last said
    this.nativeErrors = [];         // what the driver itself heard, where it hears it
    this.closed = false;
  }

  get engine() { return this.browser.engine; }

  // Reads the page's report; kept per origin, since session storage is kept per origin.
  async harvest() {
    if (this.closed) return;
    try {
      const report = await withTimeout(this.evaluate(() => (window.__vuskTest
        ? { origin: location.origin, errors: window.__vuskTest.errors, console: window.__vuskTest.console }
        : null)), 15, "reading the page's report");
      if (report) this.reports.set(report.origin, report);
    } catch (e) {
      this.nativeErrors.push("the page's report could not be read: " + e.message);
    }
  }

  // Every uncaught exception and unhandled rejection in this tab so far.
  async errors() {
    await this.harvest();
    return [...this.reports.values()].flatMap((r) => r.errors).concat(this.nativeErrors);
  }

  // What the pages of this tab logged so far, as "level: text" lines.
  async consoleLines() {
    await this.harvest();
    return [...this.reports.values()].flatMap((r) => r.console);
  }

  async goto(url) {
    await this.harvest();
    await this.navigate(url);
  }

  async reload() {
    await this.harvest();
    await this.refresh();
  }

  // A screenshot of the viewport into the engine's screenshot folder; its path.
  async screenshot(name) {
    const file = path.join(this.browser.shots, `${this.browser.scenario}-${name}.png`);
    await this.capture(file);
    return file;
  }

  async close() {
    if (this.closed) return;
    await this.harvest();
    await this.shut();
    this.closed = true;
  }

  // Polls fn in the page until it returns something truthy, at most `seconds`; its last value.
  async waitFor(fn, seconds = 30, ...args) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value || Date.now() > deadline) return value;
      await sleep(100);
    }
  }

  // Types text a key at a time.
  async type(text) {
    for (const ch of text) await this.press(ch);
  }

  tap() { throw new Error(`${this.engine}: tap() needs a tab opened with { phone: true }`); }
}

// The page in a frame of a tab's page (the frame element `selector` names), as a scenario
// plays it: the game helpers (game.js) take it as they take a tab. Its scripts run in the
// frame's page; keys go to the tab, where the frame's page has the keyboard once it has the
// focus (focus(target)); clickOn(target) is a player's click on an element of the frame's
// page; screenshots are the tab's.
class FrameView {
  constructor(tab, selector) {
    this.tab = tab;
    this.selector = selector;
  }

  get engine() { return this.tab.engine; }
  evaluate(fn, ...args) { return this.tab.frameEvaluate(this.selector, fn, ...args); }
  clickOn(target) { return this.tab.frameClick(this.selector, target); }

  // The keyboard to `target`, an element of the frame's page: the page around it hands the
  // frame the focus, as a player's click into it does, and the frame's page gives it to the
  // element. A driver's click at a point of a frame of another site reaches no page in
  // Firefox (WebDriver BiDi), and a frame's page cannot take the focus from the page around
  // it by itself in Firefox and WebKit.
  async focus(target) {
    await this.tab.evaluate((selector) => document.querySelector(selector).focus(), this.selector);
    // The element, or whatever it hands the focus to (the game's screen gives it to Qt's
    // text input), has it.
    const took = () => this.evaluate((t) => {
      const element = document.querySelector(t);
      element.focus();
      return !!document.activeElement && document.activeElement !== document.body;
    }, target);
    if (await took()) return;
    // WebKit lets a frame's page move the focus once the player did something in it: a
    // press of Shift, which nothing on the page takes.
    await this.tab.press("Shift");
    if (!await took()) throw new Error(`the frame's page did not take the focus to ${target}`);
  }
  press(key, modifiers) { return this.tab.press(key, modifiers); }
  type(text) { return this.tab.type(text); }
  screenshot(name) { return this.tab.screenshot(name); }
  download(trigger, name, seconds) { return this.tab.download(trigger, name, seconds, this); }

  // The frame's page's uncaught exceptions and unhandled rejections, and what it logged, as
  // its recorder (collector.js) holds them: since its first load, kept in the frame's
  // session storage.
  report() {
    return this.evaluate(() => (window.__vuskTest
      ? { errors: window.__vuskTest.errors, console: window.__vuskTest.console } : null));
  }
}
FrameView.prototype.waitFor = TabBase.prototype.waitFor;

TabBase.prototype.frame = function (selector = "iframe") { return new FrameView(this, selector); };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

module.exports = { TabBase, FrameView, sleep, withTimeout };
