// The driver's pages over puppeteer-core: Debian's chromium, headless, over
// the DevTools protocol, or Debian's firefox-esr over WebDriver BiDi on the X
// display of DISPLAY. See driver.mjs for what a page offers.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

import { artifacts, scaled } from "./processes.mjs";

// The browser `name` ("chromium" or "firefox"), its language
// (navigator.language) set to `language`: open(url, options) gives a page.
export async function startPuppeteer(name, language, designViewport) {
  const firefox = name === "firefox";
  const profile = mkdtempSync(path.join(tmpdir(), `dosivane-${name}-`));
  const common = {
    executablePath: firefox ? process.env.DOSIVANE_FIREFOX || "/usr/bin/firefox-esr"
                            : process.env.DOSIVANE_CHROMIUM || "/usr/bin/chromium",
    timeout: scaled(60_000),
    protocolTimeout: scaled(60_000),
    userDataDir: profile,
    defaultViewport: null, // each page sets its own
    env: { ...process.env, LANGUAGE: language, LANG: "C.UTF-8" },
  };
  const browser = await puppeteer.launch(firefox ? {
    ...common,
    browser: "firefox",
    headless: false,
    args: [`--width=${designViewport.width}`, `--height=${designViewport.height}`],
    extraPrefsFirefox: { "intl.accept_languages": language },
  } : {
    ...common,
    headless: true,
    args: [
      "--no-sandbox", // CI runs as root
      `--lang=${language}`, `--accept-lang=${language}`, // the second for headless mode
      `--window-size=${designViewport.width},${designViewport.height}`,
      "--disable-background-networking", "--disable-component-update", "--disable-default-apps",
      "--disable-extensions", "--disable-sync", "--no-first-run", "--no-default-browser-check",
      "--mute-audio",
    ],
  });
  browser.process().once("exit", () => rmSync(profile, { recursive: true, force: true, maxRetries: 5 }));
  return {
    open: (url, options) => PuppeteerPage.open(browser, url, { ...designViewport, ...options }),
    close: () => browser.close(),
  };
}

class PuppeteerPage {
  static async open(browser, url, { width, height, emulate = {}, beforeLoad, recordRequests = false }) {
    const native = await browser.newPage();
    const page = new PuppeteerPage(native);
    native.on("pageerror", error => page.errors.push(`uncaught: ${error.message}`));
    native.on("response", response => {
      if (response.status() >= 400)
        page.errors.push(`HTTP ${response.status()} for ${response.url()}`);
    });
    if (recordRequests)
      native.on("request", request => page.requested.push(request.url()));
    const { userAgent, ...screen } = emulate;
    await native.setViewport({ width, height, ...screen });
    if (userAgent)
      await native.setUserAgent({ userAgent });
    if (beforeLoad)
      await native.evaluateOnNewDocument(beforeLoad);
    await native.goto(url, { waitUntil: "load" });
    return page;
  }

  constructor(native) {
    this.native = native;
    this.errors = [];
    this.requested = [];
    this.keyboard = native.keyboard;
    this.mouse = { move: (x, y) => native.mouse.move(x, y) };
  }

  evaluate(fn, ...args) { return this.native.evaluate(fn, ...args); }
  $eval(selector, fn, ...args) { return this.native.$eval(selector, fn, ...args); }
  $$eval(selector, fn, ...args) { return this.native.$$eval(selector, fn, ...args); }
  async waitFor(predicate, { args = [], timeout }) {
    try {
      await this.native.waitForFunction(predicate, { timeout, polling: 50 }, ...args);
      return true;
    } catch (error) {
      if (error?.name !== "TimeoutError")
        throw error;
      return false;
    }
  }
  click(selector) { return this.native.click(selector); }
  focus(selector) { return this.native.focus(selector); }
  hover(selector) { return this.native.hover(selector); }
  setViewport({ width, height, deviceScaleFactor = 1 }) {
    return this.native.setViewport({ width, height, deviceScaleFactor });
  }
  addStyle(css) { return this.native.addStyleTag({ content: css }); }
  addScript(source) { return this.native.addScriptTag({ content: source }); }
  bringToFront() { return this.native.bringToFront(); }
  title() { return this.native.title(); }
  reload() { return this.native.reload({ waitUntil: "load" }); }
  async clickAndWaitForLoad(selector) {
    await Promise.all([this.native.waitForNavigation({ waitUntil: "load" }), this.native.click(selector)]);
  }
  async requests() { return [...this.requested]; }
  screenshot(name) { return this.native.screenshot({ path: path.join(artifacts, `${name}.png`) }); }
  async close() {
    const errors = [...this.errors];
    await this.native.close();
    return errors;
  }
}
