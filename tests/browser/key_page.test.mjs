// The identification page in Debian's Chromium, driven as a person would:
// each sequence of write_pages.R is clicked and typed, then the taxa left,
// the taxa discarded, the best characters and the differences are compared
// with what R answers; the address is reloaded and must give the same page;
// Reset must give every taxon back; no error may reach the console.
//   PELLUX_BROWSER_PAGES=build/browser node --test key_page.test.mjs
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const pages = path.resolve(process.env.PELLUX_BROWSER_PAGES || "../../build/browser");
const chromium = process.env.PELLUX_CHROMIUM || "/usr/bin/chromium";
const LIST_LIMIT = 200; // rows a list of taxa shows
const sets = fs.readdirSync(pages).filter((f) => f.endsWith(".json")).sort();

let browser;
let profile;

before(async () => {
  profile = fs.mkdtempSync(path.join(os.tmpdir(), "pellux-chromium-"));
  // The network is closed: without these flags Chromium waits on connections.
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: [
      "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--window-size=1280,900",
    ],
  });
});

after(async () => {
  if (browser) await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
});

// A new tab on the page, with every console error and page error kept.
async function open(url) {
  const page = await browser.newPage();
  page.errors = [];
  page.on("console", (message) => {
    if (message.type() === "error") page.errors.push(message.text());
  });
  page.on("pageerror", (error) => page.errors.push(String(error)));
  await page.setViewport({ width: 1280, height: 900 });
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => !/Loading/.test(document.getElementById("summary").textContent));
  return page;
}

// A pause as a person makes before copying the address: the page writes it
// a tenth of a second after the last change.
const settle = (page) => page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 300)));

// Opens a character in the list, as a click on its heading does.
async function openCharacter(page, character) {
  const open = await page.$eval(`#character-${character}`, (d) => d.open);
  if (!open) await page.click(`#character-${character} > summary`);
}

async function perform(page, step) {
  switch (step.action) {
    case "check":
      await openCharacter(page, step.character);
      await page.click(`label[for="c${step.character}s${step.state}"]`);
      break;
    case "type": {
      await openCharacter(page, step.character);
      for (const [end, text] of [["from", step.from], ["to", step.to]]) {
        const selector = `#c${step.character}${end}`;
        await page.click(selector, { clickCount: 3 });
        await page.keyboard.press("Backspace");
        if (text !== null) await page.type(selector, String(text));
      }
      await page.keyboard.press("Enter");
      break;
    }
    case "tolerance":
      await page.focus("#tolerance");
      await page.select("#tolerance", String(step.value));
      break;
    case "remove":
      await page.click(`#used li[data-character="${step.character}"] button.remove`);
      break;
    case "reset":
      await page.click("#reset");
      break;
    default:
      throw new Error(`unknown step ${step.action}`);
  }
}

// What the page shows: taxa left and discarded, best characters, differences,
// the inputs ticked and typed.
function shown(page) {
  return page.evaluate(() => {
    const numbers = (selector, attribute) =>
      [...document.querySelectorAll(selector)].map((e) => Number(e.getAttribute(attribute)));
    return {
      left: numbers("#left li[data-item]", "data-item"),
      disagreements: [...document.querySelectorAll("#left li[data-item]")].map((li) => {
        const d = li.querySelector(".disagreements");
        return d ? Number(d.getAttribute("data-disagreements")) : 0;
      }),
      discarded: numbers("#discarded li[data-item]", "data-item"),
      best: numbers("#best li[data-character]", "data-character"),
      expected: numbers("#best li[data-character]", "data-expected"),
      differences: numbers("#differences-table tbody tr", "data-character"),
      ticked: [...document.querySelectorAll("#character-list input[type=checkbox]:checked")].map((i) => i.id),
      typed: [...document.querySelectorAll("#character-list input[type=text]")]
        .filter((i) => i.value !== "").map((i) => `${i.id}=${i.value}`),
      tolerance: document.getElementById("tolerance").value,
      summary: document.getElementById("summary").textContent,
      leftMore: document.getElementById("left-more").textContent,
    };
  });
}

for (const file of sets) {
  const set = JSON.parse(fs.readFileSync(path.join(pages, file), "utf8"));
  const url = pathToFileURL(path.join(pages, set.page)).href;

  describe(set.page, () => {
    for (const sequence of set.sequences) {
      test(sequence.name, async () => {
        const page = await open(url);
        for (const step of sequence.steps) await perform(page, step);
        const seen = await shown(page);
        const expected = sequence.expected;
        // The lists show their first LIST_LIMIT taxa.
        const cut = (taxa) => taxa.slice(0, LIST_LIMIT);
        if (expected.left) assert.deepEqual(seen.left, cut(expected.left), "taxa left");
        if (expected.disagreements) assert.deepEqual(seen.disagreements, cut(expected.disagreements), "disagreements");
        if (expected.discarded) assert.deepEqual(seen.discarded, cut(expected.discarded), "taxa discarded, by disagreements");
        if (expected.left && expected.left.length > LIST_LIMIT) {
          assert.match(seen.leftMore, new RegExp(`\\(${expected.left.length} in all\\)$`), "taxa left counted");
        }
        if (expected.best) assert.deepEqual(seen.best, expected.best, "best characters");
        if (expected.expected_left) {
          expected.expected_left.forEach((e, k) => assert.ok(Math.abs(seen.expected[k] - e) < 1e-9, `expected left of ${seen.best[k]}`));
        }
        if (expected.differences) assert.deepEqual(seen.differences, expected.differences, "differences");

        // The address holds the state: the same page again from it, once the
        // address has followed (the page writes it shortly after a change).
        await settle(page);
        const again = await open(page.url());
        assert.deepEqual(await shown(again), seen, "the page reloaded from its address");
        await again.close();

        // Reset gives every taxon back and empties the address.
        await page.click("#reset");
        const cleared = await shown(page);
        assert.equal(cleared.left.length, Math.min(set.items, LIST_LIMIT), "taxa left after Reset");
        assert.deepEqual(cleared.ticked, [], "ticked after Reset");
        assert.deepEqual(cleared.typed, [], "typed after Reset");
        assert.equal(new URL(page.url()).hash, "", "address after Reset");
        assert.deepEqual(page.errors, [], "console errors");
        await page.close();
      });
    }
  });
}

// Each taxon listed opens its description, which must be delta_describe's
// HTML: both are read by the browser, so that they compare as it shows them.
for (const file of sets) {
  const set = JSON.parse(fs.readFileSync(path.join(pages, file), "utf8"));
  test(`${set.page}: the taxa open their descriptions as delta_describe writes them`, async () => {
    const page = await open(pathToFileURL(path.join(pages, set.page)).href);
    const listed = await page.$$eval("#left li[data-item]", (rows) => rows.map((r) => Number(r.getAttribute("data-item"))));
    // At most 40 of them, spread over the list.
    const step = Math.max(1, Math.ceil(listed.length / 40));
    for (let k = 0; k < listed.length; k += step) {
      const item = listed[k];
      await page.click(`#left li[data-item="${item}"] button.taxon`);
      const seen = await page.evaluate((expected) => {
        const written = document.createElement("div");
        written.innerHTML = expected;
        const body = document.getElementById("description-body");
        return { open: document.getElementById("description").open, shown: body.innerHTML,
                 expected: written.innerHTML };
      }, set.descriptions[item - 1]);
      assert.ok(seen.open, `the description of taxon ${item} opens`);
      if (set.descriptions[item - 1] !== "") {
        assert.equal(seen.shown, seen.expected, `the description of taxon ${item}`);
      }
      await page.click("#description-close");
    }
    assert.deepEqual(page.errors, [], "console errors");
    await page.close();
  });
}

describe("keyboard alone", () => {
  test("a character opened, a state ticked and a taxon's description read without the mouse", async () => {
    const set = JSON.parse(fs.readFileSync(path.join(pages, "oaks.json"), "utf8"));
    const page = await open(pathToFileURL(path.join(pages, set.page)).href);
    await page.focus("#search");
    await page.keyboard.type("leaf margin");
    await page.keyboard.press("Tab");
    const focused = () => page.evaluate(() => {
      const e = document.activeElement;
      return e.id || e.tagName + ":" + (e.parentElement && e.parentElement.id);
    });
    assert.equal(await focused(), "SUMMARY:character-12", "the first character found gets the focus next");
    // The focus must show.
    const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
    assert.notEqual(outline, "none", "visible focus");
    await page.keyboard.press("Enter");
    await page.keyboard.press("Tab");
    assert.equal(await focused(), "c12s1");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Space");
    assert.deepEqual((await shown(page)).left, [1, 2, 3, 4, 5, 6, 9, 10]);
    // Each input has its label.
    const unlabelled = await page.evaluate(() =>
      [...document.querySelectorAll("input, select")].filter((i) => i.labels.length === 0).map((i) => i.id));
    assert.deepEqual(unlabelled, []);
    await page.focus("#left li[data-item] button.taxon");
    await page.keyboard.press("Enter");
    const dialog = await page.evaluate(() => ({
      open: document.getElementById("description").open,
      title: document.getElementById("description-title").textContent,
      text: document.getElementById("description-body").textContent,
    }));
    assert.deepEqual([dialog.open, dialog.title], [true, "Quercus robur L."]);
    assert.match(dialog.text, /^\(1\) Authority, synonyms and common names .*\. \(2\) Habit tree\. \(3\) Height \(15–\)25–35\(–45\) m\. .*\.$/s,
      "the description delta_describe writes");
    await page.keyboard.press("Escape");
    assert.equal(await page.evaluate(() => document.getElementById("description").open), false);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});
