// The site on different screens. At the design size: no text clipped, with
// the fonts the page asks for, with its own web font alone, and with wider
// glyphs than the design's, to the engine's sub-pixel layout. Below a window's designed width: one column in
// reading order, every label with its field and unit, buttons across the
// column, the formula's shape kept, texts of 16 px and more in the layouts'
// order of sizes, targets of 44 × 44 px and more 8 px apart, no horizontal
// scroll from 320 px up, browser zoom that makes text grow, logs wrapped on
// screen only, nothing cut off with a box open. The worked example on emulated phones, an Android tablet and
// an iPad by touch and on-screen keyboard (chromium's device emulation); the
// keyboard each field asks for.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import {
  bothWindowsValidated, box, cannot, click, clippedControls, closeBox, closePage, countFields, elementSymbols, engine,
  enter, enterAll, focused, form1, form2, horizontalOverflow, logLines, longestCount, molarMassWindow,
  openMolarMassWindow, press, screenshot, siteSession, symbolFields, tap, valueOf, waitForLogLines, waitUntil,
  wholeCounts, workedExample,
} from "./browser.mjs";
import { clippedTexts, cutFieldText, cutWrittenTexts, narrowScreenProblems } from "./measure.mjs";

const session = siteSession();

// Both windows as they are once used: the worked example's results in the
// main window, the molar-mass window open over it.
async function bothWindowsUsed(page) {
  const help = await logLines(page, "Form2-aide");
  await enterAll(page, workedExample.inputs);
  await click(page, "Form2-Button25");
  await waitForLogLines(page, "Form2-aide", help.length + 21);
  await openMolarMassWindow(page);
}

describe("at the design size", () => {
  const fonts = [
    { name: "with the page's fonts", screenshot: "page-fonts" },
    // A device without Arial or Liberation Sans gets the page's web font,
    // "Dosivane Sans", or the system's sans-serif when there is none.
    { name: 'with the page\'s web font "Dosivane Sans" alone', screenshot: "web-font",
      style: `#Form2, #Form2 *, #Form1, #Form1 *, dialog.box, dialog.box * {
                font-family: "Dosivane Sans", sans-serif !important; }` },
  ];
  for (const { name, screenshot: shot, style } of fonts) {
    test(`no label, field, button or log is clipped ${name}, to a fraction of a pixel, nor with the credit box open`,
         async () => {
      const page = await session.open();
      if (style) {
        await page.addStyle(style);
        const loaded = await page.evaluate(async () => {
          const faces = await Promise.all([document.fonts.load('19px "Dosivane Sans"'),
                                           document.fonts.load('bold 19px "Dosivane Sans"')]);
          return faces.every(found => found.length > 0);
        });
        assert.ok(loaded, 'the web font "Dosivane Sans" loads, plain and bold');
      }
      await bothWindowsValidated(page);
      await screenshot(page, `clipping-${shot}`);
      assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll(".frame.reflowed")].map(frame => frame.id)),
                       [], "both windows keep their designed geometry");
      assert.deepEqual(await clippedControls(page), []);
      assert.deepEqual(await clippedTexts(page), []);
      await click(page, "Form1-Button3");
      await box(page);
      assert.deepEqual(await clippedTexts(page), [], "with the credit box over the molar-mass window");
      await closeBox(page);
      await closePage(page);
    });
  }

  // WebKit rounds each glyph's advance to whole pixels, and a school PC may
  // draw the design font wider: every glyph a little wider than the design's
  // must still show every label and button whole, at the designed geometry
  // or, where a text would cover another control, in one column.
  test("no label or button is clipped when every glyph is wider than the design's", async () => {
    const page = await session.open();
    await page.addStyle("#Form2 .control, #Form1 .control { letter-spacing: 0.6px; }");
    await bothWindowsUsed(page);
    await screenshot(page, "clipping-wider-glyphs");
    assert.deepEqual(await clippedControls(page), []);
    await closePage(page);
  });
});

// Where the molar-mass window's fields cut a glyph of what they hold: every
// element symbol of the core's table written into each symbol field, the
// widest of them typed into it; in each count field and the multiplier, two
// digits typed, and the longest count typed, with the caret at its end and,
// after Home, at its start.
async function cutFormulaTexts(page) {
  const problems = [];
  const typed = async (id, text, whole) => {
    await enter(page, id, text);
    problems.push((await page.evaluate(cutFieldText, id, { whole, caret: "end" })).problem);
    await page.keyboard.press("Home");
    problems.push((await page.evaluate(cutFieldText, id, { whole, caret: "start" })).problem);
  };
  for (const id of symbolFields) {
    const written = await page.evaluate(cutWrittenTexts, id, elementSymbols, cutFieldText.toString());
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
  const page = await session.open({ width: 1280, height: 1024 });
  await openMolarMassWindow(page);
  const found = {};
  for (const width of [1280, 412, 390, 360, 320]) {
    await page.setViewport({ width, height: width === 1280 ? 1024 : 800 });
    const problems = await cutFormulaTexts(page);
    if (problems.length)
      found[`at ${width} px`] = problems;
  }
  assert.deepEqual(found, {});
  await closePage(page);
});

test("each field asks for the on-screen keyboard of what it holds", async () => {
  const page = await session.open();
  const counts = ["Edit2", "Edit4", "Edit6", "Edit8", "Edit11", "Edit12"];
  const expected = [
    ...form2.widgets.filter(widget => widget.className === "QLineEdit")
      .map(widget => [`Form2-${widget.name}`, "decimal"]),
    ...form1.widgets.filter(widget => widget.className === "QLineEdit")
      .map(widget => [`Form1-${widget.name}`,
                      widget.name === "Edit9" ? "decimal" : counts.includes(widget.name) ? "numeric" : "text"]),
  ];
  const found = await page.evaluate(ids => ids.map(id => {
    const mode = document.getElementById(id)?.getAttribute("inputmode");
    return mode === null ? "text" : mode; // a text field's default keyboard
  }), expected.map(([id]) => id));
  assert.deepEqual(Object.fromEntries(expected.map(([id], index) => [id, found[index]])),
                   Object.fromEntries(expected));
  await closePage(page);
});


// The layouts' controls on the page, in DOM order, with their box, their
// font and their kind: { id, name, className, tag, classes, left, top, right,
// bottom, fontSize, weight, inFormula }. Group boxes give their title's
// font.
function controlBoxes(page, window) {
  return page.evaluate(window => [...document.querySelectorAll(`#${window} .control`)].map(element => {
    const { left, top, right, bottom } = element.getBoundingClientRect();
    const style = getComputedStyle(element.localName === "fieldset" ? element.querySelector("legend") : element);
    return { id: element.id, name: element.id.slice(window.length + 1), tag: element.localName,
             classes: [...element.classList], inFormula: element.closest(".formula") !== null, left, top, right, bottom,
             fontSize: parseFloat(style.fontSize), weight: Number(style.fontWeight) };
  }), window);
}

// The content box of the window `window`'s column.
function column(page, window) {
  return page.evaluate(window => {
    const element = document.querySelector(`#${window} .window`);
    const style = getComputedStyle(element);
    const { left, right } = element.getBoundingClientRect();
    return { left: left + parseFloat(style.paddingLeft), right: right - parseFloat(style.paddingRight) };
  }, window);
}

const near = (a, b) => Math.abs(a - b) <= 1;
const sameLine = (a, b) => a.top < b.bottom && b.top < a.bottom;
const narrowWidths = [320, 390];

// What is wrong with the one-column layout of `window` ("Form2" or "Form1",
// open): the controls in DOM order must read in order on screen, each after
// the one before it on the same line or below it; a caption right above its
// field, the field's unit beside it; buttons across the column.
async function columnProblems(page, window) {
  const controls = (await controlBoxes(page, window)).filter(control => control.tag !== "fieldset");
  const { left, right } = await column(page, window);
  const problems = [];
  controls.forEach((control, index) => {
    const before = controls[index - 1];
    if (before && !(control.top >= before.bottom - 1 || (sameLine(before, control) && control.left >= before.right - 1)))
      problems.push(`#${control.id} is neither after #${before.id} on its line nor below it`);
    if (control.tag === "button" && !(near(control.left, left) && near(control.right, right)))
      problems.push(`the button #${control.id} spans ${control.left}–${control.right}, the column ${left}–${right}`);
    const field = controls[index + 1];
    if (control.classes.includes("caption")
        && !(control.bottom <= field.top + 1 && field.top - control.bottom <= 16 && near(control.left, field.left)))
      problems.push(`the caption #${control.id} is not right above its field #${field.id}`);
    if (before?.classes.includes("field") && control.classes.includes("label") && !control.classes.includes("caption")
        && !control.inFormula && !(sameLine(before, control) && control.left >= before.right && control.left - before.right <= 16))
      problems.push(`the unit #${control.id} is not beside its field #${before.id}`);
  });
  return problems;
}

describe("below a window's designed width", () => {
  for (const width of narrowWidths) {
    test(`at ${width} px each window is one column in reading order: captions above their fields, units beside them, buttons across, results then the log at full width`, async () => {
      const page = await session.open({ width, height: 800 });
      assert.deepEqual(await columnProblems(page, "Form2"), []);
      const main = Object.fromEntries((await controlBoxes(page, "Form2")).map(control => [control.name, control]));
      const { left, right } = await column(page, "Form2");
      assert.ok(main.Edit24.top > main.Edit23.bottom && main.aide.top > main.Edit25.bottom,
                "the results come after the inputs, the log after the results");
      for (const name of ["GroupBox1", "GroupBox2"])
        assert.ok(near(main[name].left, left) && near(main[name].right, right), `#Form2-${name} spans the column`);
      assert.ok(main.aide.right - main.aide.left >= right - left - 32, "the log spans its box");
      await screenshot(page, `narrow-${width}-main`);

      await openMolarMassWindow(page);
      assert.deepEqual(await columnProblems(page, "Form1"), []);
      const molar = Object.fromEntries((await controlBoxes(page, "Form1")).map(control => [control.name, control]));
      assert.ok(molar.Edit9.top > molar.Edit12.bottom && molar.Memo1.top > molar.Edit9.bottom,
                "the result comes after the formula, the log after the result");
      await screenshot(page, `narrow-${width}-molar-mass`);
      await closePage(page);
    });

    test(`at ${width} px the molar-mass window keeps the shape of the formula`, async () => {
      const page = await session.open({ width, height: 800 });
      await openMolarMassWindow(page);
      const at = Object.fromEntries((await controlBoxes(page, "Form1")).map(control => [control.name, control]));
      const slots = [["Edit1", "Edit2"], ["Edit3", "Edit4"], ["Edit5", "Edit6"], ["Edit7", "Edit8"], ["Edit10", "Edit11"]];
      const problems = [];
      slots.forEach(([symbol, count], index) => {
        if (!(sameLine(at[symbol], at[count]) && at[count].left >= at[symbol].right && at[count].bottom >= at[symbol].bottom - 1))
          problems.push(`the count #${count} is not beside its symbol #${symbol}, and as low`);
        const next = slots[index + 1]?.[0];
        if (next && !(at[next].top >= at[symbol].bottom || (sameLine(at[symbol], at[next]) && at[next].left > at[count].right)))
          problems.push(`slot ${index + 2} (#${next}) does not come after slot ${index + 1}`);
      });
      const [open, close] = [at.Label4, at.Label5];
      for (const name of ["Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"])
        if (!(at[name].bottom <= open.top + 1 || at[name].right <= open.left))
          problems.push(`#${name}, before the group, is not before its "("`);
      for (const name of ["Edit7", "Edit8", "Edit10", "Edit11"]) {
        const inside = at[name].left >= open.right - 1 && at[name].right <= close.left + 1;
        const middle = (at[name].top + at[name].bottom) / 2;
        if (!inside || middle < open.top || middle > open.bottom || middle < close.top || middle > close.bottom)
          problems.push(`#${name} is not enclosed by the brackets`);
      }
      if (!(sameLine(close, at.Edit12) && at.Edit12.left >= close.right))
        problems.push('the multiplier #Edit12 is not right after the ")"');
      assert.deepEqual(problems, []);
      await closePage(page);
    });
  }

  // The layouts' font sizes go from 11 to 96 px.
  test("every text is 16 px or more, in the layouts' order of sizes, with their bold faces", async () => {
    const page = await session.open({ width: 390, height: 844 });
    await openMolarMassWindow(page);
    await click(page, "Form1-Button53");
    await waitUntil(page, "the calculator to open", () => document.getElementById("calculator").open);
    const small = await page.evaluate(() => {
      const texts = [...document.querySelectorAll("body *")].filter(element =>
        element.checkVisibility() && (["input", "textarea"].includes(element.localName)
          || [...element.childNodes].some(node => node.nodeType === Node.TEXT_NODE && node.textContent.trim())));
      return texts.filter(element => parseFloat(getComputedStyle(element).fontSize) < 16)
        .map(element => `${element.localName}#${element.id} "${(element.value ?? element.textContent).slice(0, 30)}" ` +
                        `at ${getComputedStyle(element).fontSize}`);
    });
    assert.deepEqual(small, []);
    const problems = [];
    for (const [form, window] of [[form2, "Form2"], [form1, "Form1"]]) {
      const found = Object.fromEntries((await controlBoxes(page, window)).map(control => [control.name, control]));
      const sized = form.widgets.filter(widget => widget.fontPixelSize);
      for (const widget of sized) {
        if ((found[widget.name].weight >= 600) !== Boolean(widget.bold))
          problems.push(`#${window}-${widget.name} has a font weight of ${found[widget.name].weight}`);
        for (const other of sized) {
          const [designed, reflowed] = [Math.sign(widget.fontPixelSize - other.fontPixelSize),
                                        Math.sign(found[widget.name].fontSize - found[other.name].fontSize)];
          if (designed !== reflowed)
            problems.push(`#${window}-${widget.name} and #${other.name}: designed ${widget.fontPixelSize} and ` +
                          `${other.fontPixelSize} px, shown ${found[widget.name].fontSize} and ${found[other.name].fontSize} px`);
        }
      }
    }
    assert.deepEqual(problems, []);
    await closePage(page);
  });

  // The targets of the top-most modal dialog, or of the page: each at least
  // 44 × 44 px, and at least 8 px from every other.
  function targetProblems(page) {
    return page.evaluate(() => {
      const modal = [...document.querySelectorAll("dialog[open]")].filter(dialog => dialog.matches(":modal")).at(-1);
      const targets = [...(modal ?? document).querySelectorAll("button, input, .log, a[href]")]
        .filter(element => element.checkVisibility())
        .map(element => ({ id: element.id || `${element.localName} "${element.textContent.trim().slice(0, 20)}"`,
                           box: element.getBoundingClientRect() }));
      const problems = [];
      targets.forEach(({ id, box }, index) => {
        if (box.width < 44 - 0.5 || box.height < 44 - 0.5)
          problems.push(`${id} is ${box.width} × ${box.height} px`);
        for (const other of targets.slice(index + 1)) {
          const gap = Math.max(other.box.left - box.right, box.left - other.box.right,
                               other.box.top - box.bottom, box.top - other.box.bottom);
          if (gap < 8 - 0.5)
            problems.push(`${id} and ${other.id} are ${gap} px apart`);
        }
      });
      return problems;
    });
  }

  test("every target is 44 × 44 px or more and 8 px or more from the next, in the windows, the calculator and a box", async () => {
    const page = await session.open({ width: 360, height: 800 });
    const states = {};
    states.main = await targetProblems(page);
    await openMolarMassWindow(page);
    states.molarMass = await targetProblems(page);
    await click(page, "Form1-Button53");
    await waitUntil(page, "the calculator to open", () => document.getElementById("calculator").open);
    await page.keyboard.type("1+2");
    await page.keyboard.press("Enter");
    states.calculator = await targetProblems(page);
    await page.keyboard.press("Escape");
    await click(page, "Form1-Button4");
    await box(page);
    states.box = await targetProblems(page);
    assert.deepEqual(states, { main: [], molarMass: [], calculator: [], box: [] });
    await closeBox(page);
    await closePage(page);
  });
});

test("nothing needs a horizontal scroll from 320 px up, in either layout", async () => {
  const page = await session.open({ width: 320, height: 700 });
  await bothWindowsValidated(page);
  const found = {};
  const each = async state => {
    for (const width of [320, 360, 412, 600, 718, 719, 730, 731, 1024]) {
      await page.setViewport({ width, height: 700 });
      const overflow = await horizontalOverflow(page);
      if (overflow.length)
        found[`${state} at ${width} px`] = overflow;
    }
  };
  await each("the molar-mass window");
  await click(page, "Form1-Button53");
  await waitUntil(page, "the calculator to open", () => document.getElementById("calculator").open);
  await each("the calculator");
  await page.keyboard.press("Escape");
  await click(page, "Form1-Button3");
  await box(page);
  await each("a box");
  await closeBox(page);
  await each("the main window");
  assert.deepEqual(found, {});
  await closePage(page);
});

// Browser zoom is a narrower viewport in CSS pixels, each drawn on more
// device pixels: a 1280-px window at 200 % is 640 CSS px wide, at 400 % 320.
test("zoomed to 200 % every text is twice its size or more, and at 400 % it grows again with no horizontal scroll", async () => {
  const page = await session.open({ width: 1280, height: 1024 });
  const sizes = async zoom => {
    await page.setViewport({ width: 1280 / zoom, height: 1024 / zoom, deviceScaleFactor: zoom });
    return Object.fromEntries([...await controlBoxes(page, "Form2"), ...await controlBoxes(page, "Form1")]
      .map(control => [control.id, control.fontSize * zoom]));
  };
  await openMolarMassWindow(page);
  const [normal, double, quadruple] = [await sizes(1), await sizes(2), await sizes(4)];
  assert.deepEqual(await horizontalOverflow(page), [], "no horizontal scroll at 400 %");
  const problems = Object.keys(normal).flatMap(id => [
    ...double[id] < 2 * normal[id] ? [`${id}: ${normal[id]} device px at 100 %, ${double[id]} at 200 %`] : [],
    ...quadruple[id] <= double[id] ? [`${id}: ${double[id]} device px at 200 %, ${quadruple[id]} at 400 %`] : [],
  ]);
  assert.deepEqual(problems, []);
  await closePage(page);
});

// The core's log lines are long; a narrow screen wraps them, and only on
// screen: each wrapped line keeps a hanging indent, each rule of underscores
// is one rule across the log, and what a pupil copies from the log is the
// core's lines.
test("a log reads as lines on a phone: wrapped lines hang, rules are one rule across, no horizontal scroll, and copying gives the core's lines", async () => {
  const page = await session.open({ width: 360, height: 800 });
  if (engine === "chromium")
    await page.native.browserContext().overridePermissions(new URL(page.native.url()).origin,
                                                           ["clipboard-read", "clipboard-write"]);
  await click(page, "Form2-Button31");
  await enterAll(page, workedExample.inputs);
  await click(page, "Form2-Button25");
  const lines = await waitForLogLines(page, "Form2-aide", 25);
  const shown = await page.$eval("#Form2-aide", log => {
    const style = getComputedStyle(log);
    const content = { left: log.getBoundingClientRect().left + log.clientLeft + parseFloat(style.paddingLeft) };
    content.right = content.left + log.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const lineHeight = parseFloat(style.lineHeight);
    const problems = [];
    let wrapped = 0;
    for (const line of log.children) {
      const text = line.textContent;
      const box = line.getBoundingClientRect();
      if (/^_+ *$/.test(text)) {
        // One rule: a line of one line's height, its drawn rule across the
        // log's content.
        const rule = getComputedStyle(line, "::after");
        if (Math.abs(box.height - lineHeight) > 0.5 || parseFloat(rule.borderTopWidth) < 1
            || Math.abs(box.left - content.left) > 0.5 || Math.abs(box.right - content.right) > 0.5)
          problems.push(`the rule ${JSON.stringify(text)} spans ${box.left}–${box.right} px and ${box.height} px of ` +
                        `height, with a rule of ${rule.borderTopWidth}; the log's content ${content.left}–${content.right} px`);
        continue;
      }
      // The visual lines of a wrapped line: each after the first starts
      // further right than the first, by the same indent.
      const range = document.createRange();
      range.selectNodeContents(line);
      const starts = [...new Set([...range.getClientRects()].filter(rect => rect.width > 0)
        .map(rect => Math.round(rect.top)))].map(top => Math.min(...[...range.getClientRects()]
          .filter(rect => rect.width > 0 && Math.round(rect.top) === top).map(rect => rect.left)));
      if (starts.length > 1) {
        ++wrapped;
        const indent = starts[1] - starts[0];
        if (!(indent >= 16) || starts.slice(1).some(start => Math.abs(start - starts[1]) > 0.5))
          problems.push(`${JSON.stringify(text)} wraps at ${starts.map(start => start.toFixed(1)).join(", ")} px`);
      }
    }
    return { problems, wrapped, overflow: log.scrollWidth - log.clientWidth };
  });
  assert.deepEqual(shown.problems, []);
  assert.ok(shown.wrapped >= 3, `${shown.wrapped} lines wrap at 360 px`);
  assert.equal(shown.overflow, 0, "no horizontal scroll");
  // What a copy gives, as the page hands it to the clipboard; chromium's
  // clipboard read back besides.
  await page.evaluate(() => document.addEventListener("copy", event => {
    window.copied = event.clipboardData.getData("text/plain");
  }));
  await page.focus("#Form2-aide");
  await press(page, "Control", "a");
  await press(page, "Control", "c");
  const copied = await page.evaluate(() => window.copied);
  assert.deepEqual(copied.split("\n"), lines);
  if (engine === "chromium")
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), copied);
  assert.deepEqual(lines.slice(-21), workedExample.log);
  await closePage(page);
});

// Chromium's device emulation (puppeteer's viewport and user agent are CDP
// Emulation underneath): a touch screen, the page laid out for a mobile
// browser, and the user agent of the device's browser. Phones and a 7-inch
// tablet held upright are narrower than the main window and get one column;
// an iPad held upright is wider and gets the designed geometry.
const android = "Mozilla/5.0 (Linux; Android 14; K) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0.0.0";
const devices = [
  { name: "an Android phone 360 px wide", width: 360, height: 800, deviceScaleFactor: 3,
    userAgent: `${android} Mobile Safari/537.36` },
  { name: "an Android phone 412 px wide", width: 412, height: 915, deviceScaleFactor: 2.625,
    userAgent: `${android} Mobile Safari/537.36` },
  { name: "an iPhone", width: 390, height: 844, deviceScaleFactor: 3,
    userAgent: "Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) " +
               "Version/17.4 Mobile/15E148 Safari/604.1" },
  { name: "an Android tablet held upright", width: 600, height: 960, deviceScaleFactor: 2,
    userAgent: `${android} Safari/537.36` },
  // iPadOS's Safari says it is a Macintosh.
  { name: "an iPad held upright", width: 820, height: 1180, deviceScaleFactor: 2, designed: true,
    userAgent: "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) " +
               "Version/17.4 Safari/605.1.15" },
];
const resetLog = ["Remarque préliminaire", "le séparateur pour les nombres décimaux",
                  "est soit la virgule soit le point", "suivant les ordinateurs."];

describe("on emulated touch devices", { skip: cannot.emulateDevices }, () => {
  for (const device of devices) {
    test(`on ${device.name}, the worked example and the molar mass are done by touch and on-screen keyboard`, async () => {
      const { name, userAgent, designed = false, ...screen } = device;
      const page = await session.open({ emulate: { ...screen, isMobile: true, hasTouch: true, userAgent } });
      assert.deepEqual(await page.evaluate(() => ({ touch: navigator.maxTouchPoints > 0, width: screen.width,
                                                    userAgent: navigator.userAgent })),
                       { touch: true, width: device.width, userAgent }, "the device is emulated");
      // The page keeps to the device's width: the browser need not zoom out.
      assert.equal(await page.evaluate(() => innerWidth), device.width, "the viewport's width");
      assert.equal(await page.$eval("#Form2 .window", window => getComputedStyle(window).position === "relative"),
                   designed, designed ? "the designed geometry" : "one column");

      // A new solution empties the fields; each is tapped and typed into
      // with the on-screen keyboard, which inserts text (CDP
      // Input.insertText) rather than pressing keys.
      await tap(page, "Form2-Button31");
      assert.deepEqual(await waitForLogLines(page, "Form2-aide", resetLog.length), resetLog);
      for (const [id, text] of Object.entries(workedExample.inputs)) {
        await tap(page, id);
        assert.equal(await focused(page), `#${id}`, "the tapped field has the focus");
        await page.native.keyboard.sendCharacter(text);
        assert.equal(await valueOf(page, id), text);
      }
      await tap(page, "Form2-Button25");
      assert.deepEqual(await waitForLogLines(page, "Form2-aide", resetLog.length + 21),
                       [...resetLog, ...workedExample.log]);
      assert.equal(await valueOf(page, "Form2-Edit24"), workedExample.scientific);
      assert.equal(await valueOf(page, "Form2-Edit25"), workedExample.decimal);
      assert.deepEqual(await horizontalOverflow(page), []);
      await screenshot(page, `device-${screen.width}x${screen.height}`);

      await openMolarMassWindow(page, tap);
      await tap(page, "Form1-Button2");
      assert.equal((await waitForLogLines(page, "Form1-Memo1", 12)).at(-2), "on trouve M =249.7 g/mol");
      assert.deepEqual(await horizontalOverflow(page), []);
      await screenshot(page, `device-${screen.width}x${screen.height}-molar-mass`);
      await tap(page, "Form1-close");
      await waitUntil(page, "the molar-mass window to close", () => !document.getElementById("Form1").open);
      await closePage(page);
    });
  }
});

// The narrowest phones in use (320 px), a common one (390 px), and just below
// the main window's designed width (731 px), measured to a fraction of a
// pixel as each engine lays the page out.
describe("on a screen narrower than the windows, one column", () => {
  for (const width of [320, 390, 700]) {
    test(`${width} px wide: no sideways scrolling, nothing cut off, text of 16 px and targets of 44 px at least`, async () => {
      const page = await session.open({ width, height: 740 });
      assert.equal(await page.evaluate(() => innerWidth), width, "the viewport's width");
      const check = async (where, screen) => {
        await screenshot(page, `narrow-${width}-${screen}`);
        assert.deepEqual(await narrowScreenProblems(page), [], where);
        assert.deepEqual(await clippedTexts(page), [], where);
      };
      await check("in the main window", "main-window");
      await bothWindowsValidated(page);
      await check("in the molar-mass window, validated", "molar-mass-window");
      await click(page, "Form1-Button3");
      await box(page);
      await check("with the credit box", "box");
      await closeBox(page);
      await molarMassWindow(page, { open: false });
      await check("in the main window after the worked example", "worked-example");
      await closePage(page);
    });
  }
});
