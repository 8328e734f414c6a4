// The picture of the identification page in the README, taken by the browser
// the tests use: the oaks' page with two characters used and one opened.
//   node tests/browser/screenshot.mjs build/browser/oaks.html man/figures/key-page-oaks.png
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const [page_file, picture] = process.argv.slice(2).map((f) => path.resolve(f));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pellux-chromium-"));
const browser = await puppeteer.launch({
  executablePath: process.env.PELLUX_CHROMIUM || "/usr/bin/chromium",
  headless: true,
  userDataDir: profile,
  args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--hide-scrollbars", "--window-size=1200,820"],
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1200, height: 820 });
  await page.goto(pathToFileURL(page_file).href + "#12=3&19=2", { waitUntil: "load" });
  await page.waitForFunction(() => !/Loading/.test(document.getElementById("summary").textContent));
  await page.click("#character-12 > summary");
  await page.focus("#c12s3");
  fs.mkdirSync(path.dirname(picture), { recursive: true });
  await page.screenshot({ path: picture });
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
