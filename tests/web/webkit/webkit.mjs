// The web site in WebKit, the engine of every iPhone and iPad browser:
// WebKitGTK's MiniBrowser, driven over WebDriver by Debian's WebKitWebDriver
// (selenium-webdriver as the client) on the X display of DISPLAY, and used as
// a pupil uses it: the page's controls clicked and typed into, read back from
// the DOM.
//
// WebKitGTK takes its language (navigator.language) from the locale of its
// environment, so each language has a WebKitWebDriver of its own, started on
// a free local port and stopped by its process.
import { spawn } from "node:child_process";
import { closeSync, existsSync, readdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before } from "node:test";
import { Builder, By, Key, error as webdriverErrors } from "selenium-webdriver";
import { findFreePort } from "selenium-webdriver/net/portprober.js";

import { artifacts, scaled, serve, stopProcess } from "../browser.mjs";
import { openLog } from "../logs.mjs";

// MiniBrowser as Debian installs it, in the folder of the machine's
// multiarch triplet. It needs nothing of the environment beyond the display:
// it runs as root, without a session bus, and draws in software without a
// GPU, and its web process has no sandbox unless asked for one.
const minibrowser = process.env.DOSIVANE_MINIBROWSER || readdirSync("/usr/lib")
  .map(triplet => `/usr/lib/${triplet}/webkit2gtk-4.1/MiniBrowser`).find(file => existsSync(file));
const webdriver = process.env.DOSIVANE_WEBKITWEBDRIVER || "/usr/bin/WebKitWebDriver";
// The window of the design size; MiniBrowser's toolbar takes 38 px of its
// height, which leaves room for the main window's 585.
const designWindow = { width: 1280, height: 1024 };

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

// MiniBrowser in `locale` ("en_US.UTF-8", "fr_FR.UTF-8"): a WebDriver
// session of its own WebKitWebDriver. stop() ends both.
export async function startWebKit(locale = "en_US.UTF-8") {
  if (!minibrowser)
    throw new Error("no MiniBrowser in /usr/lib/*/webkit2gtk-4.1 (package libwebkit2gtk-4.1-0)");
  const service = await startDriverService(locale);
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
      driver,
      stop: async () => {
        await driver.quit().catch(() => {});
        await service.stop();
      },
    };
  } catch (failure) {
    await service.stop();
    throw failure;
  }
}

// The site (DOSIVANE_SITE) served and one MiniBrowser in `locale`, for the
// tests of one file or suite: started before them and stopped after them.
// open(options) opens the site in it as open() does.
export function webkitSession(locale = "en_US.UTF-8") {
  const site = process.env.DOSIVANE_SITE;
  if (!site)
    throw new Error("DOSIVANE_SITE names the site's folder");
  let server, browser;
  before(async () => {
    server = await serve(site);
    browser = await startWebKit(locale);
  });
  after(async () => {
    try {
      await browser?.stop();
    } finally {
      await server?.stop();
    }
  });
  return {
    get driver() { return browser.driver; },
    open: options => open(browser.driver, server.url, options),
  };
}

// Runs `script(...args)` in the page (the frame the driver is in); a promise
// it returns is awaited.
export function run(driver, script, ...args) {
  return driver.executeScript(script, ...args);
}

// Waits until `predicate(...args)`, run in the page, is true. On timeout,
// throws an error that names `what` it waited for, and, when `observe` is
// given, what `observe(...args)` finds in the page then.
export async function waitUntil(driver, what, predicate, { args = [], timeout = scaled(60_000), observe } = {}) {
  try {
    await driver.wait(() => run(driver, predicate, ...args), timeout);
  } catch (failure) {
    if (!(failure instanceof webdriverErrors.TimeoutError))
      throw failure;
    let seen = "";
    if (observe) {
      const found = await run(driver, observe, ...args).catch(unreadable => `(unreadable: ${unreadable.message})`);
      seen = `; the page shows ${JSON.stringify(found)}`;
    }
    throw new Error(`waited ${timeout / 1000} s for ${what}${seen}`, { cause: failure });
  }
}

// Waits until the core is loaded: the page's data-state is "ready".
export function ready(driver) {
  return waitUntil(driver, 'the page to be ready (<html data-state="ready">)',
                   () => document.documentElement.dataset.state === "ready",
                   { timeout: scaled(120_000), observe: () => document.documentElement.dataset.state ?? "(no data-state)" });
}

// Opens the site at `url` once the core is loaded: in a window of the design
// size, or, with `width`, in a frame that wide. MiniBrowser's window is never
// narrower than its toolbar (447 px), and a frame's media queries and layout
// are those of a viewport of its size: a phone's width is a frame's.
async function open(driver, url, { width, height = 740 } = {}) {
  await driver.switchTo().defaultContent();
  await driver.manage().window().setRect(designWindow);
  if (width === undefined) {
    await driver.get(url);
  } else {
    const frame = `<!doctype html><body style="margin:0">` +
                  `<iframe id="telephone" src="${url}" style="border:0;width:${width}px;height:${height}px"></iframe>`;
    await driver.get(`data:text/html,${encodeURIComponent(frame)}`);
    await driver.switchTo().frame(await driver.findElement(By.id("telephone")));
  }
  await ready(driver);
}

// The window as a PNG file among the artifacts (with the frame the page is
// in, when it is in one).
export async function screenshot(driver, name) {
  writeFileSync(path.join(artifacts, `${name}.png`), Buffer.from(await driver.takeScreenshot(), "base64"));
}

// Clicks the control `id`.
export async function click(driver, id) {
  await driver.findElement(By.id(id)).click();
}

// Replaces the text of the field `id`: a click in it, its text cleared and
// the new one typed.
export async function enter(driver, id, text) {
  const field = await driver.findElement(By.id(id));
  await field.click();
  await field.clear();
  if (text !== "")
    await field.sendKeys(text);
  const value = await field.getAttribute("value");
  if (value !== text)
    throw new Error(`#${id} holds ${JSON.stringify(value)} after ${JSON.stringify(text)} was typed into it`);
}

// Enters the texts of `fields`, { id: text }, in their order.
export async function enterAll(driver, fields) {
  for (const [id, text] of Object.entries(fields))
    await enter(driver, id, text);
}

// The value of a field or a log, by its id.
export function valueOf(driver, id) {
  return run(driver, id => document.getElementById(id).value, id);
}

export async function logLines(driver, id) {
  return (await valueOf(driver, id)).split("\n");
}

// The lines of the log `id` once it has at least `count` lines.
export async function waitForLogLines(driver, id, count) {
  await waitUntil(driver, `the log #${id} to hold ${count} lines`,
                  (id, count) => document.getElementById(id).value.split("\n").length >= count, {
                    args: [id, count],
                    observe: id => ({ log: document.getElementById(id).value.split("\n").slice(-8),
                                      boxes: [...document.querySelectorAll("dialog.box")].map(box => box.textContent) }),
                  });
  return logLines(driver, id);
}

// Waits until the molar-mass window (dialog#Form1) is open as a modal
// dialog, or closed.
export function molarMassWindow(driver, { open }) {
  return waitUntil(driver, `the molar-mass window (dialog#Form1) to be ${open ? "open as a modal dialog" : "closed"}`,
    open => {
      const dialog = document.getElementById("Form1");
      return open ? dialog.open && dialog.matches(":modal") : !dialog.open;
    }, { args: [open], observe: () => ({ open: document.getElementById("Form1").open,
                                        boxes: document.querySelectorAll("dialog.box").length }) });
}

// The box on screen, once there is one: its caption, its text and its icon
// ("information", "error", or null without one).
export async function box(driver) {
  await waitUntil(driver, "a box (dialog.box[open])", () => document.querySelector("dialog.box[open]") !== null, {
    observe: () => ({ log: document.getElementById("Form2-aide")?.value.split("\n").slice(-3),
                      state: document.documentElement.dataset.state }),
  });
  return run(driver, () => {
    const boxes = document.querySelectorAll("dialog.box[open]");
    if (boxes.length !== 1)
      throw new Error(`${boxes.length} boxes are open at once`);
    const [box] = boxes;
    const icon = box.querySelector("img.box-icon");
    const name = icon && /\/(information|error)\.png$/.exec(new URL(icon.src).pathname);
    return {
      caption: box.querySelector(".box-caption")?.textContent,
      text: box.querySelector(".box-text")?.textContent,
      icon: icon ? (name ? name[1] : icon.getAttribute("src")) : null,
    };
  });
}

// Closes the box on screen: "click" on its OK button, or "Enter" typed into
// the focused element. Returns once the box is gone from the page.
export async function closeBox(driver, how = "click") {
  const dialog = await driver.findElement(By.css("dialog.box[open]"));
  if (how === "click")
    await dialog.findElement(By.css("button.box-ok")).click();
  else
    await driver.switchTo().activeElement().sendKeys(Key[how.toUpperCase()]);
  await driver.wait(async () => {
    try {
      return await run(driver, dialog => !dialog.isConnected, dialog);
    } catch (failure) {
      if (failure instanceof webdriverErrors.StaleElementReferenceError)
        return true; // gone from the page
      throw failure;
    }
  }, scaled(60_000), `the box to be removed from the page after ${how}`);
}

// The number of boxes in the page.
export function boxCount(driver) {
  return run(driver, () => document.querySelectorAll("dialog.box").length);
}
