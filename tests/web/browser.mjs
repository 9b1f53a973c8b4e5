// The web site in a real browser, driven as a pupil drives it: real mouse
// clicks on the windows' controls and real key presses, texts read back by
// copying them (Ctrl+A, Ctrl+C) and reading the clipboard, a screenshot of
// each window kept as an artifact. The browser is Debian's chromium, headless,
// or with DOSIVANE_BROWSER=firefox Debian's firefox-esr, on the X display of
// DISPLAY (headless, it has no WebGL, which Qt draws with).
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const browserName = process.env.DOSIVANE_BROWSER || "chromium";
const firefox = browserName === "firefox";
const executable = firefox ? process.env.DOSIVANE_FIREFOX || "/usr/bin/firefox-esr"
                           : process.env.DOSIVANE_CHROMIUM || "/usr/bin/chromium";
export const artifacts = process.env.DOSIVANE_ARTIFACTS || mkdtempSync(path.join(tmpdir(), "dosivane-web-"));
export const viewport = { width: 1280, height: 1024 };

// A static server for `folder` on a free local port: Python's, as the README
// tells a teacher to try the site.
export async function serve(folder) {
  const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder],
                       { stdio: ["ignore", "pipe", "ignore"] });
  const port = await new Promise((resolve, reject) => {
    let output = "";
    server.stdout.on("data", chunk => {
      output += chunk;
      const match = /port (\d+)/.exec(output);
      if (match)
        resolve(Number(match[1]));
    });
    server.on("exit", code => reject(new Error(`the web server ended with code ${code}`)));
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    stop: () => new Promise(resolve => {
      if (server.exitCode !== null || server.signalCode !== null)
        return resolve();
      server.on("exit", resolve);
      server.kill();
    }),
  };
}

// The browser with the browser language `language`, WebGL drawn in software.
// `extraArguments` adds chromium switches.
export async function launch(language, extraArguments = []) {
  const profile = mkdtempSync(path.join(tmpdir(), `dosivane-${browserName}-`));
  const common = {
    executablePath: executable,
    protocolTimeout: 60_000,
    userDataDir: profile,
    env: { ...process.env, LANGUAGE: language, LANG: "C.UTF-8" },
  };
  const browser = await puppeteer.launch(firefox ? {
    ...common,
    browser: "firefox",
    headless: false,
    args: [`--width=${viewport.width}`, `--height=${viewport.height}`],
    extraPrefsFirefox: {
      "intl.accept_languages": language,
      "webgl.force-enabled": true,
      // The clipboard's read and write without a prompt, for the tests.
      "dom.events.testing.asyncClipboard": true,
    },
  } : {
    ...common,
    headless: true,
    args: [
      "--no-sandbox", // CI runs as root
      `--lang=${language}`, `--accept-lang=${language}`, // the second for headless mode
      `--window-size=${viewport.width},${viewport.height}`,
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--disable-background-networking", "--disable-component-update", "--disable-default-apps",
      "--disable-extensions", "--disable-sync", "--no-first-run", "--no-default-browser-check",
      "--mute-audio",
      ...extraArguments,
    ],
  });
  browser.process().once("exit", () => rmSync(profile, { recursive: true, force: true, maxRetries: 5 }));
  return browser;
}

// Records the time of the first WebGL draw call of the page, the first frame
// Qt paints: window.dosivaneFirstFrame, in the page's performance.now() time
// (from the start of the navigation).
export function recordFirstFrame() {
  for (const context of [WebGLRenderingContext, globalThis.WebGL2RenderingContext]) {
    if (!context)
      continue;
    for (const name of ["drawArrays", "drawElements"]) {
      const draw = context.prototype[name];
      context.prototype[name] = function (...args) {
        if (window.dosivaneFirstFrame === undefined)
          window.dosivaneFirstFrame = performance.now();
        return draw.apply(this, args);
      };
    }
  }
}

// A page of `browser` at `url`, once Qt has painted its first frame.
export async function open(browser, url) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument(recordFirstFrame);
  const errors = [];
  page.on("pageerror", error => errors.push(error.message));
  page.errors = errors;
  if (!firefox) {
    await browser.defaultBrowserContext().overridePermissions(new URL(url).origin,
      ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  }
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => window.dosivaneFirstFrame !== undefined, { timeout: 120_000 });
  await settle(page);
  return page;
}

// Lets Qt handle what it was sent and paint the result.
export async function settle(page, milliseconds = 400) {
  await new Promise(resolve => setTimeout(resolve, milliseconds));
  await page.evaluate(() => new Promise(resolve => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Types `text` as key presses; a character that a US keyboard has no key for
// (é, for one) is sent as a key press of that character, as a French keyboard
// sends it. (Firefox's driver sends every character so; chromium's would
// insert such a character as text, without a key event, which Qt ignores.)
export async function type(page, text) {
  if (firefox)
    return page.keyboard.type(text);
  const session = await page.createCDPSession();
  for (const character of text) {
    if (/^[ -~]$/.test(character)) {
      await page.keyboard.type(character);
    } else {
      await session.send("Input.dispatchKeyEvent",
                         { type: "keyDown", key: character, text: character, unmodifiedText: character });
      await session.send("Input.dispatchKeyEvent", { type: "keyUp", key: character });
    }
  }
  await session.detach();
}

export async function press(page, ...keys) {
  for (const key of keys.slice(0, -1))
    await page.keyboard.down(key);
  await page.keyboard.press(keys.at(-1));
  for (const key of keys.slice(0, -1).reverse())
    await page.keyboard.up(key);
}

// What Ctrl+C copies from the control that has the focus, as text.
export async function copy(page) {
  await page.evaluate(() => navigator.clipboard.writeText(""));
  await press(page, "Control", "c");
  await settle(page, 200);
  return page.evaluate(() => navigator.clipboard.readText());
}

// A control of a window laid out by a Designer form: the centre of its
// rectangle `[x, y, width, height]`, in the window's client area at `origin`.
export async function clickAt(page, origin, [x, y, width, height]) {
  await page.mouse.click(origin.x + x + Math.floor(width / 2), origin.y + y + Math.floor(height / 2));
  await settle(page);
}

// Replaces the text of a line edit by `text`, typed.
export async function enter(page, origin, field, text) {
  await clickAt(page, origin, field);
  await press(page, "Control", "a");
  await type(page, text);
}

// The whole text of a line edit or a memo, copied.
export async function textOf(page, origin, field) {
  await clickAt(page, origin, field);
  await press(page, "Control", "a");
  return copy(page);
}

// The page as a PNG image.
export function snapshot(page) {
  return page.screenshot({ encoding: "binary" });
}

// Closes the box that has the focus with Enter, once it is drawn: the page
// must differ from `before`, the page before the box. Returns the page with
// the box. (Qt's boxes copy their text with Ctrl+C only on Windows, so a box
// is recognised by its picture; the texts of the boxes are the window
// tests' concern.)
export async function closeBox(page, before) {
  const withBox = await snapshot(page);
  if (Buffer.compare(withBox, before) === 0)
    throw new Error("no box is shown");
  await press(page, "Enter");
  await settle(page);
  return withBox;
}
