// What the start-up benchmarks share: when a page first paints, when its core
// is ready, and the medians and ranges they print.

// Run in the page before its scripts (evaluateOnNewDocument): records the
// time data-etat becomes "pret", in performance.now() time, as
// window.dosivanePret.
export function recordReady() {
  new MutationObserver(() => {
    if (window.dosivanePret === undefined && document.documentElement?.dataset.etat === "pret")
      window.dosivanePret = performance.now();
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ["data-etat"] });
}

// The page's first-contentful-paint, in ms from the start of its navigation.
export async function firstContentfulPaint(page) {
  const paint = await page.evaluate(() => new Promise(resolve => {
    setTimeout(() => resolve(null), 30_000);
    new PerformanceObserver(list => {
      const entry = list.getEntriesByName("first-contentful-paint")[0];
      if (entry)
        resolve(entry.startTime);
    }).observe({ type: "paint", buffered: true });
  }));
  if (paint === null)
    throw new Error(`waited 30 s for the first-contentful-paint of ${page.url()}`);
  return paint;
}

// Waits until `predicate`, run in the page, is true.
export async function waitFor(page, what, predicate, timeout = 120_000) {
  try {
    await page.waitForFunction(predicate, { timeout, polling: 5 });
  } catch (error) {
    throw new Error(`waited ${timeout / 1000} s for ${what} at ${page.url()}`, { cause: error });
  }
}

// The time the page's core is ready: data-etat "pret", as recordReady saw it.
export async function coreReady(page) {
  await waitFor(page, 'data-etat "pret"', () => document.documentElement.dataset.etat === "pret");
  return page.evaluate(() => window.dosivanePret ?? performance.now());
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// "448 ms (median of 15, 292–4812 ms)".
export function summary(values, digits = 0) {
  return `${median(values).toFixed(digits)} ms (median of ${values.length}, ` +
         `${Math.min(...values).toFixed(digits)}–${Math.max(...values).toFixed(digits)} ms)`;
}
