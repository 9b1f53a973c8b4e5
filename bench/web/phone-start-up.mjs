// Start-up of the page on an emulated phone, beside its floor: the same page
// with no script and no WebAssembly, which shows the same windows as soon as
// a browser can.
//
// Usage: node phone-start-up.mjs LOADS PAGE_URL FLOOR_URL
// Loads each LOADS times in headless chromium, taking turns, each load in a
// fresh browser context (nothing from a cache), as Lighthouse's phone: its
// screen and user agent, and its slow 4G network and 4× slower processor
// applied through DevTools. Measures from the start of the navigation the
// first contentful paint of both and the time the page's core is ready;
// prints their medians and the page's first paint and core ready divided by
// the floor's first paint, the moment the floor is all there to see.
import { screenEmulationMetrics, throttling, userAgents } from "lighthouse/core/config/constants.js";

import { launch } from "../../tests/web/browser.mjs";
import { coreReady, firstContentfulPaint, median, recordReady, summary } from "./start-up.mjs";

const [loads, pageUrl, floorUrl] = process.argv.slice(2);
const count = Number(loads);
if (!(count >= 1) || !pageUrl || !floorUrl)
  throw new Error("usage: node phone-start-up.mjs LOADS PAGE_URL FLOOR_URL");

const phone = screenEmulationMetrics.mobile;
const network = throttling.mobileSlow4G;
const kilobitsToBytes = kbps => kbps * 1024 / 8;

// A page of `context` emulating the phone.
async function phonePage(context) {
  const page = await context.newPage();
  await page.emulate({
    viewport: { width: phone.width, height: phone.height, deviceScaleFactor: phone.deviceScaleFactor,
                isMobile: true, hasTouch: true },
    userAgent: userAgents.mobile,
  });
  await page.emulateCPUThrottling(network.cpuSlowdownMultiplier);
  await page.emulateNetworkConditions({
    latency: network.requestLatencyMs,
    download: kilobitsToBytes(network.downloadThroughputKbps),
    upload: kilobitsToBytes(network.uploadThroughputKbps),
  });
  return page;
}

const page = { paint: [], ready: [] };
const floor = { paint: [] };
const browser = await launch("fr-FR");
try {
  for (let load = 0; load < count; ++load) {
    // Taking turns, the first of each round alternating.
    const order = load % 2 === 0 ? ["page", "floor"] : ["floor", "page"];
    for (const which of order) {
      const context = await browser.createBrowserContext();
      try {
        const tab = await phonePage(context);
        if (which === "page") {
          await tab.evaluateOnNewDocument(recordReady);
          await tab.goto(pageUrl, { waitUntil: "domcontentloaded", timeout: 120_000 });
          page.paint.push(await firstContentfulPaint(tab));
          page.ready.push(await coreReady(tab));
        } else {
          await tab.goto(floorUrl, { waitUntil: "domcontentloaded", timeout: 120_000 });
          floor.paint.push(await firstContentfulPaint(tab));
        }
      } finally {
        await context.close();
      }
    }
  }
} finally {
  await browser.close();
}

console.log(`On an emulated phone (${phone.width} × ${phone.height}, ${network.cpuSlowdownMultiplier}× slower processor, ` +
            `${network.requestLatencyMs} ms latency, ${Math.round(network.downloadThroughputKbps)} kbit/s down):`);
console.log(`  the page: first contentful paint ${summary(page.paint)}, core ready ${summary(page.ready)}`);
console.log(`  the floor (no script, no WebAssembly): first contentful paint ${summary(floor.paint)}`);
const ratio = values => (median(values) / median(floor.paint)).toFixed(2);
console.log(`  divided by the floor's first paint (goal: at most 1.2): ` +
            `first paint ${ratio(page.paint)}, core ready ${ratio(page.ready)}`);
