// The site for a pupil who uses a screen reader, the keyboard only, or a
// touch screen: the names and descriptions that the browser's accessibility
// tree gives each control, read against the Designer layouts' accessibleName,
// accessibleDescription and toolTip; names that begin with what the control
// shows; the page's heading and landmark; the boxes told apart; the layouts'
// tooltips shown on focus, on a mouse pause and on a long press; and the
// worked example done with the keyboard alone, in reading order.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import {
  ariaLocator, box, cannot, centreOf, click, closeBox, closePage, enter, enterAll, focused, form1, form2, logLines,
  openMolarMassWindow, press, screenshot, siteSession, tap, valueOf, waitForLogLines, waitUntil, workedExample,
} from "./browser.mjs";

// The controls that carry an accessible name in a layout, with the role a
// browser gives their HTML control.
// A control's description is its tooltip, when it has one, then the
// layout's accessible description.
const roles = { QLineEdit: "textbox", QPlainTextEdit: "textbox", QPushButton: "button" };
const named = (form, window) => form.widgets.filter(widget => widget.accessibleName)
  .map(widget => ({ id: `${window}-${widget.name}`, role: roles[widget.className], name: widget.accessibleName,
                    description: [widget.toolTip, widget.accessibleDescription].filter(Boolean).join(" ") }));
const form2Controls = named(form2, "Form2");
const form1Controls = named(form1, "Form1");

const session = siteSession();

// Screen readers read names and descriptions with their blanks collapsed;
// browsers differ in trimming them.
const collapse = text => text?.replace(/\s+/g, " ").trim();

// Chromium's own tree, by CDP: what a screen reader gets, node by node.
async function accessibleNodes({ native: page }, selectors) {
  const session = await page.createCDPSession();
  try {
    await session.send("Accessibility.enable");
    const { nodes } = await session.send("Accessibility.getFullAXTree");
    const byDomNode = new Map(nodes.filter(node => node.backendDOMNodeId !== undefined)
                                   .map(node => [node.backendDOMNodeId, node]));
    const found = {};
    for (const selector of selectors) {
      const handle = await page.$(selector);
      if (!handle) {
        found[selector] = "missing from the page";
        continue;
      }
      const node = byDomNode.get(await handle.backendNodeId());
      const live = node?.properties?.find(property => property.name === "live")?.value.value;
      found[selector] = !node || node.ignored ? "out of reach" : {
        role: node.role?.value, name: collapse(node.name?.value), description: collapse(node.description?.value),
        ...live ? { live } : {},
      };
      await handle.dispose();
    }
    return found;
  } finally {
    await session.detach();
  }
}

describe("the accessibility tree", () => {
  const selectors = controls => controls.map(control => `#${control.id}`);
  const expectedNodes = controls => Object.fromEntries(controls.map(({ id, role, name, description }) =>
    [`#${id}`, { role, name: collapse(name), description: collapse(description) }]));

  test("every field, button and log has the layout's name and description (chromium's tree)",
       { skip: cannot.readAccessibilityTree && `${cannot.readAccessibilityTree}; the next test covers it` }, async () => {
    const page = await session.open();
    assert.deepEqual(await accessibleNodes(page, selectors(form2Controls)), expectedNodes(form2Controls));
    await openMolarMassWindow(page);
    assert.deepEqual(await accessibleNodes(page, [...selectors(form1Controls), "#Form1", "#Form1-close"]), {
      ...expectedNodes(form1Controls),
      "#Form1": { role: "dialog", name: form1.caption.trim(), description: undefined },
      "#Form1-close": { role: "button", name: "fermer", description: undefined },
    });
    // Behind the modal window, the main window is out of reach.
    assert.deepEqual(await accessibleNodes(page, ["#Form2-Button25"]), { "#Form2-Button25": "out of reach" });
    await closePage(page);
  });

  // A screen reader says a box as the focus enters it: the dialog's name,
  // then the focused OK button's name and description. The text must be
  // said once: the dialog is no alert dialog (whose alert a screen reader
  // reads besides) and has no description of its own.
  test("a box is a dialog named by its caption, its OK button described by its picture's name and its text, which the box says once (chromium's tree)",
       { skip: cannot.readAccessibilityTree && `${cannot.readAccessibilityTree}; the ARIA test below covers it` },
       async () => {
    const page = await session.open();
    await enter(page, "Form2-Edit22", "");
    await click(page, "Form2-Button25");
    const boxes = [
      { caption: "Dosivane", text: "il faut entrer des nombres réels" },
      { caption: "Dosivane", text: "Erreur '' is not a valid floating point value." },
      { caption: "Information", text: "Information erreur de dépassement de capacité;vous n avez pas entré un nombre réel;" },
      { caption: "Dosivane", text: "Erreur 'abc' is not a valid floating point value." },
    ];
    for (const [index, { caption, text }] of boxes.entries()) {
      if (index === 2) {
        await enter(page, "Form2-Edit22", "abc");
        await click(page, "Form2-Button25");
      }
      await box(page);
      assert.deepEqual(await accessibleNodes(page, ["dialog.box[open]", "dialog.box[open] .box-ok", "#Form2-Button25"]), {
        "dialog.box[open]": { role: "dialog", name: caption, description: undefined },
        "dialog.box[open] .box-ok": { role: "button", name: "OK", description: text },
        "#Form2-Button25": "out of reach",
      });
      assert.equal(await focused(page), "button.box-ok", "the focus enters the box on OK");
      await closeBox(page);
    }
    await closePage(page);
  });

  // Firefox's BiDi and WebDriver give no accessibility tree; firefox's
  // accessibility locator (puppeteer's ::-p-aria) finds nodes by the role and
  // name that Firefox's accessibility engine computes. Descriptions are
  // checked in the DOM: aria-describedby leads to a hidden element holding
  // the description.
  test("every field, button and log has the layout's name and description (ARIA attributes, and firefox's names)",
       async () => {
    const page = await session.open();
    const check = async controls => {
      const problems = [];
      for (const { id, role, name, description } of controls) {
        const found = await page.$eval(`#${id}`, element => ({
          label: element.getAttribute("aria-label"),
          described: (element.getAttribute("aria-describedby") ?? "").split(/\s+/).filter(Boolean).map(ref => {
            const target = document.getElementById(ref);
            return target && { text: target.textContent, hidden: !target.checkVisibility({ visibilityProperty: true }) };
          }),
        })).catch(() => null);
        if (!found) {
          problems.push(`#${id} is missing`);
          continue;
        }
        if (found.label !== name)
          problems.push(`#${id} has aria-label ${JSON.stringify(found.label)}`);
        const text = found.described.map(target => target?.text).join(" ");
        if (text !== description || found.described.some(target => !target?.hidden))
          problems.push(`#${id} is described by ${JSON.stringify(found.described)}`);
        if (ariaLocator) {
          const quoted = name.replaceAll("\\", "\\\\").replaceAll('"', '\\"');
          const matches = await page.native.$$eval(`::-p-aria([name="${quoted}"][role="${role}"])`,
                                            elements => elements.map(element => element.id));
          if (!matches.includes(id))
            problems.push(`firefox finds no ${role} named ${JSON.stringify(name)} at #${id} (it finds ${matches})`);
        }
      }
      return problems;
    };
    assert.deepEqual(await check(form2Controls), []);
    await openMolarMassWindow(page);
    // The window opens with VALIDER under the mouse, whose hint would show.
    await page.mouse.move(1, 1);
    assert.deepEqual(await check(form1Controls), []);
    await closePage(page);
  });
});

describe("names, structure and boxes", () => {
  test("every control's name begins with what it shows, the page has one level-one heading in its main landmark, and no tab index is positive", async () => {
    const page = await session.open();
    const found = await page.evaluate(() => {
      const collapse = text => text.replace(/\s+/g, " ").trim();
      // What a control shows as its caption: its own text, its label, or
      // the title of the group box around a log. Symbols (×, ⌫) are not
      // words a pupil would say.
      const caption = element => {
        const label = document.querySelector(`label[for="${element.id}"]`);
        const shown = element.localName === "button" ? element.textContent
                    : label ? label.textContent
                    : element.classList.contains("log") ? element.closest("fieldset")?.querySelector("legend")?.textContent
                    : null;
        return shown && /[\p{L}\p{N}]/u.test(shown) ? collapse(shown) : null;
      };
      const checked = [], mismatches = [];
      for (const element of document.querySelectorAll("[aria-label]")) {
        const shown = caption(element);
        if (!shown)
          continue;
        checked.push(element.id);
        const name = collapse(element.getAttribute("aria-label"));
        if (!name.startsWith(shown))
          mismatches.push(`#${element.id} shows ${JSON.stringify(shown)} but is named ${JSON.stringify(name)}`);
      }
      const headings = [...document.querySelectorAll("h1")].filter(heading => heading.checkVisibility());
      return {
        checked, mismatches,
        headings: headings.map(heading => ({ text: heading.textContent, inMain: heading.closest("main") !== null })),
        mains: document.querySelectorAll("main").length,
        windowInMain: document.getElementById("Form2").closest("main") !== null,
        positiveTabIndex: [...document.querySelectorAll("[tabindex]")].filter(element => element.tabIndex > 0)
          .map(element => element.id),
      };
    });
    assert.deepEqual(found.mismatches, []);
    for (const id of ["Form2-Button31", "Form2-Edit21", "Form2-Edit24", "Form2-aide", "Form2-Button52", "Form1-Button2",
                      "Form1-Edit9", "Form1-Memo1"])
      assert.ok(found.checked.includes(id), `#${id} shows a caption its name is checked against`);
    assert.deepEqual(found.headings, [{ text: form2.caption, inMain: true }]);
    assert.equal(found.mains, 1);
    assert.ok(found.windowInMain, "the main window is in the main landmark");
    assert.deepEqual(found.positiveTabIndex, []);
    await closePage(page);
  });

  // The picture is what tells an error box from a plain box, both
  // "Dosivane": it is named, and it describes the OK button before the text.
  // The error box's text, the program's English message, is marked English.
  test("each box is a dialog named by its caption, and its picture is named and describes its OK button before its text, in the text's language", async () => {
    const page = await session.open();
    await enter(page, "Form2-Edit22", "abc");
    await click(page, "Form2-Button25");
    for (const [caption, picture, language] of [["Information", "Information", "fr"], ["Dosivane", "Erreur", "en"]]) {
      await box(page);
      const found = await page.$eval("dialog.box[open]", dialog => {
        const image = dialog.querySelector("img.box-icon");
        const ok = dialog.querySelector(".box-ok");
        return { role: dialog.getAttribute("role"), alt: image?.alt, dialogDescribedBy: dialog.getAttribute("aria-describedby"),
                 describedBy: ok.getAttribute("aria-describedby").split(" ").map(id => document.getElementById(id)?.className),
                 language: dialog.querySelector(".box-text").closest("[lang]").lang };
      });
      assert.deepEqual(found, { role: null, alt: picture, dialogDescribedBy: null, describedBy: ["box-icon", "box-text"],
                                language });
      if (ariaLocator) {
        // Firefox's accessibility engine: the dialog by its role and name,
        // the picture by its name (firefox calls its role "image").
        const dialogs = await page.native.$$eval(`::-p-aria([name="${caption}"][role="dialog"])`,
                                          elements => elements.filter(element => element.matches("dialog.box[open]")).length);
        assert.equal(dialogs, 1, `firefox finds the box as a dialog named ${caption}`);
        const images = await page.native.$$eval(`::-p-aria([name="${picture}"])`,
                                         elements => elements.filter(element => element.localName === "img").length);
        assert.equal(images, 1, `firefox finds the picture named ${picture}`);
      }
      await closeBox(page);
    }
    await closePage(page);
  });

  // After a validation, each window's live region receives its result row
  // as it reads: a screen reader says it without the focus moving there.
  test("a validation's result is said by its window's live region, in both windows", async () => {
    const page = await session.open();
    const announcement = window => waitUntil(page, `#${window}-announcement to say the result`,
      window => document.getElementById(`${window}-announcement`).textContent !== "", { args: [window] })
      .then(() => page.$eval(`#${window}-announcement`, region => ({ role: region.getAttribute("role"),
                                                                     live: region.getAttribute("aria-live"),
                                                                     text: region.textContent })));
    const text = (form, names, values) => names.map(name => values[name]
      ?? form.widgets.find(widget => widget.name === name).text).join(" ");
    await enterAll(page, workedExample.inputs);
    await click(page, "Form2-Button25");
    assert.deepEqual(await announcement("Form2"), {
      role: "status", live: "polite",
      text: text(form2, ["Label1", "Edit24", "Label2", "Edit25", "Label3"],
                 { Edit24: workedExample.scientific, Edit25: workedExample.decimal }),
    });
    await openMolarMassWindow(page);
    if (ariaLocator) {
      // The window is named by its title as it opens (chromium's tree is
      // checked above).
      const named = await page.native.$$eval(`::-p-aria([name="${collapse(form1.caption)}"][role="dialog"])`,
                                      elements => elements.map(element => element.id));
      assert.deepEqual(named, ["Form1"], "firefox finds the molar-mass window named by its title");
    }
    await click(page, "Form1-Button2");
    assert.deepEqual(await announcement("Form1"), {
      role: "status", live: "polite", text: text(form1, ["Label2", "Edit9", "Label3"], { Edit9: "249.7" }),
    });
    if (!cannot.readAccessibilityTree) {
      // In chromium's tree, the live region inside the modal window is in
      // reach, and polite.
      const { "#Form1-announcement": region } = await accessibleNodes(page, ["#Form1-announcement"]);
      assert.equal(region.live, "polite", `the live region in chromium's tree: ${JSON.stringify(region)}`);
    }
    await closePage(page);
  });
});

// Whether the layout's tooltip of the control `id` is on screen, and what it
// says.
function hintOf(page, id) {
  return page.evaluate(id => {
    const hint = document.getElementById(`${id}-hint`);
    return hint.checkVisibility({ visibilityProperty: true }) ? hint.textContent : null;
  }, id);
}

const tooltipOf = name => form1.widgets.find(widget => widget.name === name).toolTip;

describe("the layouts' tooltips", () => {
  test("a hint shows while its control has the keyboard's focus, Escape hides it before it closes the window, and a mouse pause shows it", async () => {
    const page = await session.open();
    await page.bringToFront();
    await openMolarMassWindow(page);
    // The window opens with VALIDER under the mouse, whose hint would show.
    await page.mouse.move(1, 1);
    assert.equal(await hintOf(page, "Form1-Edit1"), null, "no hint before the focus");
    await page.focus("#Form1-Edit1");
    assert.equal(await hintOf(page, "Form1-Edit1"), tooltipOf("Edit1"));
    await screenshot(page, "hint-on-focus");
    await page.keyboard.press("Tab");
    assert.equal(await hintOf(page, "Form1-Edit1"), null, "the hint goes with the focus");
    assert.equal(await hintOf(page, "Form1-Edit2"), tooltipOf("Edit2"));
    await page.keyboard.press("Escape");
    assert.equal(await hintOf(page, "Form1-Edit2"), null, "Escape hides the hint");
    assert.ok(await page.$eval("#Form1", dialog => dialog.open), "and leaves the window open");
    await page.keyboard.press("Escape");
    await waitUntil(page, "the second Escape to close the window", () => !document.getElementById("Form1").open);

    await openMolarMassWindow(page);
    await page.focus("#Form1-Edit12");
    await page.keyboard.press("Tab");
    assert.equal(await hintOf(page, "Form1-Button2"), tooltipOf("Button2"), "VALIDER's hint with the keyboard's focus");
    await press(page, "Shift", "Tab");
    assert.equal(await hintOf(page, "Form1-Button2"), null, "the hint goes with the focus");
    await page.hover("#Form1-Edit9");
    await page.hover("#Form1-Button2");
    await waitUntil(page, "VALIDER's hint after a mouse pause",
                    () => document.getElementById("Form1-Button2-hint").checkVisibility({ visibilityProperty: true }));
    assert.equal(await hintOf(page, "Form1-Button2"), tooltipOf("Button2"));
    await page.hover("#Form1-Edit9");
    assert.equal(await hintOf(page, "Form1-Button2"), null, "the hint goes when the mouse leaves");
    await closePage(page);
  });

  test("a long press shows VALIDER's hint without pressing it, for the tooltip's duration",
       { skip: cannot.touch }, async () => {
    const page = await session.open({ emulate: { width: 390, height: 844, isMobile: true, hasTouch: true } });
    await openMolarMassWindow(page, tap);
    const { x, y } = await centreOf(page, "Form1-Button2");
    await page.native.touchscreen.touchStart(x, y);
    await waitUntil(page, "VALIDER's hint during a long press",
                    () => document.getElementById("Form1-Button2-hint").checkVisibility({ visibilityProperty: true }));
    await screenshot(page, "hint-on-long-press");
    await page.native.touchscreen.touchEnd();
    assert.equal(await hintOf(page, "Form1-Button2"), tooltipOf("Button2"), "the hint stays once the finger lifts");
    await waitUntil(page, "the hint to go after the tooltip's duration",
                    () => !document.getElementById("Form1-Button2-hint").checkVisibility({ visibilityProperty: true }));
    assert.equal((await logLines(page, "Form1-Memo1")).length, 2, "the long press did not validate");
    await tap(page, "Form1-Button2");
    assert.equal((await waitForLogLines(page, "Form1-Memo1", 12)).length, 12, "a tap validates");
    await closePage(page);
  });
});

// What a shown hint does to the window under it, for the window in front
// (the molar-mass window when it is open, else the main window): the hint's
// box, and the boxes of its fields and buttons with what is hit at each
// one's centre when it is on screen.
function windowUnderHint(page) {
  return page.evaluate(() => {
    const scope = document.querySelector("dialog[open]") ?? document.getElementById("Form2");
    const hint = [...scope.querySelectorAll(".hint")].find(hint => hint.checkVisibility({ visibilityProperty: true }));
    const box = element => {
      const { left, top, right, bottom } = element.getBoundingClientRect();
      return { left, top, right, bottom };
    };
    const controls = [...scope.querySelectorAll("input, .log, button")].filter(control => control.checkVisibility())
      .map(control => {
        const { left, top, right, bottom } = box(control);
        const [x, y] = [(left + right) / 2, (top + bottom) / 2];
        const onScreen = x >= 0 && y >= 0 && x < innerWidth && y < innerHeight;
        const hit = onScreen ? document.elementFromPoint(x, y) : null;
        return { id: control.id, box: { left, top, right, bottom },
                 hit: !onScreen || control.contains(hit) ? null : hit ? `${hit.localName}#${hit.id}` : "nothing" };
      });
    return { hint: hint ? { id: hint.id, box: box(hint) } : null, controls };
  });
}

// The problems a shown hint makes: a control it overlaps, one that a point
// at its centre does not reach, one that moves when the hint goes.
function hintProblems(shown, hidden) {
  const { hint, controls } = shown;
  const problems = [];
  const overlaps = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
  controls.forEach((control, index) => {
    if (overlaps(hint.box, control.box))
      problems.push(`#${hint.id} covers #${control.id}`);
    if (control.hit)
      problems.push(`with #${hint.id} shown, the centre of #${control.id} hits ${control.hit}`);
    const after = hidden.controls[index];
    if (after?.id !== control.id || ["left", "top", "right", "bottom"].some(side => Math.abs(after.box[side] - control.box[side]) > 0.01))
      problems.push(`#${control.id} moves when #${hint.id} goes: ${JSON.stringify(control.box)}, then ${JSON.stringify(after?.box)}`);
  });
  return problems;
}

describe("a hint covers no control and moves none", () => {
  const screens = [
    { name: "at the design size", width: 1280, height: 1024 },
    ...[360, 390, 412].map(width => ({ name: `on a phone ${width} px wide`, width, height: 740, phone: true })),
  ];
  for (const { name, width, height, phone } of screens) {
    test(`${name}, each hint shown with the keyboard's focus in both windows leaves every control in place and reachable, and uncovered by the title bar`,
         async () => {
      const page = await session.open({ width, height });
      await page.bringToFront();
      const problems = [];
      const seen = new Set();
      const check = async () => {
        const shown = await windowUnderHint(page);
        const focus = await focused(page);
        // The focused control stays out from under the title bar.
        const covered = await page.evaluate(() => {
          const control = document.activeElement;
          const bar = control.closest(".frame")?.querySelector(".titlebar");
          if (!bar || bar.contains(control))
            return null;
          const [a, b] = [control.getBoundingClientRect(), bar.getBoundingClientRect()];
          return a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5 ? `${a.top}–${a.bottom} under ${b.top}–${b.bottom}` : null;
        });
        if (covered)
          problems.push(`${focus} is under its title bar: ${covered}`);
        if (!shown.hint)
          return;
        seen.add(shown.hint.id);
        await page.keyboard.press("Escape");
        problems.push(...hintProblems(shown, await windowUnderHint(page)));
      };
      // Every tab stop of each window in turn; the second symbol, which Tab
      // skips, is clicked.
      const walk = async (first, last) => {
        await page.focus(`#${first}`);
        await page.keyboard.press("Tab");
        await press(page, "Shift", "Tab");
        for (let count = 0; count < 30; ++count) {
          await check();
          if (await focused(page) === `#${last}`)
            break;
          await page.keyboard.press("Tab");
        }
      };
      await walk("Form2-Button31", "Form2-Button52");
      // Tapped where puppeteer drives the browser; WebDriver has no touch
      // in WebKit, which is clicked.
      await openMolarMassWindow(page, phone && page.native ? tap : click);
      // The window opens with VALIDER under the mouse, whose hint would show.
      await page.mouse.move(1, 1);
      await walk("Form1-Button1", "Form1-Memo1");
      await click(page, "Form1-Edit3");
      await check();
      const hints = await page.$$eval(".frame .hint", hints => hints.map(hint => hint.id));
      assert.deepEqual(hints.filter(id => !seen.has(id)), [], "hints never shown");
      assert.deepEqual(problems, []);
      await closePage(page);
    });
  }

  // A tap on VALIDER takes the focus from the field, whose hint goes: the
  // tap must still land on VALIDER.
  test("on phones, a tap on VALIDER right after a field's tap validates, in both windows",
       { skip: cannot.touch }, async () => {
    for (const width of [360, 390, 412]) {
      const page = await session.open({ emulate: { width, height: 740, isMobile: true, hasTouch: true } });
      await enterAll(page, workedExample.inputs);
      const help = (await logLines(page, "Form2-aide")).length;
      await tap(page, "Form2-Edit23");
      await tap(page, "Form2-Button25");
      await waitForLogLines(page, "Form2-aide", help + 21);
      await openMolarMassWindow(page, tap);
      let lines = (await logLines(page, "Form1-Memo1")).length;
      for (const field of ["Form1-Edit1", "Form1-Edit8", "Form1-Edit12"]) {
        await tap(page, field);
        await tap(page, "Form1-Button2");
        lines = (await waitForLogLines(page, "Form1-Memo1", lines + 10)).length;
      }
      await closePage(page);
    }
  });
});

describe("the pressed look and the focus ring", () => {
  // How the button `id` looks: its background and whether it has a ring.
  const look = (page, id) => page.$eval(`#${id}`, button => {
    const style = getComputedStyle(button);
    return { background: style.backgroundColor, ring: style.outlineStyle !== "none" && parseFloat(style.outlineWidth) > 0 };
  });

  // Chromium's emulated touches do not make a button :active; the tap's
  // lasting hover is what a touch screen shows.
  test("a tapped button looks as it did once the finger lifts", { skip: cannot.touch }, async () => {
    const page = await session.open({ emulate: { width: 390, height: 844, isMobile: true, hasTouch: true } });
    for (const id of ["Form2-Button31", "Form2-Button25"]) {
      const rest = await look(page, id);
      const { x, y } = await centreOf(page, id);
      await page.native.touchscreen.tap(x, y);
      // Chromium shows a tap's press for a moment after it.
      await waitUntil(page, `#${id} to look as it did before the tap, ${JSON.stringify(rest)}`, (id, background) => {
        const style = getComputedStyle(document.getElementById(id));
        return style.backgroundColor === background && style.outlineStyle === "none";
      }, { args: [id, rest.background], observe: id => getComputedStyle(document.getElementById(id)).backgroundColor });
    }
    await closePage(page);
  });

  test("a button clicked with the mouse has no focus ring, and one the keyboard focuses has", async () => {
    const page = await session.open();
    await page.bringToFront();
    await page.mouse.move(1, 1);
    const rest = await look(page, "Form2-Button31");
    await click(page, "Form2-Button31");
    await page.mouse.move(1, 1);
    assert.equal(await focused(page), "#Form2-Button31");
    assert.deepEqual(await look(page, "Form2-Button31"), rest, "clicked: as it was");
    await page.keyboard.press("Tab");
    assert.equal(await focused(page), "#Form2-Button22");
    assert.equal((await look(page, "Form2-Button22")).ring, true, "the button Tab focuses has a ring");
    await press(page, "Shift", "Tab");
    assert.equal((await look(page, "Form2-Button31")).ring, true, "and the one Shift+Tab focuses");
    await closePage(page);
  });
});

describe("with the keyboard alone", () => {
  test("Tab follows the main window's reading order, and the worked example and a wrong entry are done with keys", async () => {
    const page = await session.open();
    await page.bringToFront();
    const help = await logLines(page, "Form2-aide");
    const tab = async (shift = false) => {
      if (shift)
        await press(page, "Shift", "Tab");
      else
        await page.keyboard.press("Tab");
      return focused(page);
    };
    const type = async text => {
      await press(page, "Control", "a");
      await page.keyboard.type(text);
    };

    // From the page's start, Tab goes down the window: the two top buttons,
    // V, c and M, the validate and molar-mass buttons, the results, the log
    // and the calculator button.
    const order = ["Button31", "Button22", "Edit21", "Edit22", "Edit23", "Button25", "Button21", "Edit24", "Edit25",
                   "aide", "Button52"];
    assert.equal(await focused(page), "body");
    const found = [];
    for (const _ of order)
      found.push(await tab());
    assert.deepEqual(found, order.map(name => `#Form2-${name}`));

    // Back up to the volume field, then V, c and M typed on the way down to
    // the validate button.
    for (const expected of ["aide", "Edit25", "Edit24", "Button21", "Button25", "Edit23", "Edit22", "Edit21"])
      assert.equal(await tab(true), `#Form2-${expected}`);
    await type(workedExample.inputs["Form2-Edit21"]);
    assert.equal(await tab(), "#Form2-Edit22");
    await type(workedExample.inputs["Form2-Edit22"]);
    assert.equal(await tab(), "#Form2-Edit23");
    await type(workedExample.inputs["Form2-Edit23"]);
    assert.equal(await tab(), "#Form2-Button25");
    await page.keyboard.press(" ");
    assert.deepEqual(await waitForLogLines(page, "Form2-aide", help.length + 21), [...help, ...workedExample.log]);
    assert.equal(await valueOf(page, "Form2-Edit24"), workedExample.scientific);
    assert.equal(await valueOf(page, "Form2-Edit25"), workedExample.decimal);

    // An empty concentration: each box takes the focus on its OK button and
    // Enter closes it; the focus then comes back to the validate button.
    for (const expected of ["Edit23", "Edit22"])
      assert.equal(await tab(true), `#Form2-${expected}`);
    await press(page, "Control", "a");
    await page.keyboard.press("Backspace");
    for (const expected of ["Edit23", "Button25"])
      assert.equal(await tab(), `#Form2-${expected}`);
    await page.keyboard.press("Enter");
    for (const text of ["il faut entrer des nombres réels", "'' is not a valid floating point value."]) {
      assert.equal((await box(page)).text, text);
      assert.equal(await focused(page), "button.box-ok");
      await closeBox(page, "Enter");
    }
    assert.equal(await focused(page), "#Form2-Button25");
    await screenshot(page, "keyboard");
    await closePage(page);
  });

  test("the molar-mass window opens on its first tab stop, and Tab follows the formula in order, skipping the second symbol", async () => {
    const page = await session.open();
    await page.bringToFront();
    await page.focus("#Form2-Button21");
    await page.keyboard.press("Enter");
    await waitUntil(page, "the molar-mass window (dialog#Form1) to be open",
                    () => document.getElementById("Form1").open);
    assert.equal(await page.$eval("#Form1-Edit3", field => field.tabIndex), -1);
    // The window opens with the focus on its first tab stop; Tab goes on
    // along the buttons, the formula's symbols and counts, VALIDER, the
    // result and the log, Edit3 left out as on the desktop.
    assert.equal(await focused(page), "#Form1-Button1");
    const order = ["Button4", "Button3", "Edit1", "Edit2", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit10",
                   "Edit11", "Edit12", "Button2", "Edit9", "Memo1"];
    const found = [];
    for (const _ of order) {
      await page.keyboard.press("Tab");
      found.push(await focused(page));
    }
    assert.deepEqual(found, order.map(name => `#Form1-${name}`));
    await closePage(page);
  });
});
