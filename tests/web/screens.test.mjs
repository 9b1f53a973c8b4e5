// The site on different screens: no text clipped at the design size, with the
// fonts the page asks for and with its own web font alone; the main window
// and the molar-mass window fitting a phone's width; the worked example
// done on an emulated phone, Android tablet and iPad by touch and on-screen
// keyboard (chromium's device emulation); the keyboard each field asks for.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import {
  box, click, closeBox, closePage, enterAll, firefox, focused, form1, form2, logLines, openMolarMassWindow,
  screenshot, siteSession, valueOf, waitForLogLines, waitUntil, workedExample,
} from "./browser.mjs";

const session = siteSession();

// The controls whose text is clipped: a label, button or line edit whose
// text is wider or taller than the control, a log wider than its box, a
// group box title wider than its box. A control that clips its content (a
// field, or overflow other than visible) must hold its text inside its
// padding box; one that does not, inside its own outer box (the text may
// cover its border, not spill over its neighbours). Both windows must be
// laid out (Form1 open).
function clippedControls(page) {
  const controls = [form2, form1].flatMap(form => form.widgets.map(widget => ({
    id: `${form.name === "form1" ? "Form1" : "Form2"}-${widget.name}`, className: widget.className,
  })));
  return page.evaluate(controls => controls.flatMap(({ id, className }) => {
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
    if (element.scrollWidth > room.width)
      found.push(`#${id} ${JSON.stringify(text)} needs ${element.scrollWidth} px of width, has ${room.width}`);
    if (className !== "QPlainTextEdit" && element.scrollHeight > room.height)
      found.push(`#${id} ${JSON.stringify(text)} needs ${element.scrollHeight} px of height, has ${room.height}`);
    return found;
  }), controls);
}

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
  test("no label, field, button or log is clipped with the page's fonts", async () => {
    const page = await session.open();
    await bothWindowsUsed(page);
    await screenshot(page, "clipping-page-fonts");
    assert.deepEqual(await clippedControls(page), []);
    await closePage(page);
  });

  // A device without Arial or Liberation Sans gets the page's web font,
  // "Dosivane Sans", or the system's sans-serif when there is none.
  test("no label, field, button or log is clipped with the page's web font alone", async t => {
    const page = await session.open();
    const webFont = await page.evaluate(() =>
      [...document.fonts].some(face => face.family.replace(/^["']|["']$/g, "") === "Dosivane Sans"));
    if (!webFont) {
      t.skip('the page declares no web font "Dosivane Sans": nothing to emulate a device without its fonts with');
      await closePage(page);
      return;
    }
    await page.addStyleTag({ content: `#Form2, #Form2 *, #Form1, #Form1 *, dialog.box, dialog.box * {
      font-family: "Dosivane Sans", sans-serif !important; }` });
    await bothWindowsUsed(page);
    const loaded = await page.evaluate(async () => {
      await document.fonts.ready;
      return (await document.fonts.load('19px "Dosivane Sans"')).length > 0;
    });
    assert.ok(loaded, 'the web font "Dosivane Sans" loads');
    await screenshot(page, "clipping-web-font");
    assert.deepEqual(await clippedControls(page), []);
    await closePage(page);
  });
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

// How far the window `id` reaches across the viewport.
function span(page, id) {
  return page.evaluate(id => {
    const { left, right } = document.getElementById(id).getBoundingClientRect();
    return { left, right, width: innerWidth };
  }, id);
}

function assertFits(found, what) {
  assert.ok(found.left >= -0.5 && found.right <= found.width + 0.5,
            `${what} spans ${found.left}–${found.right} px, in a viewport ${found.width} px wide`);
}

test("on a phone-sized screen both windows and a box fit the width", async () => {
  const page = await session.open({
    prepare: page => page.setViewport({ width: 412, height: 915 }),
  });
  assertFits(await span(page, "Form2"), "the main window");
  await openMolarMassWindow(page);
  assertFits(await span(page, "Form1"), "the molar-mass window");
  await click(page, "Form1-Button3");
  await box(page);
  const handle = await page.$("dialog.box[open]");
  assertFits(await handle.evaluate(dialog => {
    const { left, right } = dialog.getBoundingClientRect();
    return { left, right, width: innerWidth };
  }), "the box");
  await handle.dispose();
  await screenshot(page, "phone-size");
  await closeBox(page);
  await closePage(page);
});

// Chromium's device emulation (puppeteer's viewport and user agent are CDP
// Emulation underneath): a touch screen, the page laid out for a mobile
// browser, and the user agent of the device's browser.
const devices = [
  { name: "an Android phone held upright", width: 412, height: 915, deviceScaleFactor: 2.625,
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
               "Chrome/124.0.0.0 Mobile Safari/537.36" },
  { name: "an Android tablet", width: 800, height: 1280, deviceScaleFactor: 2,
    userAgent: "Mozilla/5.0 (Linux; Android 13; SM-X200) AppleWebKit/537.36 (KHTML, like Gecko) " +
               "Chrome/124.0.0.0 Safari/537.36" },
  // iPadOS's Safari says it is a Macintosh.
  { name: "an iPad", width: 820, height: 1180, deviceScaleFactor: 2,
    userAgent: "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) " +
               "Version/17.4 Safari/605.1.15" },
];
const resetLog = ["Remarque préliminaire", "le séparateur pour les nombres décimaux",
                  "est soit la virgule soit le point", "suivant les ordinateurs."];

// A tap at the centre of the control `id`, brought into view first.
async function tap(page, id) {
  const { x, y } = await page.$eval(`#${id}`, element => {
    element.scrollIntoView({ block: "center", inline: "center" });
    const { left, top, width, height } = element.getBoundingClientRect();
    return { x: left + width / 2, y: top + height / 2 };
  });
  await page.touchscreen.tap(x, y);
}

describe("on emulated touch devices", { skip: firefox && "device emulation is chromium's (CDP)" }, () => {
  for (const device of devices) {
    test(`on ${device.name}, the worked example is done by touch and on-screen keyboard`, async () => {
      const { name, userAgent, ...screen } = device;
      const page = await session.open({
        prepare: async page => {
          await page.setViewport({ ...screen, isMobile: true, hasTouch: true });
          await page.setUserAgent({ userAgent });
        },
      });
      assert.deepEqual(await page.evaluate(() => ({ touch: navigator.maxTouchPoints > 0, width: screen.width,
                                                    userAgent: navigator.userAgent })),
                       { touch: true, width: device.width, userAgent }, "the device is emulated");
      // The page keeps to the device's width: the browser need not zoom out.
      assert.equal(await page.evaluate(() => innerWidth), device.width, "the viewport's width");
      assertFits(await span(page, "Form2"), "the main window");

      // A new solution empties the fields; each is tapped and typed into
      // with the on-screen keyboard, which inserts text (CDP
      // Input.insertText) rather than pressing keys.
      await tap(page, "Form2-Button31");
      assert.deepEqual(await waitForLogLines(page, "Form2-aide", resetLog.length), resetLog);
      for (const [id, text] of Object.entries(workedExample.inputs)) {
        await tap(page, id);
        assert.equal(await focused(page), `#${id}`, "the tapped field has the focus");
        await page.keyboard.sendCharacter(text);
        assert.equal(await valueOf(page, id), text);
      }
      await tap(page, "Form2-Button25");
      assert.deepEqual(await waitForLogLines(page, "Form2-aide", resetLog.length + 21),
                       [...resetLog, ...workedExample.log]);
      assert.equal(await valueOf(page, "Form2-Edit24"), workedExample.scientific);
      assert.equal(await valueOf(page, "Form2-Edit25"), workedExample.decimal);
      await screenshot(page, `device-${screen.width}x${screen.height}`);

      await openMolarMassWindow(page, tap);
      assertFits(await span(page, "Form1"), "the molar-mass window");
      await tap(page, "Form1-close");
      await waitUntil(page, "the molar-mass window to close", () => !document.getElementById("Form1").open);
      await closePage(page);
    });
  }
});
