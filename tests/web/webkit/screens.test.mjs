// The site in WebKit on different screens: no text cut off at the design
// size, with the page's fonts and with its own web font alone (WebKit lays
// out each glyph at a whole-pixel advance, so a text that just fits in
// another engine can be cut off here); and on a phone's width, the one-column
// layout: no sideways scrolling, nothing cut off, text large enough to read
// and controls large enough to tap, with the worked example, the molar-mass
// window and a box used there.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { By, Key } from "selenium-webdriver";

import {
  countFields, elementSymbols, longestCount, molarMassLog, symbolFields, wholeCounts, workedExample,
} from "../browser.mjs";
import { clippedTexts, cutFieldText, cutWrittenTexts, narrowScreenProblems } from "./measure.mjs";
import {
  box, click, closeBox, enter, enterAll, logLines, molarMassWindow, run, screenshot, valueOf, waitForLogLines,
  webkitSession,
} from "./webkit.mjs";

const session = webkitSession();

// The worked example validated in the main window, then the molar-mass
// window opened over it and its formula validated.
async function bothWindowsUsed(driver) {
  const help = await logLines(driver, "Form2-aide");
  await enterAll(driver, workedExample.inputs);
  await click(driver, "Form2-Button25");
  assert.deepEqual(await waitForLogLines(driver, "Form2-aide", help.length + 21), [...help, ...workedExample.log]);
  assert.equal(await valueOf(driver, "Form2-Edit25"), workedExample.decimal);
  await click(driver, "Form2-Button21");
  await molarMassWindow(driver, { open: true });
  await click(driver, "Form1-Button2");
  assert.deepEqual(await waitForLogLines(driver, "Form1-Memo1", 12), molarMassLog);
}

describe("at the design size, no text is cut off", () => {
  const fonts = [
    { name: "with the page's fonts", style: null },
    // A device without Arial or Liberation Sans gets the page's web font.
    { name: 'with the page\'s web font "Dosivane Sans" alone',
      style: `#Form2, #Form2 *, #Form1, #Form1 *, dialog.box, dialog.box * {
                font-family: "Dosivane Sans", sans-serif !important; }` },
  ];
  for (const { name, style } of fonts) {
    test(name, async () => {
      const { driver } = session;
      await session.open();
      if (style) {
        const loaded = await run(driver, async style => {
          document.head.append(Object.assign(document.createElement("style"), { textContent: style }));
          const faces = await Promise.all([document.fonts.load('19px "Dosivane Sans"'),
                                           document.fonts.load('bold 19px "Dosivane Sans"')]);
          return faces.every(found => found.length > 0);
        }, style);
        assert.ok(loaded, 'the web font "Dosivane Sans" loads, plain and bold');
      }
      await bothWindowsUsed(driver);
      await screenshot(driver, `clipping-${style ? "web-font" : "page-fonts"}`);
      assert.deepEqual(await run(driver, () => [...document.querySelectorAll(".frame.reflowed")].map(frame => frame.id)),
                       [], "both windows keep their designed geometry");
      assert.deepEqual(await clippedTexts(driver), []);
      await click(driver, "Form1-Button3");
      await box(driver);
      assert.deepEqual(await clippedTexts(driver), [], "with the credit box over the molar-mass window");
      await closeBox(driver);
    });
  }
});

// Where the molar-mass window's fields cut a glyph of what they hold: every
// element symbol of the core's table written into each symbol field, the
// widest of them typed into it; in each count field and the multiplier, two
// digits typed, and the longest count typed, with the caret at its end and,
// after Home, at its start.
async function cutFormulaTexts(driver) {
  const problems = [];
  const typed = async (id, text, whole) => {
    await enter(driver, id, text);
    problems.push((await run(driver, cutFieldText, id, { whole, caret: "end" })).problem);
    await driver.findElement(By.id(id)).sendKeys(Key.HOME);
    problems.push((await run(driver, cutFieldText, id, { whole, caret: "start" })).problem);
  };
  for (const id of symbolFields) {
    const written = await run(driver, cutWrittenTexts, id, elementSymbols, cutFieldText.toString());
    problems.push(...written.problems);
    await typed(id, written.widest, true);
  }
  for (const id of countFields) {
    for (const count of wholeCounts)
      await typed(id, count, true);
    await typed(id, longestCount, false);
  }
  return problems.filter(Boolean);
}

test("the formula's fields show every element symbol and two-digit counts whole, and scroll the longest count uncut, from 320 px to the design size", async () => {
  const { driver } = session;
  const found = {};
  for (const width of [undefined, 412, 390, 360, 320]) {
    await session.open({ width });
    await click(driver, "Form2-Button21");
    await molarMassWindow(driver, { open: true });
    const problems = await cutFormulaTexts(driver);
    if (problems.length)
      found[width ? `at ${width} px` : "at the design size"] = problems;
  }
  assert.deepEqual(found, {});
});

// The narrowest phones in use (320 px), a common one (390 px), and just below
// the main window's designed width (731 px).
describe("on a screen narrower than the windows, one column", () => {
  for (const width of [320, 390, 700]) {
    test(`${width} px wide: no sideways scrolling, nothing cut off, text of 16 px and targets of 44 px at least`, async () => {
      const { driver } = session;
      await session.open({ width });
      assert.equal(await run(driver, () => innerWidth), width, "the viewport's width");
      const check = async (where, screen) => {
        await screenshot(driver, `narrow-${width}-${screen}`);
        assert.deepEqual(await narrowScreenProblems(driver), [], where);
        assert.deepEqual(await clippedTexts(driver), [], where);
      };
      await check("in the main window", "main-window");
      await bothWindowsUsed(driver);
      await check("in the molar-mass window, validated", "molar-mass-window");
      await click(driver, "Form1-Button3");
      await box(driver);
      await check("with the credit box", "box");
      await closeBox(driver);
      await molarMassWindow(driver, { open: false });
      await check("in the main window after the worked example", "worked-example");
    });
  }
});
