// How fast the identification page of write_delta_key_html answers, in
// Debian's Chromium: the time from a change (a state ticked, a value typed,
// the tolerance changed, an observation removed) to the next frame drawn,
// measured in the page, and the time the page takes to load.
//   node bench/key_page.mjs PAGE.html [CHANGES]
// Prints one line of JSON: load_s, changes, median_ms, max_ms, script_median_ms (the
// page's own work, drawing aside), per_change (median by kind of change).
// Uses the browser test's puppeteer-core (tests/browser, npm ci).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, "..", "tests", "browser", "package.json"));
const puppeteer = require("puppeteer-core");

const page_file = path.resolve(process.argv[2]);
const rounds = Number(process.argv[3] || 5);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pellux-bench-chromium-"));
const browser = await puppeteer.launch({
  executablePath: process.env.PELLUX_CHROMIUM || "/usr/bin/chromium",
  headless: true,
  userDataDir: profile,
  protocolTimeout: 600000,
  args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--window-size=1280,900"],
});
try {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.setViewport({ width: 1280, height: 900 });
  const started = Date.now();
  await page.goto(pathToFileURL(page_file).href, { waitUntil: "load", timeout: 600000 });
  await page.waitForFunction(() => !/Loading/.test(document.getElementById("summary").textContent),
                             { timeout: 600000 });
  const load_s = (Date.now() - started) / 1000;

  // The changes: the first multistate and numeric characters in the list.
  const targets = await page.evaluate(() => ({
    state: document.querySelector("#character-list input[type=checkbox]").id,
    value: document.querySelector("#character-list input[type=text]").id,
  }));
  // One change, timed from the event to the frame after it.
  const timed = (action) => page.evaluate(async (action) => {
    const t0 = performance.now();
    if (action.kind === "click") {
      document.getElementById(action.id).click();
    } else if (action.kind === "type") {
      const input = document.getElementById(action.id);
      input.value = action.value;
      input.dispatchEvent(new Event("change", { bubbles: true }));
    } else if (action.kind === "select") {
      const select = document.getElementById(action.id);
      select.value = action.value;
      select.dispatchEvent(new Event("change", { bubbles: true }));
    }
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    const total = performance.now() - t0;
    // The page's own answer (identification, best characters, lists), without drawing.
    const updates = performance.getEntriesByName("pellux-update");
    const script = updates.length ? updates[updates.length - 1].duration : NaN;
    performance.clearMeasures("pellux-update");
    return { total, script };
  }, action);

  const per_change = {};
  const scripts = [];
  const record = (name, ms) => {
    (per_change[name] = per_change[name] || []).push(ms.total);
    scripts.push(ms.script);
  };
  for (let r = 0; r < rounds; r++) {
    record("state ticked", await timed({ kind: "click", id: targets.state }));
    record("value typed", await timed({ kind: "type", id: targets.value, value: String(10 + r) }));
    record("tolerance 1", await timed({ kind: "select", id: "tolerance", value: "1" }));
    record("state unticked", await timed({ kind: "click", id: targets.state }));
    record("tolerance 0", await timed({ kind: "select", id: "tolerance", value: "0" }));
    record("value removed", await timed({ kind: "type", id: targets.value, value: "" }));
  }
  const all = Object.values(per_change).flat().sort((a, b) => a - b);
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const result = {
    page: path.basename(page_file),
    megabytes: +(fs.statSync(page_file).size / 1e6).toFixed(1),
    load_s: +load_s.toFixed(2),
    changes: all.length,
    median_ms: +median(all).toFixed(1),
    max_ms: +all[all.length - 1].toFixed(1),
    script_median_ms: +median(scripts).toFixed(1),
    per_change: Object.fromEntries(Object.entries(per_change).map(([k, v]) => [k, +median(v).toFixed(1)])),
    errors,
  };
  console.log(JSON.stringify(result));
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
