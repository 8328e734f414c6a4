// The identification page of write_delta_key_html: reads the data set from
// the JSON element "key-data" and answers every change of the observations.
// Sets of taxa are bitsets (Uint32Array, taxon n in bit (n - 1) % 32 of word
// (n - 1) / 32), so that a change costs a few passes over words.
(function () {
  "use strict";

  var LIST_LIMIT = 200; // taxa shown in a list; the rest are counted
  var BEST_SHOWN = 10; // best characters shown before "Show all"
  var DIFFERENCES_ALL_LEFT = 8; // taxa left compared without ticking them

  var dataNode = document.getElementById("key-data");
  var data = JSON.parse(dataNode.textContent);
  var itemsNb = data.matrix.items;
  var wordsNb = data.matrix.words;
  var bits = wordsOf(decodeBase64(data.matrix.bits));
  // The data's text and the sets' base64 are read: the memory goes back.
  dataNode.textContent = "";
  data.matrix.bits = null;
  var characters = data.characters.map(readCharacter);
  var usable = characters.filter(function (c) { return c.kind !== "text"; });
  var comments = readComments(data.comments);

  // What the user has observed: character number -> {states: [..]} or {low, high}.
  var observed = new Map();
  var order = []; // the characters observed, in the order they were used
  var tolerance = 0;
  var compared = new Set(); // taxa ticked for the differences
  var showAllBest = false;
  var result = null;

  // ---- Reading the data -------------------------------------------------

  function decodeBase64(text) {
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var k = 0; k < binary.length; k++) bytes[k] = binary.charCodeAt(k);
    return bytes;
  }

  // Little-endian 32-bit words, whatever the machine's byte order.
  function wordsOf(bytes) {
    var words = new Uint32Array(bytes.length >> 2);
    for (var w = 0, b = 0; w < words.length; w++, b += 4) {
      words[w] = (bytes[b] | bytes[b + 1] << 8 | bytes[b + 2] << 16 | bytes[b + 3] << 24) >>> 0;
    }
    return words;
  }

  function setAt(index) {
    return index < 0 ? null : bits.subarray(index * wordsNb, (index + 1) * wordsNb);
  }

  function readCharacter(texts, k) {
    var m = data.matrix.characters[k];
    var c = {
      number: k + 1,
      feature: texts.feature || texts.full || "character " + (k + 1),
      full: texts.full || "",
      unit: texts.unit || "",
      states: texts.states.map(function (s, j) { return s || texts.full_states[j] || "state " + (j + 1); }),
      fullStates: texts.full_states,
      kind: m.kind,
      ordered: m.ordered,
      implicit: m.implicit,
      unknown: setAt(m.sets[0]),
      inapplicable: setAt(m.sets[1]),
      variable: setAt(m.sets[2]),
      implicitItems: setAt(m.sets[3]),
      stateSets: [],
      values: data.values[k]
    };
    for (var s = 0; s < m.states; s++) c.stateSets.push(setAt(m.sets[4 + s]));
    // Taxa that agree with any observation of the character.
    c.always = union([c.unknown, c.inapplicable, c.variable]);
    c.agreement = null; // the taxa agreeing with the last observation, and that observation
    if (m.kind === "numeric") {
      var coded = setAt(m.sets[4]);
      var count = m.ranges.length / 2;
      c.codedItems = new Int32Array(count);
      c.low = new Float64Array(count);
      c.high = new Float64Array(count);
      var n = 0;
      forEachItem(coded, function (i) {
        c.codedItems[n] = i;
        c.low[n] = m.ranges[2 * n] === null ? NaN : m.ranges[2 * n];
        c.high[n] = m.ranges[2 * n + 1] === null ? NaN : m.ranges[2 * n + 1];
        n++;
      });
      if (m.keys) c.keySets = numericKeySets(c, m.keys, m.keyLabels);
    }
    c.groups = splitGroups(c);
    return c;
  }

  // For each key state, the taxa whose normal range overlaps it; a range no
  // key state covers, or no range at all, counts in every key state. The
  // labels are the parser's, as keys and exports show key states.
  function numericKeySets(c, keys, labels) {
    var sets = keys.map(function () { return new Uint32Array(wordsNb); });
    for (var n = 0; n < c.codedItems.length; n++) {
      var i = c.codedItems[n];
      var low = c.low[n];
      var high = c.high[n];
      var hit = [];
      if (!isNaN(low) && !isNaN(high)) {
        for (var k = 0; k < keys.length; k++) {
          if (keys[k][0] <= high && low <= keys[k][1]) hit.push(k);
        }
      }
      if (hit.length === 0) hit = keys.map(function (key, k) { return k; });
      for (var h = 0; h < hit.length; h++) sets[hit[h]][i >> 5] |= 1 << (i & 31);
    }
    return sets.map(function (set, k) {
      return { label: labels[k], items: set };
    });
  }

  // The taxa that could show each state of a character beyond those in
  // c.always, which could show any: what the best characters count. Null
  // for a character that cannot be ranked.
  function splitGroups(c) {
    var groups;
    if (c.kind === "multistate") {
      groups = c.stateSets;
    } else if (c.keySets) {
      groups = c.keySets.map(function (k) { return k.items; });
    } else {
      return null;
    }
    return groups.map(function (set) {
      var only = new Uint32Array(wordsNb);
      if (set !== null) {
        for (var w = 0; w < wordsNb; w++) only[w] = set[w] & ~c.always[w];
      }
      return only;
    });
  }

  // Attribute comments by taxon: "item,character" -> comment.
  function readComments(flat) {
    var found = new Map();
    for (var k = 0; k + 2 < flat.length; k += 3) found.set(flat[k] + "," + flat[k + 1], flat[k + 2]);
    return found;
  }

  // The values text of a taxon (0-based) for a character; null when it has no attribute.
  function valuesText(c, i) {
    return textOf(c.values, i);
  }

  // The text of a taxon (0-based) in a column of texts: {texts, width,
  // index}, each text once and per taxon the 1-based number of its text (0
  // for none) in `width` little-endian bytes of the base64 `index`. Only the
  // bytes of the taxon are decoded: a page opens few of them.
  function textOf(column, i) {
    var number = 0;
    for (var b = column.width - 1; b >= 0; b--) number = number * 256 + base64Byte(column.index, i * column.width + b);
    return number === 0 ? null : column.texts[number - 1];
  }

  var BASE64_DIGITS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  var base64Values = new Uint8Array(128); // "=" and anything else read as 0
  for (var digit = 0; digit < 64; digit++) base64Values[BASE64_DIGITS.charCodeAt(digit)] = digit;

  // Byte n of the bytes a base64 text stands for: bytes 3q to 3q + 2 are its
  // characters 4q to 4q + 3.
  function base64Byte(text, n) {
    var at = 4 * Math.floor(n / 3);
    var group = 0;
    for (var k = 0; k < 4; k++) group = group << 6 | base64Values[text.charCodeAt(at + k) & 127];
    return group >> 8 * (2 - n % 3) & 255;
  }

  // A taxon's description (0-based): its phrases, one per character it
  // describes, joined in one paragraph as delta_describe writes them in HTML.
  // Empty when it describes nothing.
  function descriptionOf(i) {
    var phrases = [];
    data.descriptions.forEach(function (column) {
      var phrase = textOf(column, i);
      if (phrase !== null) phrases.push(phrase);
    });
    return phrases.length ? "<p>" + phrases.join("") + "</p>" : "";
  }

  // ---- Sets of taxa -----------------------------------------------------

  function has(set, i) {
    return set !== null && (set[i >> 5] >>> (i & 31) & 1) === 1;
  }

  function union(sets) {
    var out = new Uint32Array(wordsNb);
    sets.forEach(function (set) {
      if (set === null) return;
      for (var w = 0; w < wordsNb; w++) out[w] |= set[w];
    });
    return out;
  }

  function popcount(x) {
    x -= x >>> 1 & 0x55555555;
    x = (x & 0x33333333) + (x >>> 2 & 0x33333333);
    return Math.imul(x + (x >>> 4) & 0x0f0f0f0f, 0x01010101) >>> 24;
  }

  function forEachItem(set, visit) {
    if (set === null) return;
    for (var w = 0; w < wordsNb; w++) {
      for (var word = set[w]; word !== 0; word &= word - 1) {
        visit(w * 32 + 31 - Math.clz32(word & -word));
      }
    }
  }

  // ---- Identification ---------------------------------------------------

  // The taxa that agree with an observation: those whose states or range
  // overlap it, and those unknown, inapplicable or variable for it.
  function agreeing(c, observation) {
    var out = c.always.slice();
    if (c.kind === "multistate") {
      observation.states.forEach(function (s) {
        var set = c.stateSets[s - 1];
        if (set === null) return;
        for (var w = 0; w < wordsNb; w++) out[w] |= set[w];
      });
    } else {
      for (var n = 0; n < c.codedItems.length; n++) {
        var low = c.low[n];
        var high = c.high[n];
        // A value that is no number says nothing: it agrees, as unknown.
        if (isNaN(low) || isNaN(high) || (low <= observation.high && observation.low <= high)) {
          var i = c.codedItems[n];
          out[i >> 5] |= 1 << (i & 31);
        }
      }
    }
    return out;
  }

  // The taxa agreeing with a character's observation, kept until the
  // observation changes: a change recomputes only its own character.
  function agreementOf(c, observation) {
    if (c.agreement === null || c.agreement.observation !== observation) {
      c.agreement = { observation: observation, set: agreeing(c, observation) };
    }
    return c.agreement.set;
  }

  var disagreements = new Uint16Array(itemsNb);
  var lastMask = itemsNb % 32 === 0 ? 0xffffffff : (1 << itemsNb % 32) - 1;

  // The taxa left (at most `tolerance` disagreements) and discarded, each
  // ordered by disagreements then taxon; a taxon's disagreeing characters
  // are looked up from the agreeing sets when it is shown.
  function identify() {
    disagreements.fill(0);
    var agree = order.map(function (number) { return agreementOf(characters[number - 1], observed.get(number)); });
    agree.forEach(function (set) {
      for (var w = 0; w < wordsNb; w++) {
        var word = ~set[w] & (w === wordsNb - 1 ? lastMask : 0xffffffff);
        for (; word !== 0; word &= word - 1) disagreements[w * 32 + 31 - Math.clz32(word & -word)]++;
      }
    });
    // Taxa by number of disagreements, in taxon order within each: a counting sort.
    var starts = new Int32Array(order.length + 2);
    for (var i = 0; i < itemsNb; i++) starts[disagreements[i] + 1]++;
    for (var d = 1; d < starts.length; d++) starts[d] += starts[d - 1];
    var leftNb = starts[Math.min(tolerance, order.length) + 1];
    var sorted = new Int32Array(itemsNb);
    for (i = 0; i < itemsNb; i++) sorted[starts[disagreements[i]]++] = i;
    var left = sorted.subarray(0, leftNb);
    var leftSet = new Uint32Array(wordsNb);
    for (var k = 0; k < leftNb; k++) leftSet[left[k] >> 5] |= 1 << (left[k] & 31);
    return {
      left: left,
      leftSet: leftSet,
      discarded: sorted.subarray(leftNb),
      disagreements: disagreements,
      disagreeing: function (t) {
        return order.filter(function (number, k) { return !has(agree[k], t); });
      }
    };
  }

  // The characters not used yet that split the taxa left, by the expected
  // number of taxa left once observed: sum(n_s^2) / sum(n_s), where n_s
  // counts the taxa that could show state s (unknown, inapplicable and
  // variable taxa in every state).
  function bestCharacters(left, leftNb) {
    var ranked;
    if (leftNb !== itemsNb) {
      ranked = rankCharacters(left, leftNb);
    } else {
      // Every taxon left, as before any observation: ranked once.
      if (rankedAll === null) rankedAll = rankCharacters(left, leftNb);
      ranked = rankedAll;
    }
    return ranked.filter(function (entry) { return !observed.has(entry.character.number); });
  }
  var rankedAll = null;

  function rankCharacters(left, leftNb) {
    // Only the words that hold a taxon left count.
    var live = new Int32Array(wordsNb);
    var liveNb = 0;
    for (var w = 0; w < wordsNb; w++) if (left[w] !== 0) live[liveNb++] = w;
    var ranked = [];
    for (var u = 0; u < usable.length; u++) {
      var c = usable[u];
      if (c.groups === null) continue;
      var always = c.always;
      var anyState = 0;
      for (var k = 0; k < liveNb; k++) anyState += popcount(always[live[k]] & left[live[k]]);
      var counts = [];
      var sum = 0;
      var squares = 0;
      var splits = false;
      for (var s = 0; s < c.groups.length; s++) {
        var only = c.groups[s];
        var n = anyState;
        for (k = 0; k < liveNb; k++) n += popcount(only[live[k]] & left[live[k]]);
        counts.push(n);
        sum += n;
        squares += n * n;
        if (n !== 0 && n !== leftNb) splits = true;
      }
      if (sum === 0 || !splits) continue;
      ranked.push({ character: c, expected: squares / sum, counts: counts });
    }
    ranked.sort(function (a, b) {
      return a.expected - b.expected || a.character.number - b.character.number;
    });
    return ranked;
  }

  // The characters for which two of the taxa have known values that do not overlap.
  function differences(taxa) {
    var found = [];
    usable.forEach(function (c) {
      var known = [];
      taxa.forEach(function (i) {
        if (has(c.unknown, i) || has(c.inapplicable, i) || has(c.variable, i)) return;
        if (c.kind === "multistate") {
          var shown = [];
          for (var s = 0; s < c.stateSets.length; s++) if (has(c.stateSets[s], i)) shown.push(s);
          known.push(shown);
        } else {
          var n = codedIndex(c, i);
          if (n >= 0 && !isNaN(c.low[n]) && !isNaN(c.high[n])) known.push([c.low[n], c.high[n]]);
        }
      });
      for (var a = 0; a < known.length; a++) {
        for (var b = a + 1; b < known.length; b++) {
          if (!overlap(c, known[a], known[b])) {
            found.push(c);
            return;
          }
        }
      }
    });
    return found;
  }

  function overlap(c, x, y) {
    if (c.kind === "numeric") return x[0] <= y[1] && y[0] <= x[1];
    return x.some(function (s) { return y.indexOf(s) >= 0; });
  }

  // Where a taxon's range is among a numeric character's coded taxa; -1 when it is not.
  function codedIndex(c, i) {
    var lo = 0;
    var hi = c.codedItems.length - 1;
    while (lo <= hi) {
      var mid = (lo + hi) >> 1;
      if (c.codedItems[mid] === i) return mid;
      if (c.codedItems[mid] < i) lo = mid + 1; else hi = mid - 1;
    }
    return -1;
  }

  // ---- The page -----------------------------------------------------------

  var list = document.getElementById("character-list");
  var summary = document.getElementById("summary");

  function element(tag, attributes, text) {
    var node = document.createElement(tag);
    Object.keys(attributes || {}).forEach(function (name) { node.setAttribute(name, attributes[name]); });
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function characterLabel(c) {
    return c.number + ". " + c.feature;
  }

  function buildCharacterList() {
    var fragment = document.createDocumentFragment();
    usable.forEach(function (c) {
      var details = element("details", { id: "character-" + c.number, "class": "character" });
      var summaryNode = element("summary");
      summaryNode.appendChild(element("span", { "class": "number" }, c.number + "."));
      summaryNode.appendChild(document.createTextNode(" " + c.feature));
      if (c.full && c.full !== c.feature) summaryNode.appendChild(element("span", { "class": "full" }, c.full));
      details.appendChild(summaryNode);
      var box = element("fieldset");
      box.appendChild(element("legend", { "class": "visually-hidden" }, characterLabel(c)));
      if (c.kind === "multistate") {
        c.states.forEach(function (text, j) {
          var id = "c" + c.number + "s" + (j + 1);
          var row = element("div", { "class": "state" });
          // The page keeps its state in the address: without autocomplete
          // the browser neither restores ticks of its own nor saves them
          // all each time the address is written.
          var input = element("input", { type: "checkbox", id: id, "data-character": c.number, "data-state": j + 1, autocomplete: "off" });
          input.addEventListener("change", function () { readStates(c); });
          row.appendChild(input);
          var label = element("label", { "for": id }, text);
          var full = c.fullStates[j];
          if (full && full !== text) label.appendChild(element("span", { "class": "full" }, full));
          row.appendChild(label);
          box.appendChild(row);
        });
      } else {
        var unit = c.unit ? " (" + c.unit + ")" : "";
        ["from", "to"].forEach(function (end) {
          var id = "c" + c.number + end;
          var row = element("div", { "class": "value" });
          row.appendChild(element("label", { "for": id }, (end === "from" ? "Value, or from" : "to") + unit));
          var input = element("input", { type: "text", inputmode: "decimal", id: id, "data-character": c.number, autocomplete: "off" });
          input.addEventListener("change", function () { readRange(c); });
          input.addEventListener("keydown", function (event) {
            if (event.key === "Enter") readRange(c);
          });
          row.appendChild(input);
          box.appendChild(row);
        });
        box.appendChild(element("p", { "class": "error", id: "c" + c.number + "error", role: "alert" }));
      }
      details.appendChild(box);
      fragment.appendChild(details);
    });
    list.appendChild(fragment);
  }

  function readStates(c) {
    var states = [];
    c.states.forEach(function (text, j) {
      if (document.getElementById("c" + c.number + "s" + (j + 1)).checked) states.push(j + 1);
    });
    observe(c.number, states.length ? { states: states } : null);
  }

  function readNumber(text) {
    var trimmed = text.trim();
    if (trimmed === "") return null;
    var value = Number(trimmed.replace(",", "."));
    return isFinite(value) ? value : NaN;
  }

  function readRange(c) {
    var from = document.getElementById("c" + c.number + "from");
    var to = document.getElementById("c" + c.number + "to");
    var error = document.getElementById("c" + c.number + "error");
    var low = readNumber(from.value);
    var high = readNumber(to.value);
    var wrong = [];
    if (Number.isNaN(low)) wrong.push(from);
    if (Number.isNaN(high)) wrong.push(to);
    [from, to].forEach(function (input) { input.setAttribute("aria-invalid", wrong.indexOf(input) >= 0); });
    error.textContent = wrong.length ? "Type a number, such as 12 or 2.5" : "";
    if (wrong.length) return;
    if (low === null) low = high;
    if (high === null) high = low;
    var same = observed.get(c.number);
    if (low === null) {
      if (same) observe(c.number, null);
      return;
    }
    if (!same || same.low !== Math.min(low, high) || same.high !== Math.max(low, high)) {
      observe(c.number, { low: Math.min(low, high), high: Math.max(low, high) });
    }
    showObservation(c);
  }

  function observe(number, observation) {
    if (observation === null) {
      observed.delete(number);
      order = order.filter(function (n) { return n !== number; });
    } else {
      if (!observed.has(number)) order.push(number);
      observed.set(number, observation);
    }
    update(true);
  }

  // Puts the inputs of a character in line with what is observed.
  function showObservation(c) {
    var observation = observed.get(c.number);
    if (c.kind === "multistate") {
      c.states.forEach(function (text, j) {
        document.getElementById("c" + c.number + "s" + (j + 1)).checked =
          !!observation && observation.states.indexOf(j + 1) >= 0;
      });
    } else {
      var from = document.getElementById("c" + c.number + "from");
      var to = document.getElementById("c" + c.number + "to");
      from.value = observation ? String(observation.low) : "";
      to.value = observation && observation.high !== observation.low ? String(observation.high) : "";
      from.removeAttribute("aria-invalid");
      to.removeAttribute("aria-invalid");
      document.getElementById("c" + c.number + "error").textContent = "";
    }
    document.getElementById("character-" + c.number).classList.toggle("used", !!observation);
  }

  function observationText(c, observation) {
    if (c.kind === "multistate") {
      return observation.states.map(function (s) { return c.states[s - 1]; }).join(" or ");
    }
    var unit = c.unit ? " " + c.unit : "";
    return observation.low === observation.high
      ? observation.low + unit
      : observation.low + " to " + observation.high + unit;
  }

  function update(changed) {
    performance.mark("pellux-update-start");
    result = identify();
    var leftNb = result.left.length;
    result.best = bestCharacters(result.leftSet, leftNb);
    render();
    if (changed) scheduleHash();
    performance.mark("pellux-update-end");
    performance.measure("pellux-update", "pellux-update-start", "pellux-update-end");
  }

  function render() {
    var leftNb = result.left.length;
    setText(summary, leftNb + (leftNb === 1 ? " taxon" : " taxa") + " left of " + itemsNb +
      ", " + order.length + (order.length === 1 ? " character" : " characters") + " used");
    renderUsed();
    renderTaxa(document.getElementById("left"), document.getElementById("left-more"), result.left, true);
    renderTaxa(document.getElementById("discarded"), document.getElementById("discarded-more"), result.discarded, false);
    renderBest();
    renderDifferences();
  }

  // A text put in only when it differs: putting in the same text still
  // costs the browser a layout.
  function setText(node, text) {
    if (node.textContent !== text) node.textContent = text;
  }

  // Rebuilds a part of the page only when what it shows, summed up in
  // `shown`, changed.
  function rebuildUnlessSame(target, shown, build) {
    if (target.shownKey === shown) return;
    target.shownKey = shown;
    target.textContent = "";
    build(target);
  }

  function renderUsed() {
    var shown = order.map(function (number) {
      return number + ":" + observationText(characters[number - 1], observed.get(number));
    }).join("\n");
    rebuildUnlessSame(document.getElementById("used"), shown, function (used) {
      if (order.length === 0) {
        used.appendChild(element("li", { "class": "empty" }, "None yet: open a character and tick or type what you see."));
        return;
      }
      order.forEach(function (number) {
        var c = characters[number - 1];
        var item = element("li", { "data-character": number });
        item.appendChild(element("span", {}, characterLabel(c) + ": " + observationText(c, observed.get(number))));
        var remove = element("button", { type: "button", "class": "remove", "aria-label": "Remove " + characterLabel(c) }, "Remove");
        remove.addEventListener("click", function () {
          observe(number, null);
          showObservation(c);
          var next = document.querySelector("#used button.remove") || document.getElementById("reset");
          next.focus();
        });
        item.appendChild(remove);
        used.appendChild(item);
      });
    });
  }

  function taxonName(i) {
    return data.items[i] || "taxon " + (i + 1);
  }

  // The first LIST_LIMIT taxa of a list. A row that shows the same as
  // before stays in place and only the rows that differ are made: both the
  // old and the new rows are ordered by disagreements then taxon, so the
  // rows kept are already in their order and the new ones go in between.
  function renderTaxa(target, more, taxa, isLeft) {
    var shown = Math.min(taxa.length, LIST_LIMIT);
    var before = target.rowsByTaxon || new Map();
    var rows = new Map();
    var wanted = [];
    for (var k = 0; k < shown; k++) {
      var i = taxa[k];
      var d = result.disagreements[i];
      var note = "";
      if (d > 0) {
        var names = result.disagreeing(i).map(function (n) { return characters[n - 1].feature; });
        note = d + (d === 1 ? " disagreement: " : " disagreements: ") + names.join(", ");
      }
      var row = before.get(i);
      if (row === undefined || row.note !== note) {
        row = taxonRow(i, d, note, isLeft);
      } else if (isLeft) {
        row.tick.checked = compared.has(i);
      }
      rows.set(i, row);
      wanted.push(row);
    }
    target.rowsByTaxon = rows;
    for (var node = target.firstChild, next; node !== null; node = next) {
      next = node.nextSibling;
      if (rows.get(node.taxon) !== node) target.removeChild(node);
    }
    var cursor = target.firstChild;
    wanted.forEach(function (row) {
      if (row === cursor) cursor = cursor.nextSibling; else target.insertBefore(row, cursor);
    });
    setText(more, taxa.length > shown ? "… and " + (taxa.length - shown) + " more (" + taxa.length + " in all)" : "");
    if (taxa.length === 0) target.appendChild(element("li", { "class": "empty" }, "None"));
  }

  function taxonRow(i, d, note, isLeft) {
    var row = element("li", { "data-item": i + 1 });
    row.taxon = i;
    row.note = note;
    var open = element("button", { type: "button", "class": "taxon" }, taxonName(i));
    open.addEventListener("click", describe.bind(null, i));
    row.appendChild(open);
    if (d > 0) row.appendChild(element("span", { "class": "disagreements", "data-disagreements": d }, note));
    if (isLeft) {
      var id = "compare-" + (i + 1);
      var tick = element("input", { type: "checkbox", id: id, "class": "compare", autocomplete: "off" });
      tick.checked = compared.has(i);
      tick.addEventListener("change", function (event) {
        if (event.target.checked) compared.add(i); else compared.delete(i);
        renderDifferences();
      });
      row.appendChild(tick);
      row.appendChild(element("label", { "for": id, "class": "compare-label" }, "compare"));
      row.tick = tick;
    }
    return row;
  }

  function renderBest() {
    var ranked = result.best;
    var shownNb = showAllBest ? ranked.length : Math.min(ranked.length, BEST_SHOWN);
    var shown = showAllBest + ":" + ranked.length + ":" + ranked.slice(0, shownNb).map(function (entry) {
      return entry.character.number + "=" + entry.expected;
    }).join(",");
    rebuildUnlessSame(document.getElementById("best"), shown, function (target) {
      for (var k = 0; k < shownNb; k++) {
        var entry = ranked[k];
        var c = entry.character;
        var row = element("li", { "data-character": c.number, "data-expected": entry.expected });
        var go = element("button", { type: "button", "class": "go" }, characterLabel(c));
        go.addEventListener("click", openCharacter.bind(null, c));
        row.appendChild(go);
        row.appendChild(element("span", { "class": "expected" }, " about " + entry.expected.toFixed(2) + " left"));
        target.appendChild(row);
      }
      if (ranked.length === 0) {
        target.appendChild(element("li", { "class": "empty" }, "No character left separates these taxa."));
      } else if (ranked.length > BEST_SHOWN) {
        var row2 = element("li", { "class": "toggle" });
        var toggle = element("button", { type: "button", id: "best-all" },
          showAllBest ? "Show the first " + BEST_SHOWN : "Show all " + ranked.length);
        toggle.addEventListener("click", function () {
          showAllBest = !showAllBest;
          renderBest();
          document.getElementById("best-all").focus();
        });
        row2.appendChild(toggle);
        target.appendChild(row2);
      }
    });
  }

  function renderDifferences() {
    var taxa = Array.from(compared).filter(function (i) { return has(result.leftSet, i); });
    var hint = "";
    if (taxa.length < 2) {
      if (result.left.length >= 2 && result.left.length <= DIFFERENCES_ALL_LEFT) {
        taxa = Array.prototype.slice.call(result.left);
      } else {
        hint = result.left.length < 2 ? "Differences need two taxa or more left."
          : "Tick \u201ccompare\u201d beside two taxa or more to see how they differ.";
      }
    }
    taxa.sort(function (a, b) { return a - b; });
    rebuildUnlessSame(document.getElementById("differences"), hint || taxa.join(","), function (target) {
      if (hint) {
        target.appendChild(element("p", { "class": "hint" }, hint));
        return;
      }
      var found = differences(taxa);
      if (found.length === 0) {
        target.appendChild(element("p", { "class": "hint" }, "No character tells these taxa apart."));
        return;
      }
      var table = element("table", { id: "differences-table" });
      table.appendChild(element("caption", {}, found.length + (found.length === 1 ? " character differs" : " characters differ")));
      var head = element("tr");
      head.appendChild(element("th", { scope: "col" }, "Character"));
      taxa.forEach(function (i) { head.appendChild(element("th", { scope: "col", "data-item": i + 1 }, taxonName(i))); });
      table.appendChild(element("thead")).appendChild(head);
      var body = table.appendChild(element("tbody"));
      found.forEach(function (c) {
        var row = element("tr", { "data-character": c.number });
        row.appendChild(element("th", { scope: "row" }, characterLabel(c)));
        taxa.forEach(function (i) { row.appendChild(element("td", {}, cellText(c, i))); });
        body.appendChild(row);
      });
      target.appendChild(table);
    });
  }

  // What a taxon says of a character: its values, with the states they
  // stand for, or what applies where it says nothing.
  function cellText(c, i) {
    var text = valuesText(c, i);
    var comment = comments.get((i + 1) + "," + c.number);
    var shown = [];
    if (c.kind === "multistate") {
      c.stateSets.forEach(function (set, s) { if (has(set, i)) shown.push(c.states[s]); });
    }
    if (text === null) {
      if (has(c.implicitItems, i)) return shown.join(" or ") + " (implicit)";
      if (has(c.inapplicable, i)) return "inapplicable";
      return "\u2014";
    }
    var out = text;
    if (shown.length && !has(c.variable, i)) out += " (" + shown.join(", ") + ")";
    else if (c.kind === "numeric" && c.unit && !has(c.unknown, i) && !has(c.inapplicable, i)) out += " " + c.unit;
    return comment ? "<" + comment + "> " + out : out;
  }

  function describe(i) {
    var dialog = document.getElementById("description");
    document.getElementById("description-title").textContent = taxonName(i);
    var body = document.getElementById("description-body");
    body.textContent = "";
    var description = descriptionOf(i);
    if (description) {
      // The phrases are the package's own HTML, escaped when they were made.
      body.innerHTML = description;
    } else {
      var listNode = element("dl", { "class": "attributes" });
      characters.forEach(function (c) {
        var text = valuesText(c, i);
        var comment = comments.get((i + 1) + "," + c.number);
        if (text === null && !comment) return;
        listNode.appendChild(element("dt", {}, characterLabel(c)));
        listNode.appendChild(element("dd", {}, text === null ? "<" + comment + ">" : cellText(c, i)));
      });
      body.appendChild(listNode);
    }
    if (typeof dialog.showModal === "function") dialog.showModal(); else dialog.setAttribute("open", "");
    document.getElementById("description-close").focus();
  }

  function openCharacter(c) {
    var details = document.getElementById("character-" + c.number);
    details.hidden = false;
    details.open = true;
    details.scrollIntoView({ block: "nearest" });
    details.querySelector("input").focus();
  }

  // ---- The state in the address: #tolerance=1&12=3,1&8=5_7 ---------------

  // The address follows after the page has answered: browsers take their
  // time over it, and slow down pages that rewrite it too often.
  var hashTimer = 0;
  function scheduleHash() {
    clearTimeout(hashTimer);
    hashTimer = setTimeout(writeHash, 100);
  }

  function writeHash() {
    hashTimer = 0;
    var parts = [];
    if (tolerance > 0) parts.push("tolerance=" + tolerance);
    order.forEach(function (number) {
      var o = observed.get(number);
      parts.push(number + "=" + (o.states ? o.states.join(",") : o.low === o.high ? o.low : o.low + "_" + o.high));
    });
    var hash = parts.length ? "#" + parts.join("&") : "";
    if (hash !== location.hash && !(hash === "" && location.hash === "#")) {
      history.replaceState(null, "", hash || location.pathname + location.search);
    }
  }

  function readHash() {
    observed = new Map();
    order = [];
    tolerance = 0;
    location.hash.replace(/^#/, "").split("&").forEach(function (part) {
      var pair = part.split("=");
      if (pair.length !== 2) return;
      var key = decodeURIComponent(pair[0]);
      var value = decodeURIComponent(pair[1]);
      if (key === "tolerance") {
        var t = Number(value);
        if (t >= 0 && t <= 3 && t === Math.floor(t)) tolerance = t;
        return;
      }
      var number = Number(key);
      var c = characters[number - 1];
      if (!c || c.kind === "text" || observed.has(number)) return;
      if (c.kind === "multistate") {
        var states = value.split(",").map(Number).filter(function (s) {
          return s >= 1 && s <= c.states.length && s === Math.floor(s);
        });
        states = states.filter(function (s, k) { return states.indexOf(s) === k; }).sort(function (a, b) { return a - b; });
        if (states.length) observed.set(number, { states: states });
      } else {
        var ends = value.split("_").map(Number);
        if (ends.length > 2 || ends.some(function (x) { return !isFinite(x); })) return;
        observed.set(number, { low: Math.min.apply(null, ends), high: Math.max.apply(null, ends) });
      }
      if (observed.has(number)) order.push(number);
    });
    document.getElementById("tolerance").value = String(tolerance);
    usable.forEach(showObservation);
  }

  // ---- Search -------------------------------------------------------------

  function search(text) {
    var words = text.toLowerCase().split(/\s+/).filter(Boolean);
    usable.forEach(function (c) {
      if (!c.searchText) {
        c.searchText = [c.number + ".", c.feature, c.full].concat(c.states, c.fullStates, [c.unit]).join(" ").toLowerCase();
      }
      var hit = words.every(function (w) { return c.searchText.indexOf(w) >= 0; });
      document.getElementById("character-" + c.number).hidden = !hit;
    });
  }

  // ---- Start --------------------------------------------------------------

  document.title = data.title || document.title;
  document.getElementById("title").textContent = data.title || "Identification key";
  buildCharacterList();
  document.getElementById("search").addEventListener("input", function (event) { search(event.target.value); });
  document.getElementById("tolerance").addEventListener("change", function (event) {
    tolerance = Number(event.target.value);
    update(true);
  });
  document.getElementById("reset").addEventListener("click", function () {
    observed = new Map();
    order = [];
    tolerance = 0;
    document.getElementById("tolerance").value = "0";
    compared = new Set();
    usable.forEach(showObservation);
    update(false);
    clearTimeout(hashTimer);
    writeHash();
  });
  // A pending address is written before the page is left or reloaded.
  window.addEventListener("pagehide", function () {
    if (hashTimer) {
      clearTimeout(hashTimer);
      writeHash();
    }
  });
  window.addEventListener("hashchange", function () {
    clearTimeout(hashTimer);
    readHash();
    update(false);
  });
  readHash();
  update(false);
})();
