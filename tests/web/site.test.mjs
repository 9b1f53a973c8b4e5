// Dosivane's web site (DOSIVANE_SITE, the folder tools/web/site.sh makes),
// served by a local web server and used in the browser that driver.mjs
// drives: the page generated from the two Designer layouts, the core's
// calculations, logs and boxes as a pupil meets them. Screenshots go to
// DOSIVANE_ARTIFACTS.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { describe, test } from "node:test";

import {
  box, boxCount, cannot, click, closeBox, closePage, enter, enterAll, form1, form2, logLines, molarMassLog,
  molarMassWindow, open, ready, screenshot, serve, siteSession, startBrowser, valueOf, waitForLogLines, waitUntil,
  workedExample,
} from "./browser.mjs";

const site = process.env.DOSIVANE_SITE;
assert.ok(site, "DOSIVANE_SITE names the site's folder");

const plainBox = text => ({ caption: "Dosivane", text, icon: null });
const informationBox = text => ({ caption: "Information", text, icon: "information" });
const errorBox = text => ({ caption: "Dosivane", text, icon: "error" });
const notReal = informationBox("erreur  de dépassement de capacité;vous n avez pas entré un nombre réel;");

// The links of the page's footer, each to a file of the site: its text and
// its address. The accessibility statement's is the RGAA's mention of the
// site's state, which the statement's own test below checks.
const footerLinks = [
  { text: /^licence de Dosivane\s:\sGPL/, href: /^\/licences\/COPYING\.txt$/ },
  { text: /^code source de cette version$/, href: /^\/dosivane-[\d.]+-source\.tar\.xz$/ },
  { text: /^licences de la bibliothèque d’Emscripten$/, href: /^\/licences\/emscripten\.txt$/ },
  { text: /^licence de la police Liberation Sans\s:\sSIL OFL$/, href: /^\/licences\/Liberation-OFL\.txt$/ },
  { text: /^guide d’installation dans un établissement$/, href: /^\/guide-installation\.html$/ },
  { text: /^Accessibilité\s:\s(totalement|partiellement|non) conforme$/, href: /^\/declaration-accessibilite\.html$/ },
];

// What the molar-mass window shows: its fields' texts and its log.
function molarMassFields(page) {
  return page.evaluate(names => Object.fromEntries(
    names.map(name => [name, document.getElementById(`Form1-${name}`).value])), [
    ...form1.widgets.filter(widget => widget.className === "QLineEdit").map(widget => widget.name), "Memo1",
  ]);
}

describe("in a browser whose language is English", () => {
  const session = siteSession("en-US");

  test("the page is French, named after the main window, described, carries its icons and manifest, allows zooming, and its links, and those of the site's documents, lead somewhere", async () => {
    const page = await session.open();
    assert.equal(await page.title(), form2.caption);
    assert.equal(await page.evaluate(() => document.documentElement.lang), "fr");
    assert.match(await page.$eval("meta[name=description]", meta => meta.content), /masse molaire.*solution/,
                 "a search engine's summary of the page");
    const found = await page.evaluate(async () => {
      const status = async url => (await fetch(url, { method: "HEAD", cache: "no-store" })).status;
      const sameOrigin = anchors => anchors.map(link => link.href).filter(url => new URL(url).origin === location.origin);
      const links = sameOrigin([...document.querySelectorAll("a[href]")]);
      // The links of the documents the page links to (the guide, the
      // accessibility statement), to files of the site too.
      for (const url of links.filter(url => url.endsWith(".html"))) {
        const linked = new DOMParser().parseFromString(await (await fetch(url)).text(), "text/html");
        linked.head.append(Object.assign(linked.createElement("base"), { href: url }));
        links.push(...sameOrigin([...linked.querySelectorAll("a[href]")]));
      }
      return {
        footer: [...document.querySelectorAll("footer a")].map(link => ({ text: link.textContent,
                                                                         href: new URL(link.href).pathname })),
        icons: await Promise.all([...document.querySelectorAll("link[rel~=icon]")]
          .map(async link => [new URL(link.href).pathname, await status(link.href)])),
        manifest: await (await fetch(document.querySelector("link[rel=manifest]").href)).json(),
        viewport: document.querySelector("meta[name=viewport]")?.content ?? "",
        links: await Promise.all(links.map(async url => [new URL(url).pathname, await status(url)])),
      };
    });
    assert.deepEqual(found.icons.sort(), [["/dosivane-32.png", 200], ["/dosivane.svg", 200]]);
    assert.ok(found.manifest.name, "the manifest names the application");
    assert.doesNotMatch(found.viewport, /user-scalable\s*=\s*(no|0)\b/, "pinch-zoom is allowed");
    const maximumScale = /maximum-scale\s*=\s*([\d.]+)/.exec(found.viewport);
    assert.ok(!maximumScale || Number(maximumScale[1]) > 1, `pinch-zoom is allowed by "${found.viewport}"`);
    assert.equal(found.footer.length, footerLinks.length, `the footer's links: ${JSON.stringify(found.footer)}`);
    footerLinks.forEach(({ text, href }, index) => {
      assert.match(found.footer[index].text, text);
      assert.match(found.footer[index].href, href);
    });
    assert.deepEqual(found.links.filter(([, status]) => status !== 200), [], "links that do not answer 200");
    await closePage(page);
  });

  // The site is whole in itself: a school's network, or a pupil's phone
  // offline, needs nothing else, and nothing the pupil does is sent away.
  test("the page requests nothing outside its own origin while a pupil does the worked example, the molar mass, a calculation and a box", async () => {
    const page = await session.open({ recordRequests: true });
    const help = await logLines(page, "Form2-aide");
    await enterAll(page, workedExample.inputs);
    await click(page, "Form2-Button25");
    await waitForLogLines(page, "Form2-aide", help.length + 21);
    await click(page, "Form2-Button21");
    await molarMassWindow(page, { open: true });
    await click(page, "Form1-Button2");
    await waitForLogLines(page, "Form1-Memo1", 12);
    await click(page, "Form1-Button4");
    await box(page);
    await closeBox(page);
    await click(page, "Form1-Button53");
    await waitUntil(page, "the calculator to open", () => document.getElementById("calculator").open);
    await page.keyboard.type("1/4");
    await page.keyboard.press("Enter");
    await page.keyboard.press("Escape");
    const origin = new URL(session.url).origin;
    const requests = await page.requests();
    assert.ok(requests.some(url => url.endsWith("/dosivane.wasm")), `the page's requests were seen: ${requests}`);
    assert.deepEqual(requests.filter(url => !/^(data|blob):/.test(url) && new URL(url).origin !== origin), []);
    await closePage(page);
  });

  // The accessibility statement, made from docs/declaration-accessibilite.md:
  // its rate and state are those of its audit table, each criterion of the
  // RGAA 4.1 in it once; the footer's mention says that state; each
  // criterion not met is explained; and the contact is the project's own.
  test("the accessibility statement's rate and state are its audit's, which the footer says, and it gives the maintainers' address", async () => {
    const page = await session.open({ path: "declaration-accessibilite.html", waitForReady: false });
    const statement = await page.evaluate(async () => {
      const text = element => element.textContent.replace(/\s+/g, " ").trim();
      const index = new DOMParser().parseFromString(await (await fetch("index.html")).text(), "text/html");
      return {
        audit: [...document.querySelector("table:last-of-type").tBodies[0].rows]
          .map(row => ({ criterion: text(row.cells[0]), state: text(row.cells[2]) })),
        text: text(document.querySelector("main")),
        mentions: [...index.querySelectorAll("footer a[href='declaration-accessibilite.html']")].map(text),
        mailto: [...document.querySelectorAll("a[href^='mailto:']")].map(link => link.getAttribute("href")),
      };
    });
    const perTheme = [9, 2, 3, 13, 8, 2, 5, 10, 4, 14, 13, 11, 12];
    assert.deepEqual(statement.audit.map(row => row.criterion),
                     perTheme.flatMap((count, theme) => Array.from({ length: count }, (_, i) => `${theme + 1}.${i + 1}`)));
    const count = state => statement.audit.filter(row => row.state === state).length;
    const [met, notMet, notApplicable] = ["C", "NC", "NA"].map(count);
    assert.equal(met + notMet + notApplicable, 106, "every criterion is C, NC or NA");
    const rate = Math.floor(100 * met / (met + notMet));
    const state = notMet === 0 ? "totalement conforme" : rate >= 50 ? "partiellement conforme" : "non conforme";
    for (const phrase of [`Dosivane est ${state} avec le référentiel`,
                          `${rate} % des critères du RGAA version 4.1 sont respectés : ${met} critères conformes sur ` +
                          `${met + notMet} critères applicables, ${notMet} critères non conformes ; ${notApplicable} ` +
                          "critères sont non applicables",
                          ...statement.audit.filter(row => row.state === "NC").map(row => `Critère ${row.criterion} :`)])
      assert.ok(statement.text.includes(phrase), `the statement says "${phrase}"`);
    assert.deepEqual(statement.mentions, [`Accessibilité : ${state}`]);
    const contact = /^set\(DOSIVANE_CONTACT ".*<(.+)>"\)$/m.exec(readFileSync(new URL("../../CMakeLists.txt", import.meta.url), "utf8"));
    assert.deepEqual(statement.mailto, [`mailto:${contact[1]}`]);
    await closePage(page);
  });

  test("every control of both layouts is on the page with its kind, place, size, text and font", async () => {
    const page = await session.open();
    await click(page, "Form2-Button21");
    await molarMassWindow(page, { open: true });
    await screenshot(page, "both-windows");
    const problems = [];
    for (const form of [form2, form1]) {
      const found = await page.evaluate((window, names) => names.map(name => {
        const element = document.getElementById(`${window}-${name}`);
        if (!element)
          return null;
        const style = getComputedStyle(element.localName === "fieldset" ? element.querySelector("legend") ?? element
                                                                         : element);
        const { left, top, width, height } = element.getBoundingClientRect();
        return {
          tag: element.localName, type: element.getAttribute("type"), label: element.classList.contains("label"),
          role: element.getAttribute("role"), multiline: element.getAttribute("aria-multiline"),
          left, top, width, height, fontSize: parseFloat(style.fontSize), weight: Number(style.fontWeight),
          text: "value" in element && element.localName !== "button" ? element.value
              : element.localName === "fieldset" ? element.querySelector("legend")?.textContent
              : element.textContent,
          readOnly: element.getAttribute("aria-readonly") === "true",
        };
      }), form.name, form.widgets.map(widget => widget.name));
      // The window's client area, where the controls are laid out: the
      // median of what their places say.
      const median = values => values.sort((a, b) => a - b)[values.length >> 1];
      const topLevel = form.widgets.map((widget, index) => [widget, found[index]])
        .filter(([widget, element]) => element && !widget.parent);
      const origin = {
        x: median(topLevel.map(([widget, element]) => element.left - widget.geometry.x)),
        y: median(topLevel.map(([widget, element]) => element.top - widget.geometry.y)),
      };
      // A label or button whose text needs more room than its box (an
      // engine's whole-pixel advances, other faces) widens it rather than
      // cut it.
      const widens = widget => ["QLabel", "QPushButton"].includes(widget.className);
      const expectedKinds = {
        QLineEdit: { tag: "input", type: "text" }, QPlainTextEdit: { role: "textbox", multiline: "true" },
        QPushButton: { tag: "button", type: "button" }, QLabel: { label: true },
        QGroupBox: { tag: "fieldset" },
      };
      form.widgets.forEach((widget, index) => {
        const element = found[index];
        const id = `#${form.name}-${widget.name}`;
        if (!element)
          return problems.push(`${id} is missing`);
        for (const [key, value] of Object.entries(expectedKinds[widget.className]))
          if (element[key] !== value)
            problems.push(`${id} (${widget.className}) has ${key} ${element[key]}, not ${value}`);
        const parent = widget.parent && form.widgets.find(other => other.name === widget.parent).geometry;
        const x = origin.x + widget.geometry.x + (parent?.x ?? 0);
        const y = origin.y + widget.geometry.y + (parent?.y ?? 0);
        for (const [key, actual, expected] of [["left", element.left, x], ["top", element.top, y],
                                               ["width", element.width, widget.geometry.width],
                                               ["height", element.height, widget.geometry.height]])
          if (Math.abs(actual - expected) > 1 && !(key === "width" && widens(widget) && actual > expected))
            problems.push(`${id} has ${key} ${actual}, not ${expected}`);
        if (element.fontSize !== widget.fontPixelSize)
          problems.push(`${id} has a font of ${element.fontSize} px, not ${widget.fontPixelSize} px`);
        if ((element.weight >= 600) !== Boolean(widget.bold))
          problems.push(`${id} has a font weight of ${element.weight}, ${widget.bold ? "not bold" : "bold"}`);
        let text = widget.text ?? widget.title ?? widget.plainText;
        let actual = element.text;
        if (widget.name === "aide") {
          // Line 2 names the tool the program is made with: the web page
          // may word it differently.
          text = text.split("\n").toSpliced(1, 1).join("\n");
          actual = actual.split("\n").toSpliced(1, 1).join("\n");
        }
        if (actual !== text)
          problems.push(`${id} shows ${JSON.stringify(actual)}, not ${JSON.stringify(text)}`);
        // A log is read-only on the page: the core alone writes it.
        if (widget.className === "QPlainTextEdit" && !element.readOnly)
          problems.push(`${id} is not read-only`);
      });
    }
    assert.deepEqual(problems, []);
    await closePage(page);
  });

  test("the worked example typed into the fields gives both masses and the 21-line log below the help text", async () => {
    const page = await session.open();
    await screenshot(page, "main-window");
    const help = await logLines(page, "Form2-aide");
    assert.equal(help.at(-1), "  m= 7.491 g");
    await enterAll(page, workedExample.inputs);
    await click(page, "Form2-Button25");
    assert.deepEqual(await waitForLogLines(page, "Form2-aide", help.length + 21), [...help, ...workedExample.log]);
    assert.equal(await valueOf(page, "Form2-Edit24"), workedExample.scientific);
    assert.equal(await valueOf(page, "Form2-Edit25"), workedExample.decimal);
    assert.equal(await boxCount(page), 0);
    await screenshot(page, "worked-example");
    await closePage(page);
  });

  test("a wrong entry shows its boxes one after the other, changes nothing, and the program goes on", async () => {
    const page = await session.open();
    const help = await logLines(page, "Form2-aide");
    // Each box is closed another way: OK clicked, Escape, Enter, Space.
    const closings = ["click", "Escape", "Enter", "Space"];
    let closed = 0;
    const cases = [
      { entry: "an empty concentration", fields: { "Form2-Edit22": "" },
        boxes: [plainBox("il faut entrer des nombres réels"), errorBox("'' is not a valid floating point value.")] },
      { entry: "letters for the concentration", fields: { "Form2-Edit22": "abc" },
        boxes: [notReal, errorBox("'abc' is not a valid floating point value.")] },
      { entry: "blanks for the volume", fields: { "Form2-Edit21": "  " },
        boxes: [notReal, errorBox("'  ' is not a valid floating point value.")] },
      { entry: "a molar mass beyond the doubles' range", fields: { "Form2-Edit23": "1e400" },
        boxes: [errorBox("Floating point overflow.")] },
    ];
    for (const { entry, fields, boxes } of cases) {
      await enterAll(page, { ...workedExample.inputs, ...fields });
      await click(page, "Form2-Button25");
      for (const [index, expected] of boxes.entries()) {
        assert.deepEqual(await box(page), expected, `box ${index + 1} for ${entry}`);
        if (closed === 0)
          await screenshot(page, "wrong-entry-box");
        await closeBox(page, closings[closed++ % closings.length]);
      }
      assert.equal(await valueOf(page, "Form2-Edit24"), "0", `the scientific mass after ${entry}`);
      assert.equal(await valueOf(page, "Form2-Edit25"), "0", `the decimal mass after ${entry}`);
    }
    // The log is unchanged: the correct validation's lines come right after
    // the help text.
    await enterAll(page, workedExample.inputs);
    await click(page, "Form2-Button25");
    assert.deepEqual(await waitForLogLines(page, "Form2-aide", help.length + 21), [...help, ...workedExample.log]);
    assert.equal(await valueOf(page, "Form2-Edit25"), workedExample.decimal);
    assert.equal(await boxCount(page), 0);
    await closePage(page);
  });

  test("an overflow after the mass is shown keeps the mass and 7 log lines, shows the error box, and the program goes on", async () => {
    const page = await session.open();
    const help = await logLines(page, "Form2-aide");
    await enterAll(page, { "Form2-Edit22": "1e200", "Form2-Edit21": "1e200", "Form2-Edit23": "1e-200" });
    await click(page, "Form2-Button25");
    assert.deepEqual(await box(page), errorBox("Floating point overflow."));
    const firstSeven = [...help, ...workedExample.log.slice(0, 7)]
      .map(line => line.replace("V=1L", "V=1E200L").replace(" c =0.01mol/L", " c =1E200mol/L"));
    assert.deepEqual(await logLines(page, "Form2-aide"), firstSeven);
    assert.equal(await valueOf(page, "Form2-Edit24"), "1.000E+200");
    assert.equal(await valueOf(page, "Form2-Edit25"), "1E200");
    await screenshot(page, "overflow-error-box");
    await closeBox(page);
    await enterAll(page, workedExample.inputs);
    await click(page, "Form2-Button25");
    assert.deepEqual(await waitForLogLines(page, "Form2-aide", firstSeven.length + 21),
                     [...firstSeven, ...workedExample.log]);
    assert.equal(await valueOf(page, "Form2-Edit24"), workedExample.scientific);
    await closePage(page);
  });

  test("the molar-mass window opens modally with its formula, logs a validation, and keeps it when closed", async () => {
    const page = await session.open();
    await enter(page, "Form2-Edit23", "123");
    await click(page, "Form2-Button21");
    await molarMassWindow(page, { open: true });
    assert.equal(await page.$eval("#Form1-caption", caption => caption.textContent), form1.caption);
    assert.equal(await page.$eval("#Form1-close", close => close.getAttribute("aria-label")), "fermer");
    const initial = await molarMassFields(page);
    assert.deepEqual(initial, {
      Edit1: "Cu", Edit2: "1", Edit3: "S", Edit4: "1", Edit5: "O", Edit6: "4", Edit7: "H", Edit8: "2",
      Edit9: "249.7", Edit10: "O", Edit11: "1", Edit12: "5", Memo1: molarMassLog.slice(0, 2).join("\n"),
    });
    await click(page, "Form1-Button2");
    assert.deepEqual(await waitForLogLines(page, "Form1-Memo1", 12), molarMassLog);
    const validated = await molarMassFields(page);
    assert.deepEqual(validated, { ...initial, Memo1: molarMassLog.join("\n") });
    await screenshot(page, "molar-mass-window");

    // "Quitter": the author's credit over the window, then the window closes.
    await click(page, "Form1-Button3");
    const credit = await box(page);
    assert.deepEqual({ ...credit, text: credit.text.slice(0, 8) }, plainBox("auteur: "));
    assert.ok(await page.$eval("#Form1", dialog => dialog.open), "the window stays open under the credit");
    await closeBox(page, "Enter");
    await molarMassWindow(page, { open: false });

    // Reopened, it shows what it showed; its close box closes it without
    // the credit.
    await click(page, "Form2-Button21");
    await molarMassWindow(page, { open: true });
    assert.deepEqual(await molarMassFields(page), validated);
    await click(page, "Form1-close");
    await molarMassWindow(page, { open: false });
    assert.equal(await boxCount(page), 0);
    assert.equal(await valueOf(page, "Form2-Edit23"), "123");
    await closePage(page);
  });

  test("quitting shows the author's credit, then an end page whose button starts the program again", async () => {
    const page = await session.open();
    await enter(page, "Form2-Edit21", "7");
    await click(page, "Form2-Button22");
    const credit = await box(page);
    assert.deepEqual({ ...credit, text: credit.text.slice(0, 8) }, plainBox("auteur: "));
    await closeBox(page);
    await waitUntil(page, "the end page (#end) instead of the windows", () => {
      const shown = id => document.getElementById(id)?.checkVisibility() ?? false;
      return shown("end") && !shown("Form2") && !shown("Form1");
    }, { observe: () => document.body.innerText.slice(0, 300) });
    assert.match(await page.$eval("#end", section => section.textContent), /Dosivane/);
    await screenshot(page, "end");
    await page.clickAndWaitForLoad("#end-restart");
    await ready(page);
    assert.equal(await valueOf(page, "Form2-Edit21"), "0");
    await closePage(page);
  });
});

describe("in a browser whose language is French", () => {
  const session = siteSession("fr-FR");

  const comma = text => text.replaceAll(".", ",");

  test("numbers are read and written with a decimal comma, and a point is refused", async () => {
    const page = await session.open();
    assert.equal(await page.evaluate(() => navigator.language), "fr-FR");
    const help = await logLines(page, "Form2-aide");
    await enterAll(page, Object.fromEntries(Object.entries(workedExample.inputs).map(([id, text]) => [id, comma(text)])));
    await click(page, "Form2-Button25");
    assert.deepEqual(await waitForLogLines(page, "Form2-aide", help.length + 21),
                     [...help, ...workedExample.log.map(comma)]);
    assert.equal(await valueOf(page, "Form2-Edit24"), "2,497E+00");
    assert.equal(await valueOf(page, "Form2-Edit25"), "2,497");
    await screenshot(page, "decimal-comma");

    await enter(page, "Form2-Edit22", "0.01");
    await click(page, "Form2-Button25");
    assert.deepEqual(await box(page), notReal);
    await closeBox(page);
    assert.deepEqual(await box(page), errorBox("'0.01' is not a valid floating point value."));
    await closeBox(page);

    await click(page, "Form2-Button21");
    await molarMassWindow(page, { open: true });
    await click(page, "Form1-Button2");
    assert.deepEqual(await waitForLogLines(page, "Form1-Memo1", 12), molarMassLog.map(comma));
    assert.equal(await valueOf(page, "Form1-Edit9"), "249,7");
    await closePage(page);
  });
});

test("after a first visit the site works offline", async () => {
  let offline, browser;
  try {
    offline = await serve(site);
    browser = await startBrowser("en-US");
    const page = await open(browser, offline.url);
    // Once the service worker is active, every file of the site is in its cache.
    await waitUntil(page, "the service worker to be active", async () =>
      (await navigator.serviceWorker.getRegistration())?.active?.state === "activated");
    await offline.stop();
    await page.reload();
    await ready(page);
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null),
              "the service worker serves the page");
    const help = await logLines(page, "Form2-aide");
    await enterAll(page, workedExample.inputs);
    await click(page, "Form2-Button25");
    assert.deepEqual(await waitForLogLines(page, "Form2-aide", help.length + 21), [...help, ...workedExample.log]);
    assert.equal(await valueOf(page, "Form2-Edit25"), workedExample.decimal);
    await screenshot(page, "offline");
    await closePage(page);
  } finally {
    await browser?.close();
    await offline?.stop();
  }
});

// What a browser lacks, taken away before the page runs, and the French
// page that explains it instead of windows that would do nothing: Safari
// before 15.4 has no <dialog>, iOS's Lockdown Mode no WebAssembly.
const oldBrowsers = [
  { lacks: "WebAssembly", remove: () => { delete globalThis.WebAssembly; }, section: "no-webassembly",
    mentions: /WebAssembly/ },
  { lacks: "HTMLDialogElement", remove: () => { delete globalThis.HTMLDialogElement; }, section: "no-dialog",
    mentions: /Safari 15\.4/ },
];
for (const { lacks, remove, section, mentions } of oldBrowsers) {
  test(`a browser without ${lacks} gets a French explanation instead of the windows`, { skip: cannot.runBeforeLoad },
       async () => {
    let server, browser;
    try {
      server = await serve(site);
      browser = await startBrowser("en-US");
      const page = await open(browser, server.url, { waitForReady: false, beforeLoad: remove });
      await waitUntil(page, `the page to say it lacks ${lacks} (<html data-state="${section}">)`,
                      section => document.documentElement.dataset.state === section,
                      { args: [section], observe: () => document.documentElement.dataset.state ?? "(no data-state)" });
      const shown = await page.evaluate(section => ({
        explanation: document.getElementById(section).checkVisibility() && document.getElementById(section).textContent,
        windows: document.getElementById("Form2").checkVisibility(),
      }), section);
      assert.ok(shown.explanation, `#${section} is visible`);
      assert.equal(shown.windows, false, "the windows are hidden");
      assert.match(shown.explanation, mentions);
      assert.match(shown.explanation, /\bnavigateur\b/, "the explanation is French");
      await screenshot(page, `without-${lacks}`);
      await closePage(page);
    } finally {
      await browser?.close();
      await server?.stop();
    }
  });
}
