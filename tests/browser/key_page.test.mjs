// The identification page in Debian's Chromium, driven as a person would:
// each sequence of write_pages.R is clicked and typed (states ticked on
// their images too, match settings changed, steps undone), then the taxa
// left, the taxa discarded, the best characters, the differences and, where
// the sequence asks, one taxon's separation, diagnosis and similar taxa and
// the summary of the taxa left are compared with what R answers; the address
// is reloaded and must give the same page; Reset must give every taxon
// back; no error may reach the console. Then the texts (no RTF or DELTA
// code shows, hostile texts stay text), images, notes, groups, layouts and
// the keyboard.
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
const setOf = (name) => JSON.parse(fs.readFileSync(path.join(pages, `${name}.json`), "utf8"));
const urlOf = (set) => pathToFileURL(path.join(pages, set.page)).href;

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

// A new tab on the page, with every console error, page error and request kept.
async function open(url, viewport = { width: 1280, height: 900 }) {
  const page = await browser.newPage();
  page.errors = [];
  page.requests = [];
  page.on("console", (message) => {
    if (message.type() === "error") page.errors.push(message.text());
  });
  page.on("pageerror", (error) => page.errors.push(String(error)));
  page.on("request", (request) => page.requests.push(request.url()));
  await page.setViewport(viewport);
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

// Opens the match settings, and sets a check box as asked.
async function setFlag(page, id, value) {
  const open = await page.$eval("#match-settings", (d) => d.open);
  if (!open) await page.click("#match-settings > summary");
  const checked = await page.$eval(`#${id}`, (input) => input.checked);
  if (checked !== value) await page.click(`label[for="${id}"]`);
}

async function perform(page, step) {
  switch (step.action) {
    case "check":
      await openCharacter(page, step.character);
      await page.click(`label[for="c${step.character}s${step.state}"]`);
      break;
    case "hotspot": {
      await openCharacter(page, step.character);
      const selector = `#images-${step.character} .hotspot[data-state="${step.state}"]`;
      await page.waitForSelector(selector);
      await page.click(selector);
      break;
    }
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
    case "match": {
      const open = await page.$eval("#match-settings", (d) => d.open);
      if (!open) await page.click("#match-settings > summary");
      await page.select("#match", step.value);
      break;
    }
    case "unknown":
      await setFlag(page, "match-unknown", step.value);
      break;
    case "inapplicable":
      await setFlag(page, "match-inapplicable", step.value);
      break;
    case "undo":
      await page.click("#undo");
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
// the inputs ticked and typed, the settings.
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
      match: document.getElementById("match").value,
      unknown: document.getElementById("match-unknown").checked,
      inapplicable: document.getElementById("match-inapplicable").checked,
      summary: document.getElementById("summary").textContent,
      identified: document.getElementById("identified").hidden ? null
        : Number(document.getElementById("identified").getAttribute("data-item")),
      leftMore: document.getElementById("left-more").textContent,
    };
  });
}

// Opens a taxon's dialog from the list that shows it.
async function openTaxon(page, item) {
  const button = await page.$(`#left li[data-item="${item}"] button.taxon`) ||
    await page.$(`#discarded li[data-item="${item}"] button.taxon`);
  assert.ok(button, `taxon ${item} is listed`);
  // Rows off the screen are laid out once they come into view: the row is
  // brought there first, so that the click lands where it is.
  await button.evaluate((b) => b.scrollIntoView({ block: "center" }));
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  await button.click();
  await page.waitForFunction(() => document.getElementById("description").open);
  await described(page);
}

// Waits for the taxon's description, which the page reads from its block
// of descriptions (inflating it first where it is deflated).
function described(page) {
  return page.waitForSelector("#description-body .description, #description-body .attributes");
}

// The tools of the taxon open in its dialog.
async function tools(page, item, level) {
  await openTaxon(page, item);
  await page.click("#tool-separate");
  const separate = await page.$$eval("#separate-table tbody tr", (rows) => rows.map((r) => ({
    character: Number(r.getAttribute("data-character")), separated: Number(r.getAttribute("data-separated")),
  })));
  await page.click("#tool-diagnose");
  if (String(level) !== await page.$eval("#diagnosis-level", (s) => s.value)) {
    await page.select("#diagnosis-level", String(level));
  }
  const diagnosis = await page.$$eval("#diagnosis dt[data-character]", (dts) => dts.map((d) => Number(d.getAttribute("data-character"))));
  const unresolved = await page.$$eval("#diagnosis-unresolved li", (lis) => lis.map((l) => Number(l.getAttribute("data-item"))));
  await page.click("#tool-similar");
  const similar = await page.$$eval("#similar-table tbody tr", (rows) => rows.map((r) => ({
    item: Number(r.getAttribute("data-item")), differences: Number(r.getAttribute("data-differences")),
    agreements: Number(r.getAttribute("data-agreements")),
  })));
  await page.click("#description-close");
  return { separate, diagnosis, unresolved, similar };
}

async function summaryRows(page) {
  const open = await page.$eval("#summary-section", (d) => d.open);
  if (!open) await page.click("#summary-section > summary");
  await page.waitForSelector("#summary-rows");
  return page.$$eval("#summary-rows tbody tr", (rows) => rows.map((r) => {
    const read = (name) => Number(r.getAttribute(`data-${name}`));
    return {
      character: read("character"), recorded: read("recorded"), implicit: read("implicit"),
      unknown: read("unknown"), inapplicable: read("inapplicable"), not_coded: read("not-coded"),
      states: r.getAttribute("data-states"),
      range: r.hasAttribute("data-range") ? r.getAttribute("data-range").split(",").map(Number) : null,
    };
  }));
}

for (const file of sets) {
  const set = JSON.parse(fs.readFileSync(path.join(pages, file), "utf8"));
  const url = urlOf(set);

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
        assert.equal(seen.identified, expected.identified ? expected.identified[0] : null, "one taxon left is identified");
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

        if (expected.tools) {
          const found = await tools(page, expected.tools.item, expected.tools.level);
          assert.deepEqual(found.separate, expected.tools.separate, "separate");
          assert.deepEqual(found.diagnosis, expected.tools.diagnosis, "diagnose: the characters");
          assert.deepEqual(found.unresolved, expected.tools.unresolved.slice(0, LIST_LIMIT), "diagnose: the taxa unresolved");
          assert.deepEqual(found.similar, expected.tools.similar, "similar taxa");
        }
        if (expected.summary) {
          assert.deepEqual(await summaryRows(page), expected.summary, "summary of the taxa left");
        }

        // Reset gives every taxon back and empties the address.
        await page.click("#reset");
        const cleared = await shown(page);
        assert.equal(cleared.left.length, Math.min(set.items, LIST_LIMIT), "taxa left after Reset");
        assert.deepEqual(cleared.ticked, [], "ticked after Reset");
        assert.deepEqual(cleared.typed, [], "typed after Reset");
        assert.deepEqual([cleared.match, cleared.unknown, cleared.inapplicable, Number(cleared.tolerance)],
          [set.defaults.match, set.defaults.unknown, set.defaults.inapplicable, set.defaults.tolerance],
          "settings after Reset");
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
    const page = await open(urlOf(set));
    const listed = await page.$$eval("#left li[data-item]", (rows) => rows.map((r) => Number(r.getAttribute("data-item"))));
    // At most 40 of them, spread over the list.
    const step = Math.max(1, Math.ceil(listed.length / 40));
    for (let k = 0; k < listed.length; k += step) {
      const item = listed[k];
      await page.click(`#left li[data-item="${item}"] button.taxon`);
      await described(page);
      const seen = await page.evaluate((expected) => {
        const written = document.createElement("div");
        written.innerHTML = expected;
        const body = document.querySelector("#description-body .description");
        return { open: document.getElementById("description").open, shown: body ? body.innerHTML : "",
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

// Everything the page shows of the data, characters, notes and a few
// descriptions opened, holds no RTF or DELTA code; every character's short
// name is its own.
for (const file of sets) {
  const set = JSON.parse(fs.readFileSync(path.join(pages, file), "utf8"));
  test(`${set.page}: the texts show no RTF or DELTA code, and name each character apart`, async () => {
    const page = await open(urlOf(set));
    await page.evaluate(() => document.querySelectorAll("details").forEach((d) => { d.open = true; }));
    if (await page.$("#best-all")) await page.click("#best-all");
    const names = await page.$$eval("#best li[data-character] .character-name", (nodes) => nodes.map((n) => n.textContent));
    assert.equal(new Set(names).size, names.length, "the best characters' names are their own");
    const texts = [await page.evaluate(() => document.body.innerText)];
    const listed = await page.$$eval("#left li[data-item]", (rows) => rows.map((r) => Number(r.getAttribute("data-item"))));
    for (const item of [listed[0], listed[Math.floor(listed.length / 2)]]) {
      await openTaxon(page, item);
      texts.push(await page.evaluate(() => document.getElementById("description").innerText));
      await page.click("#description-close");
    }
    for (const text of texts) {
      const raw = text.match(/\\[a-z]+[0-9]*|\\'[0-9a-f]{2}|\{\}|<<|>>/i);
      assert.equal(raw, null, `raw code shown: ${raw && text.slice(Math.max(0, raw.index - 40), raw.index + 40)}`);
    }
    assert.deepEqual(page.errors, [], "console errors");
    await page.close();
  });
}

describe("texts formatted as RTF says", () => {
  test("notes, units and states of the oaks' directives", async () => {
    const page = await open(urlOf(setOf("oaks-directives")));
    await openCharacter(page, 12);
    await page.click("#note-12 > summary");
    const note = await page.evaluate(() => {
      const text = document.querySelector("#note-12 .note-text");
      return { html: text.innerHTML, text: text.textContent };
    });
    assert.match(note.html, /<i>fully grown<\/i>/, "italics");
    assert.match(note.html, /mm<sup>2<\/sup>/, "a superscript");
    assert.match(note.text, /leaf\u2013not a shoot leaf; 5 mm2 at 20\u00b0\. See also <character> 13\.$/, "dashes, degrees, the note's text");
    const title = await page.evaluate(() => [document.title, document.getElementById("title").textContent]);
    assert.deepEqual(title, ["Oaks of Europe and North America", "Oaks of Europe and North America"], "the HEADING as title");
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("the sample's comments, italics and notes", async () => {
    const set = setOf("sample");
    const page = await open(urlOf(set));
    const seen = await page.evaluate(() => ({
      label: document.querySelector("#label-2").innerHTML,
      note: document.querySelector("#note-19 .note-text").innerHTML,
      excluded: [88, 89].map((c) => document.getElementById(`character-${c}`)),
    }));
    assert.match(seen.label, /^<span class="comment">&lt;mature&gt;<\/span> culms <span class="comment">&lt;maximum height/, "comments in their brackets");
    assert.match(seen.note, /<i>Dactylis<\/i>/, "italics in a note");
    assert.deepEqual(seen.excluded, [null, null], "EXCLUDE CHARACTERS leaves characters out");
    await page.close();
  });
});

describe("images", () => {
  test("embedded, with regions that tick states; a missing file shown as its caption", async () => {
    const page = await open(urlOf(setOf("oaks-directives")));
    await openCharacter(page, 12);
    await page.waitForSelector("#images-12 figure");
    const figure = await page.evaluate(() => {
      const node = document.querySelector("#images-12 figure");
      return {
        src: node.querySelector("img").getAttribute("src").slice(0, 22),
        caption: node.querySelector("figcaption").innerHTML,
        hotspots: [...node.querySelectorAll(".hotspot")].map((h) => h.getAttribute("data-state")),
        boxes: [...node.querySelectorAll(".state-box")].map((b) => b.textContent),
        feature: node.querySelector(".overlay:not(.state-box)").textContent,
      };
    });
    assert.equal(figure.src, "data:image/png;base64,", "embedded as data");
    assert.equal(figure.caption, "Leaf <i>margins</i>", "the subject as caption");
    assert.deepEqual(figure.hotspots, ["1", "2", "3"]);
    assert.deepEqual(figure.boxes, ["entire", "toothed <serrate to spiny, not lobed>", "deeply lobed"], "state texts, n and t=");
    assert.equal(figure.feature, "leaf margin");
    await page.click("#images-12 .state-box[data-state='2']");
    assert.deepEqual((await shown(page)).ticked, ["c12s2"], "a state's box ticks it");
    await openCharacter(page, 19);
    await page.waitForSelector("#images-19 figure");
    const missing = await page.$eval("#images-19 figure", (f) => ({ cls: f.className, text: f.textContent, img: !!f.querySelector("img") }));
    assert.deepEqual(missing, { cls: "image missing", text: "Acorn cups", img: false });
    await openTaxon(page, 1);
    const taxon = await page.evaluate(() => {
      const f = document.querySelector("#description-body figure");
      return { caption: f.querySelector("figcaption").innerHTML, overlay: f.querySelector(".overlay").textContent };
    });
    assert.deepEqual(taxon, { caption: "Habit of <i>Q. robur</i>", overlay: "Quercus robur L." });
    assert.deepEqual(page.errors, []);
    assert.deepEqual(page.requests.filter((u) => !/^(file|data):/.test(u)), [], "no request leaves the machine");
    await page.close();
  });
});

describe("groups of characters and taxa", () => {
  test("keywords and headings filter the lists", async () => {
    const page = await open(urlOf(setOf("oaks-directives")));
    const options = await page.$$eval("#character-group option", (o) => o.map((x) => x.textContent));
    assert.deepEqual(options.slice(-5), ["leaves", "acorns", "Habit", "Leaves", "Acorns \u2013 and their cups"]);
    const value = await page.$$eval("#character-group option", (o) => o.find((x) => x.textContent === "acorns").value);
    await page.select("#character-group", value);
    const visible = await page.$$eval("#character-list details.character", (d) => d.filter((x) => !x.hidden).map((x) => Number(x.id.slice(10))));
    assert.deepEqual(visible, [19, 20, 21, 22, 23]);
    const best = (await shown(page)).best;
    assert.ok(best.length > 0 && best.every((c) => c >= 19 && c <= 23), "best characters of the group");
    const taxa = await page.$$eval("#taxon-group option", (o) => o.map((x) => x.textContent));
    assert.deepEqual(taxa, ["All taxa", "red oaks"]);
    await page.select("#taxon-group", "0");
    assert.deepEqual((await shown(page)).left, [4, 5, 6]);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe("hostile texts", () => {
  test("stay text: no script of the data runs, nothing but the page's own markup", async () => {
    const page = await open(urlOf(setOf("hostile")));
    await page.evaluate(() => document.querySelectorAll("details").forEach((d) => { d.open = true; }));
    await openTaxon(page, 1);
    const seen = await page.evaluate(() => ({
      pwned: window.pwned,
      title: document.title,
      heading: document.getElementById("title").textContent,
      name: document.querySelector("#left li[data-item='1'] .taxon-name").textContent,
      dialog: document.getElementById("description-title").textContent,
      tags: [...new Set([...document.body.querySelectorAll("*")].map((e) => e.tagName.toLowerCase()))].sort(),
      state: document.querySelector("label[for='c1s2']").textContent,
      note: document.querySelector("#note-1 .note-text").textContent,
      group: [...document.querySelectorAll("#character-group option")].map((o) => o.textContent).pop(),
      unit: document.querySelector("label[for='c2from']").textContent,
      escaped: document.getElementById("label-4").textContent,
      rtfUnit: document.querySelector("label[for='c5from']").textContent,
    }));
    assert.equal(seen.pwned, undefined, "no script from the data ran");
    // The title is text, the page's template markers in it too.
    assert.equal(seen.title, "</title><script>window.pwned=10</script> & <b>title</b> /* script */ <!-- data -->");
    assert.equal(seen.heading, seen.title);
    // In an item name every bracket delimits a comment: the name is what
    // they leave, and its comments follow it in the taxon's dialog.
    assert.equal(seen.name, "Evil window.pwned=3 & co");
    assert.equal(seen.dialog, "Evil window.pwned=3 & co /script; script; /script; img src=y onerror=window.pwned=4");
    assert.equal(seen.state, "</script> <script>window.pwned=2</script> oval");
    assert.equal(seen.note, "<script>window.pwned=7</script> and <img src=z onerror=window.pwned=8>");
    assert.equal(seen.group, "<b>group</b>");
    assert.equal(seen.unit, "Value, or from (mm<sup>2</sup>)");
    // Markup hidden behind RTF escapes (\u60? for "<", \'3c) is text too.
    assert.equal(seen.escaped, "<script>window.pwned=11</script> <b>hidden</b>");
    assert.equal(seen.rtfUnit, "Value, or from (cm <i>)");
    const own = ["a", "b", "button", "caption", "dd", "details", "dialog", "div", "dl", "dt", "fieldset", "figcaption",
      "figure", "h1", "h2", "h3", "header", "i", "input", "label", "li", "main", "ol", "option", "p", "script",
      "section", "select", "span", "sub", "summary", "sup", "table", "tbody", "td", "th", "thead", "tr", "ul"];
    assert.deepEqual(seen.tags.filter((t) => !own.includes(t)), [], "only the page's own elements");
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe("layout", () => {
  test("one column on a phone, two at 1280 px, the result alone in print", async () => {
    const set = setOf("sample");
    for (const [width, columns] of [[390, 1], [699, 1], [1280, 2]]) {
      const page = await open(urlOf(set), { width, height: 844 });
      const seen = await page.evaluate(() => ({
        characters: document.getElementById("characters").getBoundingClientRect().left,
        result: document.getElementById("result").getBoundingClientRect().left,
        overflow: document.scrollingElement.scrollWidth - window.innerWidth,
      }));
      assert.equal(seen.result > seen.characters ? 2 : 1, columns, `columns at ${width} px`);
      assert.ok(seen.overflow <= 0, `no sideways scrolling at ${width} px`);
      if (width === 1280) {
        await page.emulateMediaType("print");
        const printed = await page.evaluate(() => ({
          characters: getComputedStyle(document.getElementById("characters")).display,
          result: getComputedStyle(document.getElementById("result")).display,
        }));
        assert.deepEqual(printed, { characters: "none", result: "block" });
      }
      await page.close();
    }
  });

  test("a long description opens at its top, its title in focus", async () => {
    const set = setOf("sample");
    const page = await open(urlOf(set), { width: 390, height: 600 });
    await openTaxon(page, 1);
    const seen = await page.evaluate(() => {
      const dialog = document.getElementById("description");
      return { top: dialog.scrollTop, tall: dialog.scrollHeight > dialog.clientHeight, focus: document.activeElement.id };
    });
    assert.deepEqual(seen, { top: 0, tall: true, focus: "description-title" });
    await page.close();
  });
});

describe("keyboard alone", () => {
  test("a character opened, a state ticked and a taxon's description read without the mouse", async () => {
    const set = setOf("oaks");
    const page = await open(urlOf(set));
    await page.focus("#search");
    await page.keyboard.type("leaf margin");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Tab");
    const focused = () => page.evaluate(() => {
      const e = document.activeElement;
      return e.id || e.tagName + ":" + (e.parentElement && e.parentElement.id);
    });
    assert.equal(await focused(), "SUMMARY:character-12", "the first character found gets the focus after the group menu");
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
    await page.focus("#undo");
    await page.keyboard.press("Enter");
    assert.equal((await shown(page)).left.length, 12, "Undo from the keyboard");
    await page.focus("#left li[data-item] button.taxon");
    await page.keyboard.press("Enter");
    await described(page);
    const dialog = await page.evaluate(() => ({
      open: document.getElementById("description").open,
      title: document.getElementById("description-title").textContent,
      text: document.getElementById("description-body").textContent,
    }));
    assert.deepEqual([dialog.open, dialog.title], [true, "Quercus robur L. pedunculate oak"]);
    assert.match(dialog.text, /^\(1\) Authority, synonyms and common names .*\. \(2\) Habit tree\. \(3\) Height \(15–\)25–35\(–45\) m\. .*\.$/s,
      "the description delta_describe writes");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Enter");
    assert.equal(await page.evaluate(() => document.getElementById("description-body").getAttribute("data-tool")), "separate",
      "the tools from the keyboard");
    await page.keyboard.press("Escape");
    assert.equal(await page.evaluate(() => document.getElementById("description").open), false);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test("a state ticked from its image's region", async () => {
    const page = await open(urlOf(setOf("oaks-directives")));
    await openCharacter(page, 12);
    await page.waitForSelector("#images-12 .hotspot");
    await page.focus("#images-12 .hotspot[data-state='3']");
    await page.keyboard.press("Enter");
    assert.deepEqual((await shown(page)).ticked, ["c12s3"]);
    await page.close();
  });
});
