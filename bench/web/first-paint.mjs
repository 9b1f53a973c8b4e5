// Time to the first painted frame of a Qt for WebAssembly page in headless
// chromium: from the start of the navigation to the first WebGL draw call,
// which is Qt painting its first window. Each load is made in a fresh browser
// context, so that nothing comes from the cache.
//
// Usage: node first-paint.mjs LOADS NAME=URL...
// Loads each URL LOADS times, taking turns, and prints each one's median and
// each one's ratio to the first.
import { launch, recordFirstFrame } from "../../tests/web/browser.mjs";

const [loads, ...pages] = process.argv.slice(2);
const count = Number(loads);
if (!(count >= 1) || pages.length === 0)
  throw new Error("usage: node first-paint.mjs LOADS NAME=URL...");
const targets = pages.map(page => { const [name, url] = page.split(/=(.*)/s); return { name, url, times: [] }; });

const browser = await launch("fr-FR");
try {
  for (let load = 0; load < count; ++load) {
    // Taking turns, the first of each round alternating.
    const order = load % 2 === 0 ? targets : [...targets].reverse();
    for (const target of order) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 1280, height: 1024 });
      await page.evaluateOnNewDocument(recordFirstFrame);
      await page.goto(target.url, { waitUntil: "load" });
      await page.waitForFunction(() => window.dosivaneFirstFrame !== undefined, { timeout: 120_000, polling: 10 });
      target.times.push(await page.evaluate(() => window.dosivaneFirstFrame));
      await context.close();
    }
  }
} finally {
  await browser.close();
}

const median = values => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const base = median(targets[0].times);
for (const target of targets) {
  const value = median(target.times);
  console.log(`${target.name}: first paint ${value.toFixed(0)} ms (median of ${target.times.length} loads, ` +
              `${Math.min(...target.times).toFixed(0)}–${Math.max(...target.times).toFixed(0)} ms), ` +
              `${(value / base).toFixed(2)}× ${targets[0].name}`);
}
