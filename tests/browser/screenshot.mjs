// The pictures of the identification page in the README, taken by the
// browser the tests use: the oaks' page with its directive files, at the
// width of a desktop screen (two characters used, the leaf margin opened
// with its note) and of a phone (one taxon left, identified).
//   node tests/browser/screenshot.mjs build/screenshot/oaks.html man/figures
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const [page_file, folder] = process.argv.slice(2).map((f) => path.resolve(f));
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pellux-chromium-"));
const browser = await puppeteer.launch({
  executablePath: process.env.PELLUX_CHROMIUM || "/usr/bin/chromium",
  headless: true,
  userDataDir: profile,
  args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--hide-scrollbars"],
});

// The page at a viewport and address, made ready by prepare, into a picture.
async function take(name, viewport, hash, prepare) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(pathToFileURL(page_file).href + hash, { waitUntil: "load" });
  await page.waitForFunction(() => !/Loading/.test(document.getElementById("summary").textContent));
  await prepare(page);
  await page.screenshot({ path: path.join(folder, name) });
  await page.close();
}

try {
  fs.mkdirSync(folder, { recursive: true });
  await take("key-page-desktop.png", { width: 1280, height: 800 }, "#12=3&19=2", async (page) => {
    await page.click("#character-12 > summary");
    await page.click("#note-12 > summary");
    await page.focus("#c12s3");
  });
  await take("key-page-phone.png", { width: 390, height: 844, deviceScaleFactor: 2 }, "#17=4",
    async (page) => {
      await page.evaluate(() => window.scrollTo(0, 0));
    });
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
