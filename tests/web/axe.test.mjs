// axe-core's automated check (its WCAG 2.0, 2.1 and 2.2 A and AA rules and
// its best practices) on every state a pupil meets, on a desktop screen
// (the designed layout) and on a phone's (one column): the page, each hint
// shown, the worked example, each kind of box, the molar-mass window before
// and after "VALIDER", a box over it, the calculator and the end page; and
// all of them again with WCAG 1.4.12's text spacing, and in forced colours
// (chromium's emulation). Then the site's documents, which nothing must make
// scroll sideways on the narrowest phone either.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { test } from "node:test";

import {
  box, cannot, click, closeBox, closePage, enter, enterAll, focused, forceColours, horizontalOverflow,
  openMolarMassWindow, press, siteSession, textSpacing, waitForLogLines, waitUntil, workedExample,
} from "./browser.mjs";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const tags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"];

const session = siteSession();

// The violations axe finds in the page as it is: { rule: [targets] }.
async function violations(page) {
  if (!await page.evaluate(() => "axe" in window))
    await page.addScript(axeSource);
  return page.evaluate(async tags => {
    const { violations } = await window.axe.run(document, { runOnly: { type: "tag", values: tags },
                                                            resultTypes: ["violations"] });
    return Object.fromEntries(violations.map(violation => [
      `${violation.id} (${violation.help})`, violation.nodes.map(node => node.target.join(" ")),
    ]));
  }, tags);
}

// Checks the page with each hint of a window shown in turn: the keyboard's
// focus on each tab stop from `first` to `last`, then on each field Tab
// skips.
async function eachHint(page, first, last, skipped, check) {
  const seen = new Set();
  const checkHint = async () => {
    const hint = await page.evaluate(() => document.querySelector(".hint.shown")?.id);
    if (hint && !seen.has(hint)) {
      seen.add(hint);
      await check(`${hint} shown`);
    }
  };
  await page.focus(`#${first}`);
  await page.keyboard.press("Tab");
  await press(page, "Shift", "Tab");
  for (let count = 0; count < 30; ++count) {
    await checkHint();
    if (await focused(page) === `#${last}`)
      break;
    await page.keyboard.press("Tab");
  }
  for (const id of skipped) {
    await page.focus(`#${id}`);
    await checkHint();
  }
  await page.keyboard.press("Escape");
  const hints = await page.$eval(`#${first}`, control => [...control.closest(".frame").querySelectorAll(".hint")]
    .map(hint => hint.id));
  assert.deepEqual(hints.filter(hint => !seen.has(hint)), [], "hints never shown");
}

const modes = [
  { name: "", prepare: async () => {} },
  { name: " with text spacing", prepare: page => page.addStyle(textSpacing) },
  // Forced colours where the engine can emulate them.
  ...cannot.forceColours ? [] : [{ name: " in forced colours", prepare: forceColours }],
];

for (const [width, height] of [[1280, 1024], [390, 844]]) for (const mode of modes) {
  test(`at ${width} px${mode.name} axe finds no violation in any state of the page`, async () => {
    const page = await session.open({ width, height });
    await mode.prepare(page);
    await page.bringToFront();
    const found = {};
    const check = async state => {
      const seen = await violations(page);
      if (Object.keys(seen).length)
        found[state] = seen;
    };
    await check("the page");
    await eachHint(page, "Form2-Button31", "Form2-Button52", [], state => check(`the main window, ${state}`));
    const help = (await page.$eval("#Form2-aide", log => log.value)).split("\n").length;
    await enterAll(page, workedExample.inputs);
    await click(page, "Form2-Button25");
    await waitForLogLines(page, "Form2-aide", help + 21);
    await check("the worked example");

    await enter(page, "Form2-Edit22", "");
    await click(page, "Form2-Button25");
    await box(page);
    await check("the plain box");
    await closeBox(page);
    await box(page);
    await check("the error box");
    await closeBox(page);
    await enter(page, "Form2-Edit22", "abc");
    await click(page, "Form2-Button25");
    await box(page);
    await check("the information box");
    await closeBox(page);
    await closeBox(page);

    await openMolarMassWindow(page);
    await page.mouse.move(1, 1);
    await check("the molar-mass window");
    await eachHint(page, "Form1-Button1", "Form1-Memo1", ["Form1-Edit3"], state => check(`the molar-mass window, ${state}`));
    await click(page, "Form1-Button2");
    await waitForLogLines(page, "Form1-Memo1", 12);
    await check("the molar-mass window after VALIDER");
    await click(page, "Form1-Button4");
    await box(page);
    await check("a box over the molar-mass window");
    await closeBox(page);

    await click(page, "Form1-Button53");
    await waitUntil(page, "the calculator to open", () => document.getElementById("calculator").open);
    await page.keyboard.type("1/4");
    await page.keyboard.press("Enter");
    await page.keyboard.type("/0");
    await page.keyboard.press("Enter");
    await check("the calculator with a result and an error");
    await page.keyboard.press("Escape");
    await click(page, "Form1-close");

    await click(page, "Form2-Button22");
    await box(page);
    await closeBox(page);
    await waitUntil(page, "the end page", () => document.getElementById("end").checkVisibility());
    await check("the end page");
    assert.deepEqual(found, {});
    await closePage(page);
  });
}

const documents = ["declaration-accessibilite.html", "guide-installation.html", "lecteur-ecran.html"];
for (const [width, height] of [[1280, 1024], [320, 640]]) {
  test(`at ${width} px axe finds no violation in the site's documents, and none scrolls sideways`, async () => {
    const found = {};
    for (const path of documents) {
      const page = await session.open({ path, waitForReady: false, width, height });
      const seen = await violations(page);
      if (Object.keys(seen).length)
        found[path] = seen;
      const overflow = await horizontalOverflow(page);
      if (overflow.length)
        found[path] = { ...found[path], "scrolls sideways": overflow };
      await closePage(page);
    }
    assert.deepEqual(found, {});
  });
}
