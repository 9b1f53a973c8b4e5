// The page's own calculator, which both calculator buttons open since a page
// cannot start the device's: typed with the keypad, the keyboard or a
// finger, evaluated by the core (its exact texts, in the page's decimal
// mark), its errors shown as French messages inside it and never as boxes,
// its last results kept and taken back.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import {
  boxCount, cannot, centreOf, click, closePage, focused, openMolarMassWindow, screenshot, siteSession, tap, valueOf,
  waitForLogLines, waitUntil,
} from "./browser.mjs";

const isOpen = () => document.getElementById("calculator").open;

async function openCalculator(page, button, activate = click) {
  await activate(page, button);
  await waitUntil(page, "the calculator (dialog#calculator) to open", isOpen);
}

// What the calculator shows: its expression, its message and its results.
function shown(page) {
  return page.evaluate(() => ({
    expression: document.getElementById("calculator-expression").value,
    message: document.getElementById("calculator-message").textContent,
    results: [...document.querySelectorAll("#calculator-results button")].map(result => result.textContent),
  }));
}

// Presses the keypad's keys, written as they read ("1", "÷", "=", "⌫", "C"),
// with the mouse or, with `touch`, a finger.
async function pressKeys(page, keys, { touch = false } = {}) {
  for (const key of keys) {
    // The key marked with an id of its own, to be clicked by it.
    const found = await page.evaluate(key => {
      document.getElementById("calculator-key")?.removeAttribute("id");
      const button = [...document.querySelectorAll("#calculator .keypad > button")]
        .find(button => button.textContent === key);
      if (button)
        button.id = "calculator-key";
      return button !== undefined;
    }, key);
    assert.ok(found, `the keypad has a key "${key}"`);
    if (touch) {
      const { x, y } = await centreOf(page, "calculator-key");
      await page.native.touchscreen.tap(x, y);
    } else {
      await click(page, "calculator-key");
    }
  }
}

describe("in a browser whose language is English", () => {
  const session = siteSession("en-US");

  test("both calculator buttons open the calculator, its field focused, and Escape or its close button closes it", async () => {
    const page = await session.open();
    await page.bringToFront();
    await openCalculator(page, "Form2-Button52");
    assert.equal(await focused(page), "#calculator-expression");
    assert.equal(await page.$eval("#calculator-expression", field => field.inputMode), "none",
                 "the field raises no on-screen keyboard over the keypad");
    await page.keyboard.press("Escape");
    await waitUntil(page, "Escape to close the calculator", () => !document.getElementById("calculator").open);
    assert.equal(await focused(page), "#Form2-Button52", "the focus goes back to the button");

    await openMolarMassWindow(page);
    await openCalculator(page, "Form1-Button53");
    assert.ok(await page.$eval("#calculator", dialog => dialog.matches(":modal")), "it opens over the molar-mass window");
    await click(page, "calculator-close");
    await waitUntil(page, "its close button to close it", () => !document.getElementById("calculator").open);
    assert.ok(await page.$eval("#Form1", dialog => dialog.open), "the molar-mass window stays open");
    // The molar-mass window goes on as before.
    await click(page, "Form1-Button2");
    assert.equal((await waitForLogLines(page, "Form1-Memo1", 12)).length, 12);
    await closePage(page);
  });

  test("the keypad and the keyboard write expressions that the core evaluates, and the last five results are kept", async () => {
    const page = await session.open();
    await page.bringToFront();
    await openCalculator(page, "Form2-Button52");
    await pressKeys(page, ["1", "÷", "3", "="]);
    assert.deepEqual(await shown(page), { expression: "0.333333333333333", message: "1÷3 = 0.333333333333333",
                                          results: ["1÷3 = 0.333333333333333"] });
    // A key pressed with the mouse leaves the focus in the field, where the
    // keyboard goes on.
    assert.equal(await focused(page), "#calculator-expression");
    await pressKeys(page, ["C"]);
    await page.keyboard.type("(2+3)*4");
    await page.keyboard.press("Enter");
    assert.equal((await shown(page)).expression, "20");
    await pressKeys(page, ["C", "0", ".", "0", "1", "×", "1", "×", "2", "4", "9", "4", "⌫", ".", "7", "="]);
    assert.equal((await shown(page)).expression, "2.497");
    await pressKeys(page, ["C", "1", "E", "3", "−", "(", "2", "+", "1", ")", "="]);
    assert.equal((await shown(page)).expression, "997");
    for (const keys of [["2", "×", "3", "="], ["7", "−", "7", "="]])
      await pressKeys(page, ["C", ...keys]);
    assert.deepEqual((await shown(page)).results,
                     ["7−7 = 0", "2×3 = 6", "1E3−(2+1) = 997", "0.01×1×249.7 = 2.497", "(2+3)*4 = 20"]);
    // A result taken back goes in at the caret.
    await pressKeys(page, ["C", "1", "+"]);
    await page.click("#calculator-results li:nth-child(4) button");
    await pressKeys(page, ["="]);
    assert.equal((await shown(page)).expression, "3.497");
    await screenshot(page, "calculator");
    assert.equal(await boxCount(page), 0);
    await closePage(page);
  });

  test("a malformed expression, a division by zero and an overflow give a French message in the calculator, an alert, never a box", async () => {
    const page = await session.open();
    await page.bringToFront();
    await openCalculator(page, "Form2-Button52");
    const cases = [
      { typed: "1/0", message: "Division par zéro" },
      { typed: "0/0", message: "Division par zéro" },
      { typed: "1E200*1E200", message: "Résultat trop grand" },
      { typed: "2*", message: "Expression incomplète" },
      { typed: "(1+2", message: "Parenthèse fermante manquante" },
      { typed: "", message: "Expression vide" },
    ];
    const found = [];
    for (const { typed } of cases) {
      await pressKeys(page, ["C"]);
      await page.keyboard.type(typed);
      await page.keyboard.press("Enter");
      const { expression, message, results } = await shown(page);
      found.push({ typed, message, kept: expression === typed, results: results.length,
                   alert: await page.$eval("#calculator-message", message => message.classList.contains("error")
                                           && message.querySelector("[role=alert]").textContent) });
    }
    assert.deepEqual(found, cases.map(({ typed, message }) => ({ typed, message, kept: true, results: 0, alert: message })));
    assert.equal(await boxCount(page), 0, "no box");
    assert.ok(await page.evaluate(isOpen), "the calculator stays open");
    await screenshot(page, "calculator-error");
    // It goes on.
    await pressKeys(page, ["C", "6", "÷", "4", "="]);
    assert.deepEqual(await shown(page), { expression: "1.5", message: "6÷4 = 1.5", results: ["6÷4 = 1.5"] });
    assert.equal(await page.$eval("#calculator-message [role=status]", status => status.textContent), "6÷4 = 1.5",
                 "a value is a status");
    await closePage(page);
  });

  test("on a phone the keypad is tapped, the focus and the caret staying in the field", { skip: cannot.touch }, async () => {
    const page = await session.open({ emulate: { width: 360, height: 800, isMobile: true, hasTouch: true } });
    await openCalculator(page, "Form2-Button52", tap);
    await pressKeys(page, ["7", "×", "6", "="], { touch: true });
    assert.equal((await shown(page)).expression, "42");
    assert.equal(await focused(page), "#calculator-expression");
    await screenshot(page, "calculator-phone");
    await closePage(page);
  });
});

describe("in a browser whose language is French", () => {
  const session = siteSession("fr-FR");

  test("the decimal key writes a comma and the results have one", async () => {
    const page = await session.open();
    await page.bringToFront();
    await openCalculator(page, "Form2-Button52");
    const keys = await page.$$eval("#calculator .keypad button", buttons => buttons.map(button => button.textContent));
    assert.ok(keys.includes(",") && !keys.includes("."), `the keypad's keys: ${keys.join(" ")}`);
    await pressKeys(page, ["0", ",", "0", "1", "×", "1", "×", "2", "4", "9", ",", "7", "="]);
    assert.equal((await shown(page)).expression, "2,497");
    // The numeric keypad's decimal key writes the page's mark too.
    await pressKeys(page, ["C", "1"]);
    await page.keyboard.press("NumpadDecimal");
    await page.keyboard.type("5+1");
    assert.equal(await valueOf(page, "calculator-expression"), "1,5+1");
    await page.keyboard.press("Enter");
    assert.equal((await shown(page)).expression, "2,5");
    await closePage(page);
  });
});
