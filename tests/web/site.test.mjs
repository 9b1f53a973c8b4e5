// Dosivane's web site (DOSIVANE_SITE, the folder tools/web-site.sh makes),
// served by a local web server and used in the browser that browser.mjs
// drives. Screenshots go to DOSIVANE_ARTIFACTS.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { artifacts, clickAt, closeBox, enter, launch, open, serve, settle, snapshot, textOf } from "./browser.mjs";

const site = process.env.DOSIVANE_SITE;
assert.ok(site, "DOSIVANE_SITE names the site's folder");

// The controls the tests use, [x, y, width, height] in their window's client
// area, as the Designer forms place them.
const form2 = {
  caption: "préparation d'une solution de concentration donnée",
  volume: [456, 86, 121, 32], // Edit21
  concentration: [456, 134, 121, 32], // Edit22
  molarMass: [456, 182, 121, 32], // Edit23
  massScientific: [360, 300, 113, 32], // Edit24
  massDecimal: [544, 304, 121, 32], // Edit25
  validate: [96, 230, 241, 25], // Button25
  molarMassWindow: [360, 230, 345, 25], // Button21
  log: [24, 400, 641, 113], // aide
};
const form1 = {
  validate: [440, 240, 113, 25], // Button2
  result: [432, 288, 121, 32], // Edit9
  log: [32, 344, 521, 209], // Memo1
  quit: [552, 48, 75, 25], // Button3
};

const rule = count => "_".repeat(count);
// The 21 lines of V = 1 L, c = 0.01 mol/L, M = 249.7 g/mol.
const workedExampleLog = [
  "voici le détail des calculs effectués par l ordinateur",
  rule(55),
  "vous avez entré le volume de solution  suivant",
  "V=1L",
  rule(55),
  "vous avez choisi la concentration suivante:",
  " c =0.01mol/L",
  rule(54) + " ",
  "la quantité de matière est donnée par n = c xV",
  "ici , on a : n=0.01mol/L x1L",
  " Soit n=0.01mol",
  rule(55),
  "vous avez entré la masse molaire suivante",
  "M=250g/mol", // three significant digits: the calculation goes on with 249.7
  rule(55),
  "la masse de soluté solide nécessaire est donnée par:",
  " m = M x n ",
  "ici on a : m =250g/molx0.01mol",
  "Soit : m = 2.497E+00g  en notation scientfique normalisée",
  "ou m =2.497 g en notation décimale",
  "vous pouvez utiliser la calculatrice de windows pour vérifier les calculs",
];

const lines = text => text.replace(/\r\n/g, "\n").split("\n");

let server;
before(async () => { server = await serve(site); });
after(async () => { await server.stop(); });

async function screenshot(page, name) {
  await page.screenshot({ path: path.join(artifacts, `${name}.png`) });
}

// Where the windows' client areas are on the page: the main window fills it;
// the molar-mass window, maximized over it, has the title bar Qt draws for it
// (26 pixels with its borders).
const mainWindow = { x: 0, y: 0 };
const molarMassWindow = { x: 0, y: 26 };

describe("in a browser whose language is English", () => {
  let browser, page;
  before(async () => {
    browser = await launch("en-US");
    page = await open(browser, server.url);
  });
  after(async () => { await browser.close(); });

  test("the page is named after the main window and carries the icon", async () => {
    assert.equal(await page.title(), form2.caption);
    const icon = await page.$eval("link[rel=icon]", link => link.href);
    assert.match(icon, /dosivane\.svg$/);
  });

  test("the worked example gives both masses and the 21-line log", async () => {
    await screenshot(page, "main-window");
    await enter(page, mainWindow, form2.volume, "1");
    await enter(page, mainWindow, form2.concentration, "0.01");
    await enter(page, mainWindow, form2.molarMass, "249.7");
    await clickAt(page, mainWindow, form2.validate);
    assert.equal(await textOf(page, mainWindow, form2.massScientific), "2.497E+00");
    assert.equal(await textOf(page, mainWindow, form2.massDecimal), "2.497");
    assert.deepEqual(lines(await textOf(page, mainWindow, form2.log)).slice(-21), workedExampleLog);
    await screenshot(page, "worked-example");
  });

  test("a wrong entry shows its two boxes, and the program goes on", async () => {
    await enter(page, mainWindow, form2.volume, "abc");
    const before = await snapshot(page);
    await clickAt(page, mainWindow, form2.validate);
    await screenshot(page, "wrong-entry-check-box");
    const checkBox = await closeBox(page, before); // "vous n avez pas entré un nombre réel"
    await screenshot(page, "wrong-entry-error-box");
    await closeBox(page, checkBox); // "'abc' is not a valid floating point value."
    await enter(page, mainWindow, form2.volume, "2");
    await clickAt(page, mainWindow, form2.validate);
    assert.equal(await textOf(page, mainWindow, form2.massDecimal), "4.994");
    assert.deepEqual(page.errors, []);
  });

  test("the molar-mass window opens over the main window with its formula and its log", async () => {
    await clickAt(page, mainWindow, form2.molarMassWindow);
    const window = molarMassWindow;
    await clickAt(page, window, form1.validate);
    await screenshot(page, "molar-mass-window");
    assert.equal(await textOf(page, window, form1.result), "249.7");
    const separator = rule(45);
    assert.deepEqual(lines(await textOf(page, window, form1.log)), [
      "déroulement des calculs de cette masse molaire",
      "",
      " calcul partiel de  M {Cu}X 1=63.54",
      " calcul partiel de  M {S}  X 1=32.064",
      " calcul partiel de  M {O}  X 4=63.9976",
      " calcul partiel de  M {H}  X 10=10.0797",
      " calcul partiel de  M {O}  X 5=79.997",
      separator,
      " en additionnant les résultats partiels ",
      " et en arrondissant au dixième ",
      "on trouve M =249.7 g/mol",
      separator,
    ]);
    const before = await snapshot(page);
    await clickAt(page, window, form1.quit);
    await closeBox(page, before); // the author's credit
    // Back to the main window, which takes clicks again.
    await enter(page, mainWindow, form2.volume, "1");
    await clickAt(page, mainWindow, form2.validate);
    assert.equal(await textOf(page, mainWindow, form2.massDecimal), "2.497");
  });
});

describe("in a browser whose language is French", () => {
  test("numbers are written with a decimal comma", async () => {
    const browser = await launch("fr-FR");
    try {
      const page = await open(browser, server.url);
      await enter(page, mainWindow, form2.volume, "2");
      await enter(page, mainWindow, form2.concentration, "0,5");
      await enter(page, mainWindow, form2.molarMass, "10");
      await clickAt(page, mainWindow, form2.validate);
      await screenshot(page, "decimal-comma");
      assert.equal(await textOf(page, mainWindow, form2.massDecimal), "10,000");
    } finally {
      await browser.close();
    }
  });
});

test("after a first visit the site works offline", async () => {
  const offline = await serve(site);
  const browser = await launch("en-US");
  try {
    const page = await open(browser, offline.url);
    // Once the service worker is active, every file of the site is in its cache.
    await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    await offline.stop();
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => window.dosivaneFirstFrame !== undefined, { timeout: 120_000 });
    await settle(page);
    await enter(page, mainWindow, form2.molarMass, "249.7");
    await enter(page, mainWindow, form2.volume, "1");
    await enter(page, mainWindow, form2.concentration, "0.01");
    await clickAt(page, mainWindow, form2.validate);
    assert.equal(await textOf(page, mainWindow, form2.massDecimal), "2.497");
    await screenshot(page, "offline");
  } finally {
    await browser.close();
    await offline.stop();
  }
});

test("a browser without WebAssembly gets a French explanation", async () => {
  const browser = await launch("en-US");
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
    await page.goto(server.url, { waitUntil: "load" });
    const status = await page.$eval("#etat", element => element.textContent);
    assert.match(status, /ne sait pas exécuter WebAssembly/);
  } finally {
    await browser.close();
  }
});
