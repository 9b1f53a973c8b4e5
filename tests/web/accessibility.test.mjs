// The site for a pupil who uses a screen reader or the keyboard only: the
// names and descriptions that the browser's accessibility tree gives each
// control, read against the Designer layouts' accessibleName and
// accessibleDescription, and the worked example done with the keyboard alone.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import {
  box, click, closeBox, closePage, enter, firefox, focused, form1, form2, logLines, openMolarMassWindow, press,
  screenshot, siteSession, valueOf, waitForLogLines, waitUntil, workedExample,
} from "./browser.mjs";

// The controls that carry an accessible name in a layout, with the role a
// browser gives their HTML control.
const roles = { QLineEdit: "textbox", QPlainTextEdit: "textbox", QPushButton: "button" };
const named = (form, window) => form.widgets.filter(widget => widget.accessibleName)
  .map(widget => ({ id: `${window}-${widget.name}`, role: roles[widget.className],
                    name: widget.accessibleName, description: widget.accessibleDescription }));
const form2Controls = named(form2, "Form2");
const form1Controls = named(form1, "Form1");

const session = siteSession();

describe("the accessibility tree", () => {
  // Screen readers read names and descriptions with their blanks collapsed;
  // browsers differ in trimming them.
  const collapse = text => text?.replace(/\s+/g, " ").trim();

  // Chromium's own tree, by CDP: what a screen reader gets, node by node.
  async function accessibleNodes(page, selectors) {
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
        found[selector] = !node || node.ignored ? "out of reach" : {
          role: node.role?.value, name: collapse(node.name?.value), description: collapse(node.description?.value),
        };
        await handle.dispose();
      }
      return found;
    } finally {
      await session.detach();
    }
  }

  const selectors = controls => controls.map(control => `#${control.id}`);
  const expectedNodes = controls => Object.fromEntries(controls.map(({ id, role, name, description }) =>
    [`#${id}`, { role, name: collapse(name), description: collapse(description) }]));

  test("every field, button and log has the layout's name and description (chromium's tree)",
       { skip: firefox && "firefox has no CDP; the next test covers it" }, async () => {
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

  test("a box is an alert dialog named by its caption and described by its text (chromium's tree)",
       { skip: firefox && "firefox has no CDP; the next test covers it" }, async () => {
    const page = await session.open();
    await enter(page, "Form2-Edit22", "abc");
    await click(page, "Form2-Button25");
    await box(page);
    assert.deepEqual(await accessibleNodes(page, ["dialog.box[open]", "#Form2-Button25"]), {
      "dialog.box[open]": { role: "alertdialog", name: "Information",
                            description: "erreur de dépassement de capacité;vous n avez pas entré un nombre réel;" },
      "#Form2-Button25": "out of reach",
    });
    await closeBox(page);
    await closeBox(page);
    await closePage(page);
  });

  // Firefox's BiDi gives no accessibility tree; its accessibility locator
  // (puppeteer's ::-p-aria) finds nodes by the role and name that Firefox's
  // accessibility engine computes. Descriptions are checked in the DOM:
  // aria-describedby leads to a hidden element holding the description.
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
            return target && { text: target.textContent, hidden: !target.checkVisibility() };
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
        if (firefox) {
          const quoted = name.replaceAll("\\", "\\\\").replaceAll('"', '\\"');
          const matches = await page.$$eval(`::-p-aria([name="${quoted}"][role="${role}"])`,
                                            elements => elements.map(element => element.id));
          if (!matches.includes(id))
            problems.push(`firefox finds no ${role} named ${JSON.stringify(name)} at #${id} (it finds ${matches})`);
        }
      }
      return problems;
    };
    assert.deepEqual(await check(form2Controls), []);
    await openMolarMassWindow(page);
    assert.deepEqual(await check(form1Controls), []);
    await closePage(page);
  });
});

describe("with the keyboard alone", () => {
  test("Tab follows the layout's order, and the worked example and a wrong entry are done with keys", async () => {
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

    // From the page's start, Tab goes through Form2's tab stops in order.
    assert.equal(await focused(page), "body");
    const order = [];
    for (const _ of form2.tabstops)
      order.push(await tab());
    assert.deepEqual(order, form2.tabstops.map(name => `#Form2-${name}`));

    // Back from Button52 to the volume field, then up the fields and to
    // the validate button: V, c and M typed on the way.
    for (const expected of ["aide", "Edit25", "Edit24", "Button31", "Button22", "Edit21"])
      assert.equal(await tab(true), `#Form2-${expected}`);
    await type(workedExample.inputs["Form2-Edit21"]);
    assert.equal(await tab(true), "#Form2-Edit22");
    await type(workedExample.inputs["Form2-Edit22"]);
    assert.equal(await tab(true), "#Form2-Edit23");
    await type(workedExample.inputs["Form2-Edit23"]);
    assert.equal(await tab(true), "#Form2-Button21");
    assert.equal(await tab(true), "#Form2-Button25");
    await page.keyboard.press(" ");
    assert.deepEqual(await waitForLogLines(page, "Form2-aide", help.length + 21), [...help, ...workedExample.log]);
    assert.equal(await valueOf(page, "Form2-Edit24"), workedExample.scientific);
    assert.equal(await valueOf(page, "Form2-Edit25"), workedExample.decimal);

    // An empty concentration: each box takes the focus on its OK button and
    // Enter closes it; the focus then comes back to the validate button.
    for (const expected of ["Button21", "Edit23", "Edit22"])
      assert.equal(await tab(), `#Form2-${expected}`);
    await press(page, "Control", "a");
    await page.keyboard.press("Backspace");
    for (const expected of ["Edit23", "Button21", "Button25"])
      assert.equal(await tab(true), `#Form2-${expected}`);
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

  test("the molar-mass window opens on its first tab stop, and Tab follows its layout's order, skipping the second symbol", async () => {
    const page = await session.open();
    await page.bringToFront();
    await page.focus("#Form2-Button21");
    await page.keyboard.press("Enter");
    await waitUntil(page, "the molar-mass window (dialog#Form1) to be open",
                    () => document.getElementById("Form1").open);
    assert.equal(await page.$eval("#Form1-Edit3", field => field.tabIndex), -1);
    // The window opens with the focus on its first tab stop; Tab goes
    // through the others in order, Edit3 left out.
    assert.equal(await focused(page), "#Form1-Button1");
    const stops = form1.tabstops.filter(name => name !== "Edit3");
    const order = [];
    for (const _ of stops.slice(1)) {
      await page.keyboard.press("Tab");
      order.push(await focused(page));
    }
    assert.deepEqual(order, stops.slice(1).map(name => `#Form1-${name}`));
    await closePage(page);
  });
});
