// Lighthouse's audits of a page, as a phone and as a desktop, in Debian's
// chromium (headless).
//
// Usage: node lighthouse.mjs URL REPORT_FOLDER
// Runs the Lighthouse of this folder's package-lock.json twice: with its
// mobile settings (a phone's screen, a 4× slower processor and a slow 4G
// network, simulated) and with its desktop preset. Prints for each the
// scores of the four categories, the audits that fail in accessibility, best
// practices and SEO (those that weigh nothing in the score too, marked so),
// and the first contentful paint, the largest contentful paint and the total
// blocking time; keeps each JSON report in REPORT_FOLDER.
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import path from "node:path";

const [url, reports] = process.argv.slice(2);
if (!url || !reports)
  throw new Error("usage: node lighthouse.mjs URL REPORT_FOLDER");
const cli = new URL("node_modules/lighthouse/cli/index.js", import.meta.url).pathname;
const chromium = process.env.DOSIVANE_CHROMIUM || "/usr/bin/chromium";

function lighthouse(formFactor, report) {
  const args = [cli, url, "--quiet", "--output=json", `--output-path=${report}`,
                "--only-categories=performance,accessibility,best-practices,seo",
                // Root needs chromium's sandbox off.
                "--chrome-flags=--headless=new --no-sandbox --disable-gpu"];
  if (formFactor === "desktop")
    args.push("--preset=desktop");
  return new Promise((resolve, reject) => {
    const run = spawn(process.execPath, args, { env: { ...process.env, CHROME_PATH: chromium }, stdio: "inherit" });
    run.on("error", reject);
    run.on("exit", code => code === 0 ? resolve() : reject(new Error(`Lighthouse (${formFactor}) ended with code ${code}`)));
  });
}

const categories = ["performance", "accessibility", "best-practices", "seo"];
const metrics = [["first-contentful-paint", "FCP"], ["largest-contentful-paint", "LCP"], ["total-blocking-time", "TBT"]];

for (const formFactor of ["mobile", "desktop"]) {
  const report = path.join(reports, `lighthouse-${formFactor}.json`);
  await lighthouse(formFactor, report);
  const result = JSON.parse(readFileSync(report, "utf8"));
  if (result.runtimeError)
    throw new Error(`Lighthouse (${formFactor}): ${result.runtimeError.code}: ${result.runtimeError.message}`);
  const score = id => result.categories[id].score === null ? "n/a" : Math.round(result.categories[id].score * 100);
  console.log(`Lighthouse ${result.lighthouseVersion}, ${formFactor}: ` +
              categories.map(id => `${result.categories[id].title} ${score(id)}`).join(", "));
  console.log("  " + metrics.map(([id, name]) => `${name} ${result.audits[id].displayValue}`).join(", "));
  for (const id of categories.slice(1)) {
    for (const { id: audit, weight } of result.categories[id].auditRefs) {
      const { score, scoreDisplayMode, title } = result.audits[audit];
      if (score !== null && score < 1 && scoreDisplayMode !== "informative")
        console.log(`  fails (${id}${weight ? "" : ", not scored"}): ${audit}: ${title}`);
    }
  }
}
