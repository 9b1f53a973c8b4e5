// The driver's pages in WebKit, the engine of every iPhone and iPad browser:
// WebKitGTK's MiniBrowser, driven over WebDriver by Debian's WebKitWebDriver
// (selenium-webdriver as the client) on the X display of DISPLAY. See
// driver.mjs for what a page offers.
//
// WebKitGTK takes its language (navigator.language) from the locale of its
// environment, so each browser has a WebKitWebDriver of its own, started on
// a free local port and stopped by its process.
import { spawn } from "node:child_process";
import { closeSync, existsSync, readdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { Builder, By, Key, Origin } from "selenium-webdriver";
import { findFreePort } from "selenium-webdriver/net/portprober.js";

import { artifacts, openLog, scaled, stopProcess } from "./processes.mjs";

// MiniBrowser as Debian installs it, in the folder of the machine's
// multiarch triplet. It needs nothing of the environment beyond the display:
// it runs as root, without a session bus, and draws in software without a
// GPU, and its web process has no sandbox unless asked for one.
const minibrowser = process.env.DOSIVANE_MINIBROWSER || readdirSync("/usr/lib")
  .map(triplet => `/usr/lib/${triplet}/webkit2gtk-4.1/MiniBrowser`).find(file => existsSync(file));
const webdriver = process.env.DOSIVANE_WEBKITWEBDRIVER || "/usr/bin/WebKitWebDriver";

// WebKitWebDriver on a free port of 127.0.0.1, its browsers in `locale`:
// ready once it answers /status, within 60 s (scaled); one that does not is
// stopped, and the error names what was awaited and shows the driver's log.
async function startDriverService(locale) {
  const port = await findFreePort("127.0.0.1");
  if (typeof port !== "number")
    throw new Error(`no free port for WebKitWebDriver: ${port}`);
  // The locale variables that outrank LANG would hide it from WebKitGTK.
  const { LANGUAGE, LC_ALL, LC_MESSAGES, ...environment } = process.env;
  const log = openLog("webkitwebdriver");
  const service = spawn(webdriver, [`--port=${port}`, "--host=127.0.0.1"],
                        { env: { ...environment, LANG: locale }, stdio: ["ignore", log.fd, log.fd] });
  closeSync(log.fd);
  let failedToStart = null;
  service.once("error", failure => { failedToStart = failure; });
  const url = `http://127.0.0.1:${port}`;
  const timeout = scaled(60_000);
  const deadline = Date.now() + timeout;
  try {
    for (;;) {
      if (failedToStart)
        throw new Error(`WebKitWebDriver (${webdriver}) could not be started: ${failedToStart.message}`);
      if (service.exitCode !== null || service.signalCode !== null)
        throw new Error(`WebKitWebDriver ended with ${service.signalCode ?? `code ${service.exitCode}`} before it ` +
                        `answered; ${log.tail()}`);
      try {
        if ((await fetch(`${url}/status`, { signal: AbortSignal.timeout(5_000) })).ok)
          break;
      } catch {
        // not listening yet
      }
      if (Date.now() > deadline)
        throw new Error(`waited ${timeout / 1000} s for WebKitWebDriver (process ${service.pid}) to answer ` +
                        `${url}/status; ${log.tail()}`);
      await new Promise(resolve => setTimeout(resolve, 100));
    }
  } catch (failure) {
    await stopProcess(service);
    throw failure;
  }
  return { url, log, stop: () => stopProcess(service) };
}

// MiniBrowser in the language `language` ("en-US", "fr-FR"): a WebDriver
// session of its own WebKitWebDriver. close() ends both.
export async function startWebKit(language, designViewport) {
  if (!minibrowser)
    throw new Error("no MiniBrowser in /usr/lib/*/webkit2gtk-4.1 (package libwebkit2gtk-4.1-0)");
  const service = await startDriverService(`${language.replace("-", "_")}.UTF-8`);
  try {
    // A session is MiniBrowser started and answering: 120 s (scaled) at most.
    const timeout = scaled(120_000);
    let timer;
    const driver = await Promise.race([
      new Builder().usingServer(service.url).withCapabilities({
        browserName: "MiniBrowser",
        "webkitgtk:browserOptions": { binary: minibrowser, args: ["--automation"] },
      }).build(),
      new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(
          `waited ${timeout / 1000} s for WebKitWebDriver to start MiniBrowser (${minibrowser}); ` +
          service.log.tail())), timeout);
      }),
    ]).finally(() => clearTimeout(timer));
    return {
      open: (url, options) => WebDriverPage.open(driver, url, designViewport, options),
      close: async () => {
        await driver.quit().catch(() => {});
        await service.stop();
      },
    };
  } catch (failure) {
    await service.stop();
    throw failure;
  }
}

// Puppeteer's names of keys, as WebDriver's.
const keyNames = {
  Enter: Key.ENTER, Tab: Key.TAB, Escape: Key.ESCAPE, Backspace: Key.BACK_SPACE, Home: Key.HOME, End: Key.END,
  Shift: Key.SHIFT, Control: Key.CONTROL, NumpadDecimal: Key.DECIMAL,
};
const key = name => keyNames[name] ?? name;

// `promise`, a WebDriver command, once it is answered: WebKitWebDriver, now
// and then, never answers one, and the error then names it.
async function answered(what, promise) {
  const timeout = scaled(60_000);
  let timer;
  try {
    return await Promise.race([promise, new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`WebKitWebDriver did not answer ${what} within ${timeout / 1000} s`)),
                         timeout);
    })]);
  } finally {
    clearTimeout(timer);
  }
}

// A script for WebDriver that runs the page function `source` with the
// script's arguments and gives its value as JSON, undefined staying
// undefined, as puppeteer gives it: at once, or, when it is a promise, once
// it is settled (an asynchronous script, which WebKitWebDriver answers less
// surely, for the functions that must await).
const script = source => `const value = (${source}).apply(null, arguments);
  if (value && typeof value.then === "function")
    return value.then(value => JSON.stringify({ value }));
  return JSON.stringify({ value });`;

// MiniBrowser's window is never narrower than its toolbar (447 px): a page
// opened at a width is opened in a frame that size, whose media queries and
// layout are those of a viewport of its size, and which setViewport resizes.
// Without a width, the page is the window's own, of the design size less
// MiniBrowser's toolbar (38 px), which leaves room for the main window's 585.
class WebDriverPage {
  static async open(driver, url, designViewport, { width, height = 800, emulate, beforeLoad }) {
    if (emulate || beforeLoad)
      throw new Error("WebKit over WebDriver emulates no device and runs no script before the page's own");
    await driver.switchTo().defaultContent();
    await driver.manage().window().setRect(designViewport);
    const page = new WebDriverPage(driver, width !== undefined);
    if (page.framed) {
      const frame = `<!doctype html><body style="margin:0">` +
                    `<iframe id="viewport" src="${url}" style="border:0;width:${width}px;height:${height}px"></iframe>`;
      await answered(`the load of a frame of ${url}`, driver.get(`data:text/html,${encodeURIComponent(frame)}`));
      await driver.switchTo().frame(await driver.findElement(By.id("viewport")));
    } else {
      await answered(`the load of ${url}`, driver.get(url));
    }
    await page.collectErrors();
    return page;
  }

  constructor(driver, framed) {
    this.driver = driver;
    this.framed = framed;
    this.native = undefined;
    const perform = (what, actions) => answered(what, actions(driver.actions({ async: true })).perform());
    this.keyboard = {
      press: name => perform(`the key ${name}`, actions => actions.keyDown(key(name)).keyUp(key(name))),
      down: name => perform(`the key ${name} down`, actions => actions.keyDown(key(name))),
      up: name => perform(`the key ${name} up`, actions => actions.keyUp(key(name))),
      type: text => perform(`the keys of ${JSON.stringify(text)}`, actions => actions.sendKeys(text)),
    };
    this.mouse = {
      move: (x, y) => perform(`a mouse move to ${x}, ${y}`, actions => actions.move({ x, y, origin: Origin.VIEWPORT })),
    };
  }

  // The page's uncaught errors from its load on: WebDriver tells none. An
  // error event without an error thrown (the ResizeObserver's loop notice)
  // is no script's failure, as puppeteer counts them.
  collectErrors() {
    return this.evaluate(() => {
      window.dosivaneErrors = [];
      addEventListener("error", event => {
        if (event.error !== null && event.error !== undefined)
          window.dosivaneErrors.push(`uncaught: ${event.message}`);
      });
      addEventListener("unhandledrejection", event => window.dosivaneErrors.push(`uncaught: ${event.reason}`));
    });
  }

  async run(source, ...args) {
    return JSON.parse(await answered(`the script ${source.slice(0, 80)}…`,
                                     this.driver.executeScript(script(source), ...args))).value;
  }
  evaluate(fn, ...args) { return this.run(fn.toString(), ...args); }
  async $eval(selector, fn, ...args) {
    const source = `(selector, ...args) => {
      const element = document.querySelector(selector);
      if (!element)
        throw new Error("no element matches " + selector);
      return (${fn})(element, ...args);
    }`;
    return this.run(source, selector, ...args);
  }
  async $$eval(selector, fn, ...args) {
    const source = `(selector, ...args) => (${fn})([...document.querySelectorAll(selector)], ...args)`;
    return this.run(source, selector, ...args);
  }
  async waitFor(predicate, { args = [], timeout }) {
    const deadline = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(predicate, ...args))
        return true;
      if (Date.now() > deadline)
        return false;
      await new Promise(resolve => setTimeout(resolve, 50));
    }
  }
  // A click as the mouse makes it, at the element's centre, brought to the
  // middle of the view first when it is not wholly in view or its centre is
  // covered (a title bar that stays on top), much as puppeteer's click does:
  // WebDriver's element click waits on WebKitGTK for what some clicks never
  // bring, and hangs.
  async click(selector) {
    await this.$eval(selector, element => {
      const rect = element.getBoundingClientRect();
      const inside = room => rect.top >= room.top && rect.left >= room.left && rect.bottom <= room.bottom &&
                             rect.right <= room.right;
      let shown = inside({ top: 0, left: 0, bottom: innerHeight, right: innerWidth });
      for (let box = element.parentElement; shown && box; box = box.parentElement) {
        const style = getComputedStyle(box);
        if (style.overflowX !== "visible" || style.overflowY !== "visible")
          shown = inside(box.getBoundingClientRect());
      }
      if (!shown || !element.contains(document.elementFromPoint((rect.left + rect.right) / 2,
                                                                 (rect.top + rect.bottom) / 2)))
        element.scrollIntoView({ block: "center", inline: "center" });
    });
    const element = await this.driver.findElement(By.css(selector));
    await answered(`a click on ${selector}`,
                   this.driver.actions({ async: true }).move({ origin: element }).press().release().perform());
  }
  focus(selector) { return this.$eval(selector, element => element.focus()); }
  async hover(selector) {
    const element = await this.driver.findElement(By.css(selector));
    await answered(`a mouse move to ${selector}`,
                   this.driver.actions({ async: true }).move({ origin: element }).perform());
  }
  // The frame resized; deviceScaleFactor, which changes no CSS pixel, is
  // left out.
  async setViewport({ width, height }) {
    if (!this.framed)
      throw new Error("a page of WebKit's window keeps the window's size: open it with a width to resize it");
    await this.driver.switchTo().defaultContent();
    await this.driver.executeScript((width, height) => Object.assign(document.getElementById("viewport").style,
      { width: `${width}px`, height: `${height}px` }), width, height);
    await this.driver.switchTo().frame(await this.driver.findElement(By.id("viewport")));
    await this.evaluate(() => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  }
  // The style sheet added, once the page has been laid out with it and the
  // layout checks it sets off have run (two frames).
  addStyle(css) {
    return this.evaluate(css => {
      document.head.append(Object.assign(document.createElement("style"), { textContent: css }));
      return new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    }, css);
  }
  // A script run as WebDriver runs one, whatever the page's policy.
  addScript(source) { return this.driver.executeScript(source); }
  async bringToFront() {}
  title() { return this.evaluate(() => document.title); }
  async reload() {
    if (this.framed)
      throw new Error("a framed page is not reloaded");
    await this.driver.navigate().refresh();
    await this.collectErrors();
  }
  // Clicks `selector`, which loads another document, and returns once it is
  // loaded: until then the old one holds its mark, or no script answers.
  async clickAndWaitForLoad(selector) {
    await this.evaluate(() => { window.dosivaneLeaving = true; });
    await this.click(selector);
    const deadline = Date.now() + scaled(60_000);
    for (;;) {
      const loaded = await this.evaluate(() => !window.dosivaneLeaving && document.readyState === "complete")
        .catch(() => false);
      if (loaded)
        break;
      if (Date.now() > deadline)
        throw new Error(`waited ${scaled(60_000) / 1000} s for a new document after a click on ${selector}`);
      await new Promise(resolve => setTimeout(resolve, 100));
    }
    await this.collectErrors();
  }
  // What the page fetched: the Resource Timing API's entries, WebDriver
  // telling no request.
  requests() {
    return this.evaluate(() => [location.href, ...performance.getEntriesByType("resource").map(entry => entry.name)]);
  }
  async screenshot(name) {
    const png = await answered("a screenshot", this.driver.takeScreenshot());
    writeFileSync(path.join(artifacts, `${name}.png`), Buffer.from(png, "base64"));
  }
  close() {
    return this.evaluate(() => window.dosivaneErrors ?? []);
  }
}
