// The web site in a real browser, driven as a pupil drives it: the page's own
// HTML controls, clicked and typed into, and read back from the DOM, in the
// browser of DOSIVANE_BROWSER through the pages of driver.mjs. Also: the two
// Designer layouts the page is generated from, read from ui/*.ui, and what
// the worked example must give.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { after, before } from "node:test";

import { engine, startBrowser } from "./driver.mjs";
import { scaled, serve } from "./processes.mjs";

export { ariaLocator, cannot, designViewport, engine, startBrowser } from "./driver.mjs";
export { scaled, serve } from "./processes.mjs";

// Waits until `predicate(...args)`, run in the page, is true. On timeout,
// throws an error that names `what` it waited for, for how long, and, when
// `observe` is given, what `observe(...args)` finds in the page then.
export async function waitUntil(page, what, predicate, { args = [], timeout = scaled(60_000), observe } = {}) {
  if (await page.waitFor(predicate, { args, timeout }))
    return;
  let seen = "";
  if (observe) {
    const found = await page.evaluate(observe, ...args).catch(failure => `(unreadable: ${failure.message})`);
    seen = `; the page shows ${JSON.stringify(found)}`;
  }
  throw new Error(`waited ${timeout / 1000} s for ${what}${seen}`);
}

// Waits until the core is loaded: the page's data-state is "ready".
export function ready(page) {
  return waitUntil(page, 'the page to be ready (<html data-state="ready">)',
                   () => document.documentElement.dataset.state === "ready",
                   { timeout: scaled(120_000), observe: () => document.documentElement.dataset.state ?? "(no data-state)" });
}

// A page of `browser` at `url`, once the core is loaded; `options` are the
// browser's open()'s (driver.mjs).
export async function open(browser, url, { waitForReady = true, ...options } = {}) {
  const page = await browser.open(url, options);
  if (waitForReady)
    await ready(page);
  return page;
}

// The site (DOSIVANE_SITE) served and one browser, for the tests of one file
// or suite: started before them and stopped after them, whichever of them
// started. open(options) opens a page of the site as open() does: the page,
// or the file at `path` in the site; url is the site's.
export function siteSession(language = "en-US") {
  const site = process.env.DOSIVANE_SITE;
  if (!site)
    throw new Error("DOSIVANE_SITE names the site's folder");
  let server, browser;
  before(async () => {
    server = await serve(site);
    browser = await startBrowser(language);
  });
  after(async () => {
    try {
      await browser?.close();
    } finally {
      await server?.stop();
    }
  });
  return {
    get url() { return server.url; },
    open: ({ path = "", ...options } = {}) => open(browser, server.url + path, options),
  };
}

// Opens the molar-mass window with its button, clicked or tapped.
export async function openMolarMassWindow(page, activate = click) {
  await activate(page, "Form2-Button21");
  await waitUntil(page, "the molar-mass window (dialog#Form1) to be open",
                  () => document.getElementById("Form1").open);
}

// The molar-mass window, once it is open as a modal dialog, or closed.
export function molarMassWindow(page, { open }) {
  return waitUntil(page, `the molar-mass window (dialog#Form1) to be ${open ? "open as a modal dialog" : "closed"}`,
    open => {
      const dialog = document.getElementById("Form1");
      return open ? dialog.open && dialog.matches(":modal") : !dialog.open;
    }, { args: [open], observe: () => ({ open: document.getElementById("Form1").open,
                                        boxes: document.querySelectorAll("dialog.box").length }) });
}

// Both windows used, their logs filled: the worked example validated in the
// main window, then the molar-mass window opened over it and its formula
// validated.
export async function bothWindowsValidated(page) {
  const help = await logLines(page, "Form2-aide");
  await enterAll(page, workedExample.inputs);
  await click(page, "Form2-Button25");
  assert.deepEqual(await waitForLogLines(page, "Form2-aide", help.length + 21), [...help, ...workedExample.log]);
  assert.equal(await valueOf(page, "Form2-Edit25"), workedExample.decimal);
  await openMolarMassWindow(page);
  await click(page, "Form1-Button2");
  assert.deepEqual(await waitForLogLines(page, "Form1-Memo1", 12), molarMassLog);
}

// The page as a PNG file among the artifacts.
export function screenshot(page, name) {
  return page.screenshot(name);
}

// The value of a field or a log, by its id.
export function valueOf(page, id) {
  return page.$eval(`#${id}`, element => element.value);
}

export async function logLines(page, id) {
  return (await valueOf(page, id)).split("\n");
}

// The lines of the log `id` once it has at least `count` lines.
export async function waitForLogLines(page, id, count) {
  await waitUntil(page, `the log #${id} to hold ${count} lines`,
                  (id, count) => document.getElementById(id).value.split("\n").length >= count, {
                    args: [id, count],
                    observe: id => ({ log: document.getElementById(id).value.split("\n").slice(-8),
                                      boxes: [...document.querySelectorAll("dialog.box")].map(box => box.textContent) }),
                  });
  return logLines(page, id);
}

// Clicks the control `id` with the mouse, at its centre.
export function click(page, id) {
  return page.click(`#${id}`);
}

// The centre of the control `id`, brought into view first, in viewport
// coordinates.
export function centreOf(page, id) {
  return page.$eval(`#${id}`, element => {
    element.scrollIntoView({ block: "center", inline: "center" });
    const { left, top, width, height } = element.getBoundingClientRect();
    return { x: left + width / 2, y: top + height / 2 };
  });
}

// A tap at the centre of the control `id` (chromium's page with touch
// emulated).
export async function tap(page, id) {
  const { x, y } = await centreOf(page, id);
  await page.native.touchscreen.tap(x, y);
}

// How far the page, and each open dialog, reaches beyond its width: an
// empty list when nothing needs a horizontal scroll.
export function horizontalOverflow(page) {
  return page.evaluate(() => {
    const found = [];
    const root = document.documentElement;
    if (root.scrollWidth > root.clientWidth)
      found.push(`the page is ${root.scrollWidth} px wide in a viewport of ${root.clientWidth} px`);
    for (const dialog of document.querySelectorAll("dialog[open]")) {
      const { left, right } = dialog.getBoundingClientRect();
      const name = dialog.id ? `#${dialog.id}` : "a box";
      if (left < -0.5 || right > root.clientWidth + 0.5)
        found.push(`${name} spans ${left}–${right} px in a viewport of ${root.clientWidth} px`);
      if (dialog.scrollWidth > dialog.clientWidth)
        found.push(`${name} holds ${dialog.scrollWidth} px of width in ${dialog.clientWidth} px`);
    }
    return found;
  });
}

// Replaces the text of the field `id` as a pupil does: a click in it, Ctrl+A
// and the new text typed (Backspace for an empty text).
export async function enter(page, id, text) {
  await click(page, id);
  await press(page, "Control", "a");
  if (text === "")
    await page.keyboard.press("Backspace");
  else
    await page.keyboard.type(text);
  const value = await valueOf(page, id);
  if (value !== text)
    throw new Error(`#${id} holds ${JSON.stringify(value)} after ${JSON.stringify(text)} was typed into it`);
}

// Enters the texts of `fields`, { id: text }, in their order.
export async function enterAll(page, fields) {
  for (const [id, text] of Object.entries(fields))
    await enter(page, id, text);
}

// Presses `keys` together, the last one pressed while the others are down.
export async function press(page, ...keys) {
  for (const key of keys.slice(0, -1))
    await page.keyboard.down(key);
  await page.keyboard.press(keys.at(-1));
  for (const key of keys.slice(0, -1).reverse())
    await page.keyboard.up(key);
}

// The element that has the focus: "#id", or "tag.class" when it has no id.
export function focused(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    if (!element || element === document.body)
      return "body";
    return element.id ? `#${element.id}` : `${element.localName}.${[...element.classList].join(".")}`;
  });
}

// The box on screen, once there is one: its caption, its text and its icon
// ("information", "error", or null without one).
export async function box(page) {
  await waitUntil(page, "a box (dialog.box[open])", () => document.querySelector("dialog.box[open]") !== null, {
    observe: () => ({ log: document.getElementById("Form2-aide")?.value.split("\n").slice(-3),
                      state: document.documentElement.dataset.state }),
  });
  return page.evaluate(() => {
    const boxes = document.querySelectorAll("dialog.box[open]");
    if (boxes.length !== 1)
      throw new Error(`${boxes.length} boxes are open at once`);
    const [box] = boxes;
    const icon = box.querySelector("img.box-icon");
    const name = icon && /\/(information|error)\.png$/.exec(new URL(icon.src).pathname);
    return {
      caption: box.querySelector(".box-caption")?.textContent,
      text: box.querySelector(".box-text")?.textContent,
      icon: icon ? (name ? name[1] : icon.getAttribute("src")) : null,
    };
  });
}

// Closes the box on screen: "click" on its OK button, or a key ("Enter",
// "Space", "Escape") sent to the focused element. Returns once the box is
// gone from the page.
export async function closeBox(page, how = "click") {
  await page.evaluate(() => {
    window.dosivaneClosing = document.querySelector("dialog.box[open]");
    if (!window.dosivaneClosing)
      throw new Error("no box is open");
  });
  if (how === "click")
    await page.click("dialog.box[open] button.box-ok");
  else
    await page.keyboard.press(how === "Space" ? " " : how);
  await waitUntil(page, `the box to be removed from the page after ${how}`, () => !window.dosivaneClosing.isConnected,
                  { observe: () => ({ open: window.dosivaneClosing.open, text: window.dosivaneClosing.textContent }) });
}

// The number of boxes in the page.
export function boxCount(page) {
  return page.evaluate(() => document.querySelectorAll("dialog.box").length);
}

// Closes the page; fails when the page had uncaught errors or HTTP errors.
export async function closePage(page) {
  const errors = await page.close();
  if (errors.length)
    throw new Error(`the page had errors:\n${errors.join("\n")}`);
}

// The controls whose text is clipped: a label, button or line edit whose
// text is wider or taller than the control, a log wider than its box, a
// group box title wider than its box. A control that clips its content (a
// field, or overflow other than visible) must hold its text inside its
// padding box; one that does not, inside its own outer box (the text may
// cover its border, not spill over its neighbours). Both windows must be
// laid out (Form1 open).
// WebKit counts in scrollWidth the preserved blanks that hang past a line's
// wrap (white-space: pre-wrap), which show nothing: up to a pixel of them.
const hangingBlanks = engine === "webkit" ? 1 : 0;

export function clippedControls(page) {
  const controls = [form2, form1].flatMap(form => form.widgets.map(widget => ({
    id: `${form.name}-${widget.name}`, className: widget.className,
  })));
  return page.evaluate((controls, hangingBlanks) => controls.flatMap(({ id, className }) => {
    const element = document.getElementById(id);
    if (!element)
      return [`#${id} is missing`];
    const text = element.localName === "input" ? element.value : element.textContent;
    const found = [];
    if (className === "QGroupBox") {
      const legend = element.querySelector("legend")?.getBoundingClientRect();
      if (legend && legend.right > element.getBoundingClientRect().right)
        found.push(`the title of #${id} goes ${legend.right - element.getBoundingClientRect().right} px past its box`);
      return found;
    }
    const style = getComputedStyle(element);
    const clips = ["input", "textarea"].includes(element.localName)
               || style.overflowX !== "visible" || style.overflowY !== "visible";
    const room = {
      width: clips ? element.clientWidth : element.offsetWidth,
      height: clips ? element.clientHeight : element.offsetHeight,
    };
    if (element.scrollWidth > room.width + hangingBlanks)
      found.push(`#${id} ${JSON.stringify(text)} needs ${element.scrollWidth} px of width, has ${room.width}`);
    if (className !== "QPlainTextEdit" && element.scrollHeight > room.height)
      found.push(`#${id} ${JSON.stringify(text)} needs ${element.scrollHeight} px of height, has ${room.height}`);
    return found;
  }), controls, hangingBlanks);
}

// WCAG 1.4.12's text spacing, as a reader's style sheet sets it.
export const textSpacing = `* { line-height: 1.5 !important; letter-spacing: 0.12em !important;
                                word-spacing: 0.16em !important; }
                            p { margin-bottom: 2em !important; }`;

// Forced colours, as a high-contrast theme turns them on: chromium's
// emulation by CDP, kept while the returned session lives.
export async function forceColours(page) {
  const cdp = await page.native.createCDPSession();
  await cdp.send("Emulation.setEmulatedMedia", { features: [{ name: "forced-colors", value: "active" }] });
  return cdp;
}

// The two Designer layouts the page is generated from, as
// tools/web/layouts.py reads them at build time into layouts.json
// (DOSIVANE_LAYOUTS, by default the `wasm` build's): each its name ("Form1"),
// its caption, its widgets in document order ({ className, name, parent (the
// enclosing group box's name, or null) and their properties: geometry {x, y,
// width, height}, text, title, plainText, toolTip, accessibleName,
// accessibleDescription, fontPixelSize, bold, readOnly, focusPolicy, …}) and
// its tab stops.
const layouts = JSON.parse(readFileSync(process.env.DOSIVANE_LAYOUTS ||
                                        new URL("../../build/wasm/web/layouts.json", import.meta.url), "utf8"));
export const { form1, form2 } = layouts;

// The element symbols of the core's table (core/element_table.cpp), in its
// order, without its empty entry.
export const elementSymbols = [...readFileSync(new URL("../../core/element_table.cpp", import.meta.url), "utf8")
  .matchAll(/\{"(\w+)", /g)].map(match => match[1]);

// The molar-mass window's symbol fields, and its count fields with the
// multiplier.
export const symbolFields = ["Edit1", "Edit3", "Edit5", "Edit7", "Edit10"].map(name => `Form1-${name}`);
export const countFields = ["Edit2", "Edit4", "Edit6", "Edit8", "Edit11", "Edit12"].map(name => `Form1-${name}`);
// Counts that must show whole (two digits), and the longest count the core
// takes (the 32-bit range), which a field scrolls.
export const wholeCounts = ["99", "-9"];
export const longestCount = "-2147483648";

const rule = count => "_".repeat(count);

// The worked example: V = 1 L, c = 0.01 mol/L, M = 249.7 g/mol, typed into
// Edit21, Edit22 and Edit23, and the 21 log lines it appends.
export const workedExample = {
  inputs: { "Form2-Edit21": "1", "Form2-Edit22": "0.01", "Form2-Edit23": "249.7" },
  scientific: "2.497E+00",
  decimal: "2.497",
  log: [
    "voici le détail des calculs effectués par l ordinateur",
    rule(55),
    "vous avez entré le volume de solution  suivant",
    "V=1L",
    rule(55),
    "vous avez choisi la concentration suivante:",
    " c =0.01mol/L",
    rule(54) + " ",
    "la quantité de matière est donnée par n = c xV",
    "ici , on a : n=0.01mol/L x1L",
    " Soit n=0.01mol",
    rule(55),
    "vous avez entré la masse molaire suivante",
    "M=250g/mol", // three significant digits: the calculation goes on with 249.7
    rule(55),
    "la masse de soluté solide nécessaire est donnée par:",
    " m = M x n ",
    "ici on a : m =250g/molx0.01mol",
    "Soit : m = 2.497E+00g  en notation scientfique normalisée",
    "ou m =2.497 g en notation décimale",
    "vous pouvez utiliser la calculatrice de windows pour vérifier les calculs",
  ],
};

// The log of the molar-mass window after one "VALIDER" of its initial
// formula, Cu 1, S 1, O 4, ( H 2, O 1 ) 5: its two initial lines, then ten.
export const molarMassLog = [
  "déroulement des calculs de cette masse molaire",
  "",
  " calcul partiel de  M {Cu}X 1=63.54",
  " calcul partiel de  M {S}  X 1=32.064",
  " calcul partiel de  M {O}  X 4=63.9976",
  " calcul partiel de  M {H}  X 10=10.0797",
  " calcul partiel de  M {O}  X 5=79.997",
  rule(45),
  " en additionnant les résultats partiels ",
  " et en arrondissant au dixième ",
  "on trouve M =249.7 g/mol",
  rule(45),
];
