// SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's page as a screen reader meets it: the nodes of the game's mirror with their
// roles, names, descriptions, values and states, and a click or a focus on one, as a reader's
// default action and its focus command do.
//
// Chromium: the browser's own accessibility tree over the DevTools protocol
// (Accessibility.getFullAXTree), each node acted on through its DOM node. Firefox over
// WebDriver BiDi and WebKit over WebDriver give no tree to a driver, so there the nodes are
// read from the elements' ARIA attributes as the browsers map them (an explicit role, a
// button, a text field), and acted on with the element's click() and focus().
"use strict";

// Nodes: { ref, role, name, text, description, value, disabled, expanded, selected, focused,
// children } where text is what the node's own text says (a label's), children refs.

async function chromiumNodes(tab) {
  if (!tab.cdp) tab.cdp = await tab.page.createCDPSession();
  const { nodes } = await tab.cdp.send("Accessibility.getFullAXTree");
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const prop = (n, name) => {
    const p = (n.properties || []).find((q) => q.name === name);
    return p ? p.value.value : undefined;
  };
  // Only what the game's mirror holds: the nodes under its root element.
  const { root: doc } = await tab.cdp.send("DOM.getDocument", { depth: 0 });
  const { nodeId } = await tab.cdp.send("DOM.querySelector", { nodeId: doc.nodeId, selector: "#vusk-a11y-root" });
  if (!nodeId) return [];
  const { node: rootNode } = await tab.cdp.send("DOM.describeNode", { nodeId });
  const app = nodes.find((n) => n.backendDOMNodeId === rootNode.backendNodeId);
  if (!app) return [];
  // The element with the page's focus (Qt's text input) names the focused node as its
  // active descendant.
  const holder = nodes.find((n) => prop(n, "focused") === true &&
                                   (n.properties || []).some((q) => q.name === "activedescendant"));
  const descendant = holder && holder.properties.find((q) => q.name === "activedescendant");
  const active = descendant && descendant.value.relatedNodes ? descendant.value.relatedNodes[0].backendDOMNodeId : null;
  const out = [];
  const visit = (n) => {
    if (!n) return;
    if (!n.ignored || (n.childIds || []).length) {
      const kids = (n.childIds || []).map((id) => byId.get(id)).filter(Boolean);
      const text = kids.filter((k) => !k.ignored && k.role && k.role.value === "StaticText")
        .map((k) => (k.name && k.name.value) || "").join("").trim();
      if (!n.ignored && n.role.value !== "StaticText" && n.role.value !== "InlineTextBox") {
        out.push({
          ref: n.backendDOMNodeId, role: n.role.value, name: (n.name && n.name.value) || "", text,
          description: (n.description && n.description.value) || "", value: n.value ? String(n.value.value) : "",
          disabled: prop(n, "disabled") === true, expanded: prop(n, "expanded"),
          selected: prop(n, "selected"),
          focused: prop(n, "focused") === true || n.backendDOMNodeId === active,
        });
      }
      kids.forEach(visit);
    }
  };
  visit(app);
  return out;
}

// In the page: the mirror's elements as the browsers map their ARIA.
function domNodes() {
  var root = document.getElementById("vusk-a11y-root");
  if (!root) return [];
  var holder = document.activeElement;
  var active = holder && holder.getAttribute("aria-activedescendant");
  var out = [];
  root.querySelectorAll("[data-key]").forEach(function (el) {
    if (el.closest("[inert], [hidden], [aria-hidden=true]")) return;
    var role = el.getAttribute("role") ||
               (el.tagName === "BUTTON" ? "button" : el.tagName === "INPUT" ? "textbox" : "generic");
    var text = Array.prototype.filter.call(el.childNodes, function (n) { return n.nodeType === 3; })
      .map(function (n) { return n.data; }).join("").trim();
    var described = el.getAttribute("aria-describedby");
    var description = described && document.getElementById(described) ? document.getElementById(described).textContent : "";
    var flag = function (name) {
      var v = el.getAttribute(name);
      return v === null ? undefined : v === "true";
    };
    out.push({
      ref: el.id, role: role, name: el.getAttribute("aria-label") || (role === "generic" ? "" : text), text: text,
      description: description, value: el.tagName === "INPUT" ? el.value : "",
      disabled: el.getAttribute("aria-disabled") === "true", expanded: flag("aria-expanded"),
      selected: flag("aria-selected"), focused: el.id === active || document.activeElement === el,
    });
  });
  return out;
}

async function nodes(tab) {
  return tab.engine === "chromium" ? chromiumNodes(tab) : tab.evaluate(domNodes);
}

async function act(tab, node, how) {
  if (tab.engine === "chromium") {
    const { object } = await tab.cdp.send("DOM.resolveNode", { backendNodeId: node.ref });
    await tab.cdp.send("Runtime.callFunctionOn", {
      objectId: object.objectId, functionDeclaration: `function () { this.${how}(); }`,
    });
    await tab.cdp.send("Runtime.releaseObject", { objectId: object.objectId });
  } else {
    await tab.evaluate((id, h) => document.getElementById(id)[h](), node.ref, how);
  }
}

const click = (tab, node) => act(tab, node, "click");
const focus = (tab, node) => act(tab, node, "focus");

// Waits until fn(nodes) gives something truthy; that, or null after `seconds`.
async function waitFor(tab, fn, seconds = 15) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const found = fn(await nodes(tab));
    if (found || Date.now() > deadline) return found || null;
    await new Promise((resolve) => setTimeout(resolve, 150));
  }
}

// Whether the browser's own accessibility engine gives `role` and `name` to the element of
// a node (found by its id): Chromium's tree is the browser's already; Firefox is asked over
// WebDriver BiDi (puppeteer's ARIA query, the protocol's accessibility locator); WebKit over
// WebDriver's computed role and label. With no node, whether the engine finds no element of
// that role and name at all, which only Firefox's driver can look for: "unsupported" where
// the driver cannot tell.
async function engineAgrees(tab, role, name, node) {
  if (tab.engine === "chromium") return true;
  if (tab.engine === "firefox") {
    const found = await tab.page.$$(`aria/${name}[role="${role}"]`);
    const ids = await Promise.all(found.map((h) => h.evaluate((e) => e.id)));
    await Promise.all(found.map((h) => h.dispose()));
    return node ? ids.includes(node.ref) : ids.length === 0;
  }
  const { By } = require("selenium-webdriver");
  await tab.ensure();
  try {
    if (!node) return "unsupported";
    const el = await tab.driver.findElement(By.id(node.ref));
    return (await el.getAriaRole()) === role && (await el.getAccessibleName()) === name;
  } catch (e) {
    return /unknown command|unsupported|not implemented/i.test(e.message) ? "unsupported" : false;
  }
}

const named = (role, name) => (all) => all.find((n) => n.role === role && n.name === name);

// What the page's polite live region has said so far.
function spoken(tab) {
  return tab.evaluate(() => {
    const live = document.getElementById("vusk-a11y-live");
    return live ? Array.from(live.children, (p) => p.textContent) : [];
  });
}

// A line per node, for the log: role "name" (text) [description] =value, with its states.
function outline(all) {
  return all.filter((n) => n.role !== "generic" || n.text || n.description).map((n) => {
    let line = n.role;
    if (n.name) line += ` "${n.name}"`;
    if (n.text && n.text !== n.name) line += ` (${n.text})`;
    if (n.description && n.description !== n.name) line += ` [${n.description}]`;
    if (n.value) line += ` =${n.value}`;
    if (n.disabled) line += " disabled";
    // WebDriver hands back an unset state as null, the others as undefined.
    if (typeof n.expanded === "boolean") line += n.expanded ? " expanded" : " collapsed";
    if (n.selected) line += " selected";
    if (n.focused) line += " focused";
    return line;
  }).join("; ");
}

module.exports = { nodes, click, focus, waitFor, named, spoken, outline, engineAgrees };
