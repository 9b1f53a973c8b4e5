// Start-up of Dosivane's web pages in headless chromium, each load in a fresh
// incognito browser context so that nothing comes from a cache.
//
// Usage: node first-paint.mjs LOADS NAME=URL...
// Loads each URL LOADS times, taking turns. For a page of HTML controls
// (it has #Form2), measures from the start of the navigation:
//   - first paint: the browser's first-contentful-paint;
//   - ready: the time the page's data-etat becomes "pret" (the core loaded);
//   - validation: from a click on #Form2-Button25 to the log changing.
// For a Qt for WebAssembly page (a <canvas id="dosivane"> and qtloader.js),
// its first paint is the first WebGL draw call, Qt painting its first frame.
// Prints each page's medians and ranges, and the first paint of each HTML
// page divided by that of each Qt page.
import { launch } from "../../tests/web/browser.mjs";
import { coreReady, firstContentfulPaint, median, recordReady, summary, waitFor } from "./start-up.mjs";

const [loads, ...pages] = process.argv.slice(2);
const count = Number(loads);
if (!(count >= 1) || pages.length === 0)
  throw new Error("usage: node first-paint.mjs LOADS NAME=URL...");
const targets = pages.map(page => {
  const [name, url] = page.split(/=(.*)/s);
  return { name, url, kind: undefined, paint: [], ready: [], validation: [] };
});

// Run in the page before its scripts: records the first WebGL draw call
// (window.dosivaneFirstFrame), in performance.now() time.
function recordFirstFrame() {
  for (const context of [globalThis.WebGLRenderingContext, globalThis.WebGL2RenderingContext]) {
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

// Once the page is ready: the time from a click on the validate button to
// the log's text changing, as the view writes it (its value set, or its
// text nodes changed).
async function validationTime(page) {
  await page.evaluate(() => {
    const log = document.getElementById("Form2-aide");
    const value = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value");
    const changed = () => { window.dosivaneLogChanged ??= performance.now(); };
    Object.defineProperty(log, "value", {
      configurable: true,
      get() { return value.get.call(this); },
      set(text) { changed(); value.set.call(this, text); },
    });
    new MutationObserver(changed).observe(log, { subtree: true, childList: true, characterData: true });
    window.addEventListener("click", event => {
      if (event.target.id === "Form2-Button25")
        window.dosivaneClicked ??= event.timeStamp;
    }, { capture: true });
  });
  await page.click("#Form2-Button25");
  await waitFor(page, "the log to change after a click on #Form2-Button25",
                () => window.dosivaneLogChanged !== undefined, 30_000);
  return page.evaluate(() => window.dosivaneLogChanged - window.dosivaneClicked);
}

// WebGL drawn in software, for the Qt page.
const browser = await launch("fr-FR", ["--use-angle=swiftshader", "--enable-unsafe-swiftshader"]);
try {
  for (let load = 0; load < count; ++load) {
    // Taking turns, the first of each round alternating.
    const order = load % 2 === 0 ? targets : [...targets].reverse();
    for (const target of order) {
      const context = await browser.createBrowserContext();
      try {
        const page = await context.newPage();
        await page.setViewport({ width: 1280, height: 1024 });
        await page.evaluateOnNewDocument(recordFirstFrame);
        await page.evaluateOnNewDocument(recordReady);
        await page.goto(target.url, { waitUntil: "domcontentloaded" });
        const kind = await page.evaluate(() =>
          document.querySelector("canvas#dosivane, script[src*='qtloader.js']") ? "qt"
          : document.getElementById("Form2") ? "html" : "unknown");
        if (kind === "unknown")
          throw new Error(`${target.url} is neither a Qt page nor a page with #Form2`);
        target.kind ??= kind;
        if (kind === "qt") {
          await waitFor(page, "the first WebGL draw call", () => window.dosivaneFirstFrame !== undefined);
          target.paint.push(await page.evaluate(() => window.dosivaneFirstFrame));
        } else {
          target.paint.push(await firstContentfulPaint(page));
          target.ready.push(await coreReady(page));
          if (await page.$("#Form2-Button25"))
            target.validation.push(await validationTime(page));
        }
      } finally {
        await context.close();
      }
    }
  }
} finally {
  await browser.close();
}

for (const target of targets) {
  if (target.kind === "qt") {
    console.log(`${target.name} (Qt page): first WebGL frame ${summary(target.paint)}`);
  } else {
    console.log(`${target.name} (HTML page): first contentful paint ${summary(target.paint)}, ` +
                `ready ${summary(target.ready)}`);
    if (target.validation.length)
      console.log(`${target.name}: click on "valider les données" to the log changing ${summary(target.validation, 1)}`);
  }
}
for (const html of targets.filter(target => target.kind === "html"))
  for (const qt of targets.filter(target => target.kind === "qt"))
    console.log(`first paint ${html.name} / ${qt.name}: ${(median(html.paint) / median(qt.paint)).toFixed(2)}`);
