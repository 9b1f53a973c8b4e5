// The page in a reader's own display modes: forced colours (a high-contrast
// theme, chromium's emulation), where every field, button, group box, dialog,
// hint and focus ring keeps an edge that shows; and WCAG 1.4.12's text
// spacing (line height 1.5, letter spacing 0.12 em, word spacing 0.16 em,
// paragraph spacing 2 em), with which no text is cut, no control overlaps
// another and no focus is obscured, a window at its designed size taking one
// column when its texts no longer fit the layout.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import {
  bothWindowsValidated, box, cannot, click, clippedControls, closeBox, closePage, focused, forceColours,
  openMolarMassWindow, screenshot, siteSession, textSpacing, waitUntil,
} from "./browser.mjs";

const session = siteSession();

// The fields, buttons, logs, group boxes, dialogs and the hint shown, in the
// window in front, without an edge that shows: a border or an outline (a
// group box's drawn frame at the designed size) in a colour other than the
// background behind it.
function unseenEdges(page) {
  return page.evaluate(() => {
    const transparent = colour => colour === "transparent" || /rgba\(.*, 0\)$/.test(colour);
    const behind = element => {
      for (let box = element.parentElement; box; box = box.parentElement) {
        const colour = getComputedStyle(box).backgroundColor;
        if (!transparent(colour))
          return colour;
      }
      return "rgb(255, 255, 255)";
    };
    const hasEdge = (style, background) =>
      ["Top", "Right", "Bottom", "Left"].some(side => parseFloat(style[`border${side}Width`]) >= 1
        && !["none", "hidden"].includes(style[`border${side}Style`]) && style[`border${side}Color`] !== background
        && !transparent(style[`border${side}Color`]))
      || (style.outlineStyle !== "none" && parseFloat(style.outlineWidth) >= 1 && style.outlineColor !== background
          && !transparent(style.outlineColor));
    const modal = [...document.querySelectorAll("dialog[open]")].filter(dialog => dialog.matches(":modal")).at(-1);
    const scope = modal ?? document.getElementById("Form2");
    const elements = [...scope.querySelectorAll("input, button, .log, fieldset, .hint.shown")]
      .filter(element => element.checkVisibility());
    if (modal)
      elements.push(modal);
    return elements.filter(element => {
      const background = behind(element);
      return !hasEdge(getComputedStyle(element), background)
        && !(element.localName === "fieldset" && hasEdge(getComputedStyle(element, "::before"), background));
    }).map(element => element.id || `${element.localName}.${[...element.classList].join(".")}`);
  });
}

// Whether the focused element has a ring that shows: an outline in a colour
// other than the background behind it, or, for the close box, its own.
function focusRing(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    const style = getComputedStyle(element);
    return style.outlineStyle !== "none" && parseFloat(style.outlineWidth) >= 1 ? null
      : `${element.id || element.localName} has no focus ring (outline ${style.outlineStyle} ${style.outlineWidth})`;
  });
}

describe("in forced colours", { skip: cannot.forceColours }, () => {
  for (const width of [1280, 390]) {
    test(`at ${width} px every field, button, group box, dialog, hint and focus ring keeps an edge that shows`, async () => {
      const page = await session.open({ width, height: width > 700 ? 1024 : 844 });
      const cdp = await forceColours(page);
      assert.ok(await page.evaluate(() => matchMedia("(forced-colors: active)").matches), "forced colours are on");
      await page.bringToFront();
      const found = {};
      const check = async state => {
        const unseen = await unseenEdges(page);
        if (unseen.length)
          found[state] = unseen;
      };
      await check("the main window");
      // Every tab stop of the main window, with its ring and its hint.
      await page.focus("#Form2-Button31");
      await page.keyboard.press("Tab");
      await page.keyboard.press("Tab");
      for (let count = 0; count < 12 && await focused(page) !== "#Form2-Button52"; ++count) {
        await page.keyboard.press("Tab");
        const ring = await focusRing(page);
        if (ring)
          (found["focus rings"] ??= []).push(ring);
        await check(`the main window, ${await focused(page)} focused`);
      }
      await openMolarMassWindow(page);
      await page.mouse.move(1, 1);
      await check("the molar-mass window");
      await page.focus("#Form1-Edit1");
      await check("the molar-mass window, a symbol's hint shown");
      await page.keyboard.press("Escape");
      await page.keyboard.press("Tab");
      await page.keyboard.press("Tab");
      await page.keyboard.press("Tab");
      for (let count = 0; count < 16 && await focused(page) !== "#Form1-Memo1"; ++count) {
        await page.keyboard.press("Tab");
        const ring = await focusRing(page);
        if (ring)
          (found["focus rings"] ??= []).push(ring);
      }
      await click(page, "Form1-Button4");
      await box(page);
      await check("a box");
      await closeBox(page);
      await click(page, "Form1-Button53");
      await waitUntil(page, "the calculator to open", () => document.getElementById("calculator").open);
      await check("the calculator");
      await screenshot(page, `forced-colours-${width}`);
      assert.deepEqual(found, {});
      await cdp.detach();
      await closePage(page);
    });
  }
});

// The controls of the window `window` that overlap another by more than a
// pixel, a group box and what it holds aside, and the pairs that the
// window's layout itself sets over each other, where it is at its designed
// size.
function overlappingControls(page, window) {
  return page.evaluate(window => {
    const frame = document.getElementById(window);
    const designed = getComputedStyle(frame.querySelector(".window")).position === "relative";
    const layoutBox = element => {
      let x = 0, y = 0;
      for (let box = element; box; box = box.parentElement.closest(".control")) {
        x += parseFloat(box.style.getPropertyValue("--x"));
        y += parseFloat(box.style.getPropertyValue("--y"));
      }
      return { left: x, top: y, right: x + parseFloat(element.style.getPropertyValue("--w")),
               bottom: y + parseFloat(element.style.getPropertyValue("--h")) };
    };
    const overlap = (a, b, by) => a.left < b.right - by && b.left < a.right - by && a.top < b.bottom - by && b.top < a.bottom - by;
    const controls = [...frame.querySelectorAll(".window .control")].filter(element => element.checkVisibility());
    const shown = element => element.localName === "fieldset" ? element.querySelector("legend").getBoundingClientRect()
                                                               : element.getBoundingClientRect();
    const found = [];
    controls.forEach((control, index) => {
      for (const other of controls.slice(index + 1)) {
        if (control.contains(other) || other.contains(control))
          continue;
        if (overlap(shown(control), shown(other), 1) && !(designed && overlap(layoutBox(control), layoutBox(other), 0)))
          found.push(`#${control.id} and #${other.id}`);
      }
    });
    return found;
  }, window);
}

// The tab stops, from `first` to `last`, whose keyboard focus is obscured:
// the focused control under its window's title bar (where the hints show)
// or under a dialog in front of it.
async function obscuredFocus(page, first, last) {
  const found = [];
  await page.focus(`#${first}`);
  for (let count = 0; count < 30; ++count) {
    const obscured = await page.evaluate(() => {
      const control = document.activeElement;
      const box = control.getBoundingClientRect();
      const bar = control.closest(".frame")?.querySelector(".titlebar")?.getBoundingClientRect();
      if (bar && box.top < bar.bottom - 0.5 && bar.top < box.bottom - 0.5)
        return `#${control.id} (${box.top}–${box.bottom} px) is under its title bar (${bar.top}–${bar.bottom} px)`;
      const [x, y] = [(box.left + box.right) / 2, (Math.max(box.top, 0) + Math.min(box.bottom, innerHeight)) / 2];
      const hit = document.elementFromPoint(x, y);
      return control.contains(hit) ? null : `#${control.id} is under ${hit?.localName}#${hit?.id}`;
    });
    if (obscured)
      found.push(obscured);
    if (await focused(page) === `#${last}`)
      break;
    await page.keyboard.press("Tab");
  }
  return found;
}

describe("with WCAG 1.4.12 text spacing", () => {
  for (const width of [1280, 390, 320]) {
    test(`at ${width} px no text is cut and no control overlaps another, and the worked example is done`, async () => {
      const page = await session.open({ width, height: width > 700 ? 1024 : 844 });
      await page.addStyle(textSpacing);
      await bothWindowsValidated(page);
      await screenshot(page, `text-spacing-${width}`);
      assert.deepEqual({
        clipped: await clippedControls(page),
        overlapping: [...await overlappingControls(page, "Form2"), ...await overlappingControls(page, "Form1")],
        obscuredFocus: await obscuredFocus(page, "Form1-Button1", "Form1-Memo1"),
      }, { clipped: [], overlapping: [], obscuredFocus: [] });
      await closePage(page);
    });
  }
});
