// The browser the web tests drive, DOSIVANE_BROWSER: "chromium" (Debian's,
// headless) or "firefox" (Debian's firefox-esr) through puppeteer-core
// (driver-puppeteer.mjs), or "webkit" (WebKitGTK's MiniBrowser) through
// selenium-webdriver and WebKitWebDriver (driver-webdriver.mjs); firefox and
// WebKit on the X display of DISPLAY. Every test runs in each of them
// through the pages this module opens, which offer the same operations:
//
//   evaluate(fn, ...args), $eval(selector, fn, ...args),
//   $$eval(selector, fn, ...args)   fn run in the page (on the element, the
//                                   elements), its value awaited
//   waitFor(predicate, { args, timeout })   true once predicate(...args) is,
//                                   false when the deadline passed first
//   click(selector), focus(selector), hover(selector)
//   keyboard.press(key), .down(key), .up(key), .type(text)   keys by
//                                   puppeteer's names ("Enter", "Control")
//   mouse.move(x, y)                in the viewport's coordinates
//   setViewport({ width, height, deviceScaleFactor })
//   addStyle(css), addScript(source)
//   bringToFront(), title(), reload(), clickAndWaitForLoad(selector)
//   requests()                      the URLs the page fetched, when opened
//                                   with recordRequests
//   screenshot(name)                NAME.png among the artifacts
//   close()                         the page's uncaught errors and HTTP
//                                   errors, as far as the engine tells them
//   native                          puppeteer's page, for what only an
//                                   engine can do (see `can`); undefined in
//                                   WebKit
import { startPuppeteer } from "./driver-puppeteer.mjs";
import { startWebKit } from "./driver-webdriver.mjs";

export const engine = process.env.DOSIVANE_BROWSER || "chromium";
if (!["chromium", "firefox", "webkit"].includes(engine))
  throw new Error(`DOSIVANE_BROWSER is ${engine}: chromium, firefox or webkit`);

// What only some engines can do, each with the reason the others cannot,
// for a test's `skip`: false where the engine can.
export const cannot = {
  // Touch screens, mobile layout and user agents, forced colours, the
  // accessibility tree and the clipboard's permissions: chromium's DevTools
  // protocol.
  emulateDevices: engine !== "chromium" && "device emulation is chromium's (DevTools protocol)",
  touch: engine !== "chromium" && "touch emulation is chromium's (DevTools protocol)",
  forceColours: engine !== "chromium" && "forced colours are emulated by chromium's DevTools protocol",
  readAccessibilityTree: engine !== "chromium" && "the accessibility tree is read with chromium's DevTools protocol",
  // A script that runs before the page's own: the DevTools protocol and
  // BiDi have one, WebDriver classic none.
  runBeforeLoad: engine === "webkit" && "WebDriver runs no script before the page's own",
};
// Firefox's accessibility engine answers puppeteer's ::-p-aria locator.
export const ariaLocator = engine === "firefox";

// The window's viewport at the design size: room for the main window
// (731 × 585).
export const designViewport = { width: 1280, height: 1024 };

// The browser in the language `language` ("en-US", "fr-FR"):
// open(url, { width, height, emulate, beforeLoad, recordRequests }) opens a
// page at `url` once it is loaded, in a viewport of width × height (the
// design viewport without them); `emulate` (chromium's) gives puppeteer's
// viewport options and a userAgent, `beforeLoad` a function run before the
// page's own scripts. close() stops the browser.
export function startBrowser(language) {
  return engine === "webkit" ? startWebKit(language, designViewport)
                             : startPuppeteer(engine, language, designViewport);
}
