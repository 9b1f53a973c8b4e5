// The site in WebKit as a pupil meets it: the worked example, wrong entries
// and their boxes, the molar-mass window, and the decimal comma of a browser
// whose language is French.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { molarMassLog, workedExample } from "../browser.mjs";
import {
  box, boxCount, click, closeBox, enter, enterAll, logLines, molarMassWindow, run, screenshot, valueOf,
  waitForLogLines, webkitSession,
} from "./webkit.mjs";

const plainBox = text => ({ caption: "Dosivane", text, icon: null });
const informationBox = text => ({ caption: "Information", text, icon: "information" });
const errorBox = text => ({ caption: "Dosivane", text, icon: "error" });
const notReal = informationBox("erreur  de dépassement de capacité;vous n avez pas entré un nombre réel;");

describe("in WebKit whose language is English", () => {
  const session = webkitSession("en_US.UTF-8");

  test("the worked example gives both masses and the 21-line log below the help text", async () => {
    const { driver } = session;
    await session.open();
    assert.equal(await run(driver, () => navigator.language), "en-US");
    const help = await logLines(driver, "Form2-aide");
    await enterAll(driver, workedExample.inputs);
    await click(driver, "Form2-Button25");
    assert.deepEqual(await waitForLogLines(driver, "Form2-aide", help.length + 21), [...help, ...workedExample.log]);
    assert.equal(await valueOf(driver, "Form2-Edit24"), workedExample.scientific);
    assert.equal(await valueOf(driver, "Form2-Edit25"), workedExample.decimal);
    assert.equal(await boxCount(driver), 0);
    await screenshot(driver, "worked-example");
  });

  test("a wrong entry shows its boxes one after the other, changes nothing, and the program goes on", async () => {
    const { driver } = session;
    await session.open();
    const help = await logLines(driver, "Form2-aide");
    const cases = [
      { entry: "an empty concentration", fields: { "Form2-Edit22": "" },
        boxes: [plainBox("il faut entrer des nombres réels"), errorBox("'' is not a valid floating point value.")] },
      { entry: "letters for the concentration", fields: { "Form2-Edit22": "abc" },
        boxes: [notReal, errorBox("'abc' is not a valid floating point value.")] },
      { entry: "a molar mass beyond the doubles' range", fields: { "Form2-Edit23": "1e400" },
        boxes: [errorBox("Floating point overflow.")] },
    ];
    let closed = 0;
    for (const { entry, fields, boxes } of cases) {
      await enterAll(driver, { ...workedExample.inputs, ...fields });
      await click(driver, "Form2-Button25");
      for (const [index, expected] of boxes.entries()) {
        assert.deepEqual(await box(driver), expected, `box ${index + 1} for ${entry}`);
        if (closed === 0)
          await screenshot(driver, "wrong-entry-box");
        await closeBox(driver, closed++ % 2 ? "Enter" : "click");
      }
      assert.equal(await valueOf(driver, "Form2-Edit24"), "0", `the scientific mass after ${entry}`);
      assert.equal(await valueOf(driver, "Form2-Edit25"), "0", `the decimal mass after ${entry}`);
    }
    await enterAll(driver, workedExample.inputs);
    await click(driver, "Form2-Button25");
    assert.deepEqual(await waitForLogLines(driver, "Form2-aide", help.length + 21), [...help, ...workedExample.log]);
    assert.equal(await boxCount(driver), 0);
  });

  test("the molar-mass window opens modally, logs a validation, leaves with the credit and keeps what it showed", async () => {
    const { driver } = session;
    await session.open();
    await click(driver, "Form2-Button21");
    await molarMassWindow(driver, { open: true });
    assert.equal(await valueOf(driver, "Form1-Memo1"), molarMassLog.slice(0, 2).join("\n"));
    await click(driver, "Form1-Button2");
    assert.deepEqual(await waitForLogLines(driver, "Form1-Memo1", 12), molarMassLog);
    assert.equal(await valueOf(driver, "Form1-Edit9"), "249.7");
    await screenshot(driver, "molar-mass-window");

    await click(driver, "Form1-Button3");
    const credit = await box(driver);
    assert.deepEqual({ ...credit, text: credit.text.slice(0, 8) }, plainBox("auteur: "));
    await closeBox(driver, "Enter");
    await molarMassWindow(driver, { open: false });

    await click(driver, "Form2-Button21");
    await molarMassWindow(driver, { open: true });
    assert.deepEqual(await logLines(driver, "Form1-Memo1"), molarMassLog);
    await click(driver, "Form1-close");
    await molarMassWindow(driver, { open: false });
    assert.equal(await boxCount(driver), 0);
  });
});

describe("in WebKit whose language is French (LANG=fr_FR.UTF-8)", () => {
  const session = webkitSession("fr_FR.UTF-8");
  const comma = text => text.replaceAll(".", ",");

  test("numbers are read and written with a decimal comma, and a point is refused", async () => {
    const { driver } = session;
    await session.open();
    assert.equal(await run(driver, () => navigator.language), "fr-FR");
    const help = await logLines(driver, "Form2-aide");
    await enterAll(driver, Object.fromEntries(Object.entries(workedExample.inputs).map(([id, text]) => [id, comma(text)])));
    await click(driver, "Form2-Button25");
    assert.deepEqual(await waitForLogLines(driver, "Form2-aide", help.length + 21),
                     [...help, ...workedExample.log.map(comma)]);
    assert.equal(await valueOf(driver, "Form2-Edit24"), "2,497E+00");
    assert.equal(await valueOf(driver, "Form2-Edit25"), "2,497");
    await screenshot(driver, "decimal-comma");

    await enter(driver, "Form2-Edit22", "0.01");
    await click(driver, "Form2-Button25");
    assert.deepEqual(await box(driver), notReal);
    await closeBox(driver);
    assert.deepEqual(await box(driver), errorBox("'0.01' is not a valid floating point value."));
    await closeBox(driver);

    await click(driver, "Form2-Button21");
    await molarMassWindow(driver, { open: true });
    await click(driver, "Form1-Button2");
    assert.deepEqual(await waitForLogLines(driver, "Form1-Memo1", 12), molarMassLog.map(comma));
    assert.equal(await valueOf(driver, "Form1-Edit9"), "249,7");
  });
});
