// The identification page of write_delta_key_html: reads the data set from
// the JSON element "key-data" (and, when it needs them, the lines of
// "key-lazy") and answers every change of the observations. Sets of taxa are
// bit sets (Uint32Array, taxon n in bit (n - 1) % 32 of word (n - 1) / 32),
// so that a change costs a few passes over words. The texts of the data come
// as HTML that the package escaped when it made them (RTF marks as <i>,
// <b>, <sub>, <sup>; comments in <span class="comment">): they are put in
// with innerHTML; everything else goes in as text.
(function () {
  "use strict";

  var LIST_LIMIT = 200; // taxa shown in a list; the rest are counted
  var BEST_SHOWN = 10; // best characters shown before "Show all"
  var DIFFERENCES_ALL_LEFT = 8; // taxa left compared without ticking them
  var SIMILAR_SHOWN = 10; // taxa listed by "Similar taxa"

  var dataNode = document.getElementById("key-data");
  var data = JSON.parse(dataNode.textContent);
  dataNode.textContent = "";
  var lazyNode = document.getElementById("key-lazy");
  var lazyLines = null;
  var itemsNb = data.matrix.items;
  var wordsNb = data.matrix.words;
  var lastMask = itemsNb % 32 === 0 ? 0xffffffff : ((1 << itemsNb % 32) - 1) >>> 0;
  var EMPTY = new Uint32Array(wordsNb); // the empty set; never written
  var LIVE = new Uint32Array(wordsNb); // every taxon
  for (var lw = 0; lw < wordsNb; lw++) LIVE[lw] = lw === wordsNb - 1 ? lastMask : 0xffffffff;
  var bits = wordsOf(decodeBase64(data.matrix.bits));
  data.matrix.bits = null;
  var characters = data.characters.map(readCharacter);
  var usable = characters.filter(function (c) { return c.kind !== "text" && c.used; });
  var names = data.items.names;

  // The page's settings: how a taxon's values agree with an observation.
  var defaults = {
    match: data.settings.match,
    unknown: data.settings.unknown,
    inapplicable: data.settings.inapplicable,
    tolerance: Math.min(3, data.settings.tolerance)
  };
  var settings = { match: defaults.match, unknown: defaults.unknown, inapplicable: defaults.inapplicable };
  var settingsVersion = 0; // changes with the settings: agreeing sets made before are stale

  // What the user has observed: character number -> {states: [..]} or {low, high}.
  var observed = new Map();
  var order = []; // the characters observed, in the order they were used
  var tolerance = defaults.tolerance;
  var compared = new Set(); // taxa ticked for the differences
  var undoStack = []; // the states before each change, for Undo
  var showAllBest = false;
  var characterGroup = "all";
  var taxonGroup = "all";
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
    return index === undefined || index < 0 ? EMPTY : bits.subarray(index * wordsNb, (index + 1) * wordsNb);
  }

  // Line k of the lazily read part, as its JSON value.
  function lazyLine(k) {
    if (lazyLines === null) {
      lazyLines = lazyNode.textContent.split("\n");
      lazyNode.textContent = "";
    }
    return JSON.parse(lazyLines[k]);
  }

  function readCharacter(texts, k) {
    var m = data.matrix.characters[k];
    var c = {
      number: k + 1,
      label: texts.label,
      name: texts.name,
      plain: texts.plain,
      unit: texts.unit,
      states: texts.states,
      note: texts.note,
      reliability: texts.reliability,
      weight: texts.weight,
      diagnosisWeight: texts.diagnosisWeight,
      used: texts.used,
      images: texts.images,
      kind: m.kind,
      ordered: m.ordered,
      unknown: setAt(m.sets.unknown),
      inapplicable: setAt(m.sets.inapplicable),
      variable: setAt(m.sets.variable),
      implicitItems: setAt(m.sets.implicit),
      uncoded: setAt(m.sets.uncoded),
      stateSets: m.sets.states.map(setAt),
      ranged: setAt(m.sets.ranged),
      unsure: setAt(m.sets.unsure),
      keys: m.keys || null,
      low: null // the normal ranges of the coded taxa, read when needed
    };
    // Taxa that could show any state, for the best characters.
    c.always = union([c.unknown, c.inapplicable, c.variable]);
    c.agreement = null; // the taxa agreeing with the last observation, and that observation
    c.groups = null; // the best characters' split, made when first ranked
    return c;
  }

  // The normal ranges of a numeric character's coded taxa, in taxon order.
  function loadRanges(c) {
    if (c.low !== null) return;
    var flat = lazyLine(data.lazy.ranges + c.number - 1) || [];
    var count = flat.length / 2;
    c.codedItems = new Int32Array(count);
    c.low = new Float64Array(count);
    c.high = new Float64Array(count);
    var n = 0;
    forEachItem(c.ranged, function (i) {
      var low = flat[2 * n] === null ? NaN : flat[2 * n];
      var high = flat[2 * n + 1] === null ? NaN : flat[2 * n + 1];
      // A value alone, as an extreme may leave it, is a range of one value.
      c.codedItems[n] = i;
      c.low[n] = isNaN(low) ? high : low;
      c.high[n] = isNaN(high) ? low : high;
      n++;
    });
  }

  // A taxon's description (0-based) in HTML, as delta_describe writes it:
  // a promise, as its block of taxa may have to be inflated first; empty
  // when it describes nothing.
  function descriptionOf(i) {
    var k = Math.floor(i / data.lazy.block);
    if (!descriptionBlocks.has(k)) descriptionBlocks.set(k, readBlock(data.lazy.descriptions + k));
    return descriptionBlocks.get(k).then(function (texts) { return texts[i % data.lazy.block]; });
  }
  var descriptionBlocks = new Map();

  // A block of descriptions: a JSON array, or one deflated in base64.
  function readBlock(line) {
    if (lazyLines === null) lazyLine(0);
    var text = lazyLines[line];
    if (text.charAt(0) === "[") return Promise.resolve(JSON.parse(text));
    var stream = new Blob([decodeBase64(text)]).stream().pipeThrough(new DecompressionStream("deflate"));
    return new Response(stream).text().then(JSON.parse);
  }

  // ---- Sets of taxa -----------------------------------------------------

  function has(set, i) {
    return (set[i >> 5] >>> (i & 31) & 1) === 1;
  }

  function union(sets) {
    var out = new Uint32Array(wordsNb);
    sets.forEach(function (set) {
      for (var w = 0; w < wordsNb; w++) out[w] |= set[w];
    });
    return out;
  }

  function popcount(x) {
    x -= x >>> 1 & 0x55555555;
    x = (x & 0x33333333) + (x >>> 2 & 0x33333333);
    return Math.imul(x + (x >>> 4) & 0x0f0f0f0f, 0x01010101) >>> 24;
  }

  function countOf(set) {
    var n = 0;
    for (var w = 0; w < wordsNb; w++) n += popcount(set[w]);
    return n;
  }

  function forEachItem(set, visit) {
    for (var w = 0; w < wordsNb; w++) {
      for (var word = set[w]; word !== 0; word &= word - 1) {
        visit(w * 32 + 31 - Math.clz32(word & -word));
      }
    }
  }

  function setOf(taxa) {
    var out = new Uint32Array(wordsNb);
    taxa.forEach(function (i) { out[i >> 5] |= 1 << (i & 31); });
    return out;
  }

  // ---- Identification, as delta_identify -------------------------------

  // The taxa that agree with an observation under the settings: those whose
  // states or range agree with it, the variable ones, and the unknown and
  // inapplicable ones when the settings say they agree.
  function agreeing(c, observation) {
    var out = new Uint32Array(wordsNb);
    for (var w = 0; w < wordsNb; w++) {
      out[w] = c.variable[w] | (settings.unknown ? c.unknown[w] : 0) | (settings.inapplicable ? c.inapplicable[w] : 0);
    }
    if (c.kind === "numeric") {
      loadRanges(c);
      var low = observation.low;
      var high = observation.high;
      for (var n = 0; n < c.codedItems.length; n++) {
        var l = c.low[n];
        var h = c.high[n];
        if (isNaN(l)) continue; // a value that is no number agrees with nothing
        var agrees = settings.match === "overlap" ? l <= high && low <= h
          : settings.match === "subset" ? l <= low && high <= h
            : l === low && h === high;
        if (agrees) {
          var i = c.codedItems[n];
          out[i >> 5] |= 1 << (i & 31);
        }
      }
      return out;
    }
    var chosen = observation.states;
    var shown = new Uint32Array(wordsNb);
    if (settings.match === "overlap") {
      chosen.forEach(function (s) {
        var set = c.stateSets[s - 1];
        for (var w2 = 0; w2 < wordsNb; w2++) shown[w2] |= set[w2];
      });
    } else {
      shown.set(LIVE);
      c.stateSets.forEach(function (set, k) {
        var picked = chosen.indexOf(k + 1) >= 0;
        if (!picked && settings.match !== "exact") return;
        for (var w3 = 0; w3 < wordsNb; w3++) shown[w3] &= picked ? set[w3] : ~set[w3];
      });
    }
    for (w = 0; w < wordsNb; w++) out[w] |= shown[w];
    return out;
  }

  // The taxa agreeing with a character's observation, kept until the
  // observation or the settings change: a change recomputes only its own character.
  function agreementOf(c, observation) {
    if (c.agreement === null || c.agreement.observation !== observation || c.agreement.version !== settingsVersion) {
      c.agreement = { observation: observation, version: settingsVersion, set: agreeing(c, observation) };
    }
    return c.agreement.set;
  }

  var disagreements = new Uint16Array(itemsNb);

  // The taxa left (at most `tolerance` disagreements) and discarded, each
  // ordered by disagreements then taxon; a taxon's disagreeing characters
  // are looked up from the agreeing sets when it is shown.
  function identify() {
    disagreements.fill(0);
    var agree = order.map(function (number) { return agreementOf(characters[number - 1], observed.get(number)); });
    agree.forEach(function (set) {
      for (var w = 0; w < wordsNb; w++) {
        var word = ~set[w] & LIVE[w];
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
    var leftSet = setOf(left);
    return {
      left: left,
      leftSet: leftSet,
      discarded: sorted.subarray(leftNb),
      disagreements: disagreements,
      disagreeing: function (t) {
        return order.filter(function (number, k) { return !has(agree[k], t); })
          .sort(function (a, b) { return a - b; });
      }
    };
  }

  // ---- Best characters, as delta_best ------------------------------------

  // The taxa that could show each state (or key state) of a character beyond
  // those in c.always, which could show any; null for a character that
  // cannot be ranked.
  function splitGroups(c) {
    var groups;
    if (c.kind === "multistate" && c.keys) {
      // A taxon of states that no key state holds counts in every one.
      var held = new Uint32Array(wordsNb);
      groups = c.keys.map(function (states) {
        var set = union(states.map(function (s) { return c.stateSets[s - 1]; }));
        for (var w = 0; w < wordsNb; w++) held[w] |= set[w];
        return set;
      });
      var nowhere = new Uint32Array(wordsNb);
      for (var w2 = 0; w2 < wordsNb; w2++) nowhere[w2] = ~held[w2] & LIVE[w2];
      groups = groups.map(function (set) { return union([set, nowhere]); });
    } else if (c.kind === "multistate") {
      groups = c.stateSets;
    } else if (c.kind === "numeric" && c.keys) {
      loadRanges(c);
      // Each coded taxon in every key state its normal range meets, or in
      // every one when it meets none (or has no range); the others are in c.always.
      groups = c.keys.map(function () { return new Uint32Array(wordsNb); });
      for (var n = 0; n < c.codedItems.length; n++) {
        var i = c.codedItems[n];
        var hit = [];
        if (!isNaN(c.low[n])) {
          for (var k = 0; k < c.keys.length; k++) {
            if (c.keys[k][0] <= c.high[n] && c.low[n] <= c.keys[k][1]) hit.push(k);
          }
        }
        if (hit.length === 0) hit = c.keys.map(function (key, j) { return j; });
        for (var h = 0; h < hit.length; h++) groups[hit[h]][i >> 5] |= 1 << (i & 31);
      }
      // The numeric taxa that are not coded count everywhere, as unknown ones do.
      var always = new Uint32Array(wordsNb);
      for (var w3 = 0; w3 < wordsNb; w3++) always[w3] = LIVE[w3] & ~c.ranged[w3];
      c.always = always;
    } else {
      return null;
    }
    return groups.map(function (set) {
      var only = new Uint32Array(wordsNb);
      for (var w4 = 0; w4 < wordsNb; w4++) only[w4] = set[w4] & ~c.always[w4];
      return only;
    });
  }

  // The characters not used yet that split the taxa left, best first: by
  // weight * (N - E), where E = sum(n_s^2) / sum(n_s) is the number of taxa
  // expected to be left, n_s counting the taxa that could show state s
  // (unknown, inapplicable and variable taxa in every state); ties to the
  // smaller E, then the lower number. Reliability 0 is not ranked.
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
      if (!(c.weight > 0)) continue;
      if (c.groups === null) c.groups = splitGroups(c) || false;
      if (c.groups === false) continue;
      var always = c.always;
      var anyState = 0;
      for (var k = 0; k < liveNb; k++) anyState += popcount(always[live[k]] & left[live[k]]);
      var sum = 0;
      var squares = 0;
      var splits = false;
      for (var s = 0; s < c.groups.length; s++) {
        var only = c.groups[s];
        var n = anyState;
        for (k = 0; k < liveNb; k++) n += popcount(only[live[k]] & left[live[k]]);
        sum += n;
        squares += n * n;
        if (n !== 0 && n !== leftNb) splits = true;
      }
      if (sum === 0 || !splits) continue;
      var expected = squares / sum;
      ranked.push({ character: c, expected: expected, score: (leftNb - expected) * c.weight });
    }
    ranked.sort(function (a, b) {
      return b.score - a.score || a.expected - b.expected || a.character.number - b.character.number;
    });
    return ranked;
  }

  // ---- Differences, as delta_differences ---------------------------------

  // The states (0-based) a taxon's value shows, or its range; null when the
  // value is unknown, inapplicable or variable, or shows nothing.
  function knownValue(c, i) {
    if (has(c.unknown, i) || has(c.inapplicable, i) || has(c.variable, i)) return null;
    if (c.kind === "multistate") {
      var shown = [];
      for (var s = 0; s < c.stateSets.length; s++) if (has(c.stateSets[s], i)) shown.push(s);
      return shown.length ? shown : null;
    }
    loadRanges(c);
    var n = codedIndex(c, i);
    return n >= 0 && !isNaN(c.low[n]) ? [c.low[n], c.high[n]] : null;
  }

  // The characters for which two of the taxa have known values that do not overlap.
  function differences(taxa) {
    return usable.filter(function (c) {
      var known = [];
      taxa.forEach(function (i) {
        var value = knownValue(c, i);
        if (value !== null) known.push(value);
      });
      for (var a = 0; a < known.length; a++) {
        for (var b = a + 1; b < known.length; b++) {
          if (!overlap(c, known[a], known[b])) return true;
        }
      }
      return false;
    });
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

  // ---- Separation, as delta_separate, delta_diagnose and delta_similar ----

  // A character's sets for separation under the settings, made once per
  // settings: the taxa whose cell is unknown (no state, no number, not
  // inapplicable), those that agree with any value, those with a known value.
  function separationSets(c) {
    if (c.separation && c.separation.version === settingsVersion) return c.separation;
    var unknown = new Uint32Array(wordsNb);
    var valued = new Uint32Array(wordsNb);
    if (c.kind === "multistate") {
      c.stateSets.forEach(function (set) { for (var w = 0; w < wordsNb; w++) valued[w] |= set[w]; });
    } else {
      loadRanges(c);
      valued.set(c.variable);
      for (var n = 0; n < c.codedItems.length; n++) {
        var i = c.codedItems[n];
        // A cell of which a value is no number tells nothing sure.
        if (!isNaN(c.low[n]) && !has(c.unsure, i)) valued[i >> 5] |= 1 << (i & 31);
      }
    }
    var agree = new Uint32Array(wordsNb);
    var known = new Uint32Array(wordsNb);
    for (var w = 0; w < wordsNb; w++) {
      unknown[w] = LIVE[w] & ~c.inapplicable[w] & ~valued[w];
      agree[w] = c.variable[w] | (settings.unknown ? unknown[w] : 0) | (settings.inapplicable ? c.inapplicable[w] : 0);
      known[w] = LIVE[w] & ~unknown[w] & ~c.inapplicable[w] & (c.kind === "numeric" ? ~c.variable[w] : 0xffffffff);
    }
    c.separation = { version: settingsVersion, unknown: unknown, agree: agree, known: known };
    return c.separation;
  }

  // What taxon i shows for character c, read for many comparisons.
  function separationValue(c, i) {
    var sets = separationSets(c);
    var value = { c: c, sets: sets, standing: "value" };
    if (has(sets.unknown, i)) value.standing = "unknown";
    else if (has(c.inapplicable, i)) value.standing = "inapplicable";
    else if (c.kind === "numeric" && has(c.variable, i)) value.standing = "agreeing";
    if (value.standing !== "value") return value;
    if (c.kind === "numeric") {
      var n = codedIndex(c, i);
      value.low = c.low[n];
      value.high = c.high[n];
    } else {
      value.shown = [];
      value.other = [];
      c.stateSets.forEach(function (set) { (has(set, i) ? value.shown : value.other).push(set); });
    }
    return value;
  }

  function rangeAgrees(observedLow, observedHigh, low, high) {
    if (settings.match === "overlap") return low <= observedHigh && observedLow <= high;
    if (settings.match === "subset") return low <= observedLow && observedHigh <= high;
    return low === observedLow && high === observedHigh;
  }

  // The taxa whose values agree with a numeric value as an observation (by
  // their ranges, the unknown ones aside), and those whose ranges, observed,
  // the value's range does not agree with.
  function rangeSets(value) {
    var c = value.c;
    var byRange = new Uint32Array(wordsNb);
    var ruling = new Uint32Array(wordsNb);
    for (var n = 0; n < c.codedItems.length; n++) {
      var i = c.codedItems[n];
      var low = c.low[n];
      var high = c.high[n];
      if (isNaN(low)) continue;
      if (rangeAgrees(value.low, value.high, low, high)) byRange[i >> 5] |= 1 << (i & 31);
      if (!rangeAgrees(low, high, value.low, value.high)) ruling[i >> 5] |= 1 << (i & 31);
    }
    return { byRange: byRange, ruling: ruling };
  }

  function foldStates(value, w) {
    var shownAny = 0, shownAll = 0xffffffff, otherAny = 0;
    value.shown.forEach(function (set) { shownAny |= set[w]; shownAll &= set[w]; });
    value.other.forEach(function (set) { otherAny |= set[w]; });
    return { shownAny: shownAny, shownAll: shownAll, otherAny: otherAny };
  }

  // The taxa that the value rules out: whose values would not agree with it
  // as an observation. None when it is no value.
  function ruledOut(value) {
    var out = new Uint32Array(wordsNb);
    if (value.standing !== "value") return out;
    var sets = value.sets;
    if (value.c.kind === "numeric") {
      var byRange = rangeSets(value).byRange;
      for (var w = 0; w < wordsNb; w++) out[w] = LIVE[w] & ~(sets.agree[w] | (byRange[w] & ~sets.unknown[w]));
      return out;
    }
    for (w = 0; w < wordsNb; w++) {
      var f = foldStates(value, w);
      var shown = settings.match === "overlap" ? f.shownAny
        : settings.match === "subset" ? f.shownAll : f.shownAll & ~f.otherAny;
      out[w] = LIVE[w] & ~(sets.agree[w] | shown);
    }
    return out;
  }

  // The taxa that the character tells apart from the value's taxon, either way.
  function separated(value) {
    var out = new Uint32Array(wordsNb);
    var sets = value.sets;
    var unknownAgrees = value.standing === "unknown" && settings.unknown;
    var inapplicableAgrees = value.standing === "inapplicable" && settings.inapplicable;
    if (value.standing !== "value") {
      if (value.standing === "agreeing" || unknownAgrees || inapplicableAgrees) return out;
      out.set(sets.known);
      return out;
    }
    if (value.c.kind === "numeric") {
      var found = rangeSets(value);
      for (var w = 0; w < wordsNb; w++) {
        out[w] = (LIVE[w] & ~(sets.agree[w] | (found.byRange[w] & ~sets.unknown[w]))) | (found.ruling[w] & sets.known[w]);
      }
      return out;
    }
    for (w = 0; w < wordsNb; w++) {
      var f = foldStates(value, w);
      var live = LIVE[w], agree = sets.agree[w], known = sets.known[w];
      if (settings.match === "overlap") out[w] = live & ~(agree | f.shownAny);
      else if (settings.match === "subset") out[w] = (live & ~(agree | f.shownAll)) | (known & f.otherAny);
      else out[w] = (live & ~(agree | (f.shownAll & ~f.otherAny))) | (known & (f.otherAny | ~f.shownAll));
    }
    return out;
  }

  // The characters by which a taxon's values rule out taxa of `from` (the
  // taxon aside), as delta_separate ranks them: by the taxa ruled out times
  // the weight of the character's reliability, ties to more taxa, then by
  // number; characters of reliability 0 left out.
  function separate(item, from) {
    var within = from.slice();
    within[item >> 5] &= ~(1 << (item & 31));
    var ranked = [];
    usable.forEach(function (c) {
      if (!(c.reliability > 0)) return;
      var value = separationValue(c, item);
      if (value.standing !== "value") return;
      var ruled = ruledOut(value);
      var count = 0;
      for (var w = 0; w < wordsNb; w++) count += popcount(ruled[w] & within[w]);
      if (count > 0) ranked.push({ character: c, separated: count, left: countOf(within) - count });
    });
    ranked.sort(function (a, b) {
      var scoreA = a.separated * a.character.diagnosisWeight;
      var scoreB = b.separated * b.character.diagnosisWeight;
      if (scoreA !== scoreB) return scoreB - scoreA;
      return b.separated - a.separated || a.character.number - b.character.number;
    });
    return ranked;
  }

  // A diagnosis of a taxon among every other: characters, chosen greedily
  // by weight times the taxa they rule out that still need it, until each
  // other taxon is ruled out `level` times, then those it can spare dropped.
  function diagnose(item, level) {
    var others = LIVE.slice();
    others[item >> 5] &= ~(1 << (item & 31));
    var rows = [];
    usable.forEach(function (c) {
      if (!(c.reliability > 0)) return;
      var value = separationValue(c, item);
      if (value.standing !== "value") return;
      var ruled = ruledOut(value);
      var any = false;
      for (var w = 0; w < wordsNb; w++) {
        ruled[w] &= others[w];
        if (ruled[w] !== 0) any = true;
      }
      if (any) rows.push({ character: c, ruled: ruled });
    });
    var need = new Int32Array(itemsNb).fill(level);
    var count = new Int32Array(itemsNb);
    var active = others.slice();
    var taken = [];
    var open = rows.slice();
    function gainOf(row) {
      var gain = 0;
      for (var w = 0; w < wordsNb; w++) gain += popcount(row.ruled[w] & active[w]);
      return gain;
    }
    for (;;) {
      var best = null, bestScore = 0, bestIndex = -1;
      for (var k = 0; k < open.length; k++) {
        var gain = gainOf(open[k]);
        if (gain === 0) continue;
        var score = open[k].character.diagnosisWeight * gain;
        var row = open[k];
        if (best === null || score > bestScore ||
            (score === bestScore && (row.character.reliability > best.character.reliability ||
              (row.character.reliability === best.character.reliability && row.character.number < best.character.number)))) {
          best = row;
          bestScore = score;
          bestIndex = k;
        }
      }
      if (best === null) break;
      open.splice(bestIndex, 1);
      taken.push(best);
      forEachItem(best.ruled, function (b) {
        count[b]++;
        if (has(active, b) && --need[b] === 0) active[b >> 5] &= ~(1 << (b & 31));
      });
    }
    var target = new Int32Array(itemsNb);
    for (var b = 0; b < itemsNb; b++) target[b] = Math.min(level, count[b]);
    var kept = taken.map(function () { return true; });
    for (var t = taken.length - 1; t >= 0; t--) {
      var spare = true;
      forEachItem(taken[t].ruled, function (x) { if (count[x] <= target[x]) spare = false; });
      if (!spare) continue;
      kept[t] = false;
      forEachItem(taken[t].ruled, function (x) { count[x]--; });
    }
    var chosen = taken.filter(function (row, k2) { return kept[k2]; })
      .map(function (row) { return row.character; })
      .sort(function (x, y) { return x.number - y.number; });
    var unresolved = [];
    forEachItem(others, function (x) { if (count[x] < level) unresolved.push({ item: x, by: count[x] }); });
    return { characters: chosen, unresolved: unresolved };
  }

  // The taxa nearest a taxon by the share of characters that tell them
  // apart among those both have values of; nearest first.
  function similar(item, n) {
    var among = LIVE.slice();
    among[item >> 5] &= ~(1 << (item & 31));
    var differencesOf = new Int32Array(itemsNb);
    var agreementsOf = new Int32Array(itemsNb);
    usable.forEach(function (c) {
      var value = separationValue(c, item);
      var apart = separated(value);
      var known = value.standing === "value";
      for (var w = 0; w < wordsNb; w++) {
        var d = apart[w] & among[w];
        for (var word = d; word !== 0; word &= word - 1) differencesOf[w * 32 + 31 - Math.clz32(word & -word)]++;
        if (!known) continue;
        var a = value.sets.known[w] & among[w] & ~apart[w];
        for (word = a; word !== 0; word &= word - 1) agreementsOf[w * 32 + 31 - Math.clz32(word & -word)]++;
      }
    });
    var compared = [];
    forEachItem(among, function (i) {
      compared.push({ item: i, differences: differencesOf[i], agreements: agreementsOf[i] });
    });
    compared.sort(function (a, b) {
      var at = a.differences + a.agreements, bt = b.differences + b.agreements;
      if ((at === 0) !== (bt === 0)) return at === 0 ? 1 : -1;
      return a.differences * bt - b.differences * at || bt - at || a.item - b.item;
    });
    return compared.slice(0, n);
  }

  // ---- Summary, as delta_summary -----------------------------------------

  function summarize(taxa) {
    var taxaSet = setOf(taxa);
    return usable.map(function (c) {
      var inapplicable = 0, uncoded = 0, unknown = 0, implicit = 0;
      for (var w = 0; w < wordsNb; w++) {
        var t = taxaSet[w];
        if (t === 0) continue;
        inapplicable += popcount(c.inapplicable[w] & t);
        uncoded += popcount(c.uncoded[w] & t);
        unknown += popcount(c.unknown[w] & ~c.uncoded[w] & t);
        implicit += popcount(c.implicitItems[w] & t);
      }
      var row = {
        character: c, recorded: taxa.length - inapplicable - uncoded - unknown, implicit: implicit,
        unknown: unknown, inapplicable: inapplicable, notCoded: uncoded, states: null,
        minimum: NaN, maximum: NaN, mean: NaN
      };
      if (c.kind === "multistate") {
        row.states = c.stateSets.map(function (set) {
          var n = 0;
          for (var w2 = 0; w2 < wordsNb; w2++) n += popcount(set[w2] & taxaSet[w2]);
          return n;
        });
      } else {
        loadRanges(c);
        var low = Infinity, high = -Infinity, midpoints = 0, ranged = 0;
        for (var n = 0; n < c.codedItems.length; n++) {
          if (!has(taxaSet, c.codedItems[n]) || isNaN(c.low[n])) continue;
          low = Math.min(low, c.low[n]);
          high = Math.max(high, c.high[n]);
          midpoints += (c.low[n] + c.high[n]) / 2;
          ranged++;
        }
        if (ranged > 0) {
          row.minimum = low;
          row.maximum = high;
          row.mean = midpoints / ranged;
        }
      }
      return row;
    });
  }

  // ---- The page: elements -------------------------------------------------

  var list = document.getElementById("character-list");
  var summary = document.getElementById("summary");

  function element(tag, attributes, text) {
    var node = document.createElement(tag);
    Object.keys(attributes || {}).forEach(function (name) { node.setAttribute(name, attributes[name]); });
    if (text !== undefined) node.textContent = text;
    return node;
  }

  // An element holding HTML that the package made from the data's texts.
  function rich(tag, attributes, html) {
    var node = element(tag, attributes);
    node.innerHTML = html;
    return node;
  }

  // A character's name where space is short: "12. leaf margin".
  function nameNode(c, tag) {
    var node = element(tag || "span", { "class": "character-name" });
    node.appendChild(element("span", { "class": "number" }, c.number + ". "));
    node.appendChild(rich("span", {}, c.name));
    return node;
  }

  var plainHolder = document.createElement("div");
  function plainOf(html) {
    plainHolder.innerHTML = html;
    return plainHolder.textContent;
  }

  function characterPlainName(c) {
    if (c.plainName === undefined) c.plainName = c.number + ". " + plainOf(c.name);
    return c.plainName;
  }

  function taxonNode(i) {
    return rich("span", { "class": "taxon-name" }, names[i] || "taxon " + (i + 1));
  }

  function taxonPlainName(i) {
    return data.items.plain[i] || "taxon " + (i + 1);
  }

  function formatNumber(x) {
    return String(Math.round(x * 1e6) / 1e6);
  }

  // ---- The characters -----------------------------------------------------

  function buildCharacterList() {
    var fragment = document.createDocumentFragment();
    usable.forEach(function (c) {
      var details = element("details", { id: "character-" + c.number, "class": "character" });
      var summaryNode = element("summary");
      summaryNode.appendChild(element("span", { "class": "number" }, c.number + "."));
      summaryNode.appendChild(document.createTextNode(" "));
      summaryNode.appendChild(rich("span", { "class": "label", id: "label-" + c.number }, c.label));
      if (c.note) summaryNode.appendChild(element("span", { "class": "badge", title: "notes" }, "notes"));
      if (c.images.length) summaryNode.appendChild(element("span", { "class": "badge", title: "images" }, c.images.length === 1 ? "image" : c.images.length + " images"));
      details.appendChild(summaryNode);
      var box = element("fieldset", { "aria-labelledby": "label-" + c.number });
      if (c.kind === "multistate") {
        c.states.forEach(function (html, j) {
          var id = "c" + c.number + "s" + (j + 1);
          var row = element("div", { "class": "state" });
          // The page keeps its state in the address: without autocomplete
          // the browser neither restores ticks of its own nor saves them
          // all each time the address is written.
          var input = element("input", { type: "checkbox", id: id, "data-character": c.number, "data-state": j + 1, autocomplete: "off" });
          input.addEventListener("change", function () { readStates(c); });
          row.appendChild(input);
          row.appendChild(rich("label", { "for": id }, html || "state " + (j + 1)));
          box.appendChild(row);
        });
      } else {
        ["from", "to"].forEach(function (end) {
          var id = "c" + c.number + end;
          var row = element("div", { "class": "value" });
          var label = element("label", { "for": id }, end === "from" ? "Value, or from" : "to");
          if (c.unit) {
            label.appendChild(document.createTextNode(" ("));
            label.appendChild(rich("span", {}, c.unit));
            label.appendChild(document.createTextNode(")"));
          }
          row.appendChild(label);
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
      if (c.note) {
        var note = element("details", { "class": "note", id: "note-" + c.number });
        note.appendChild(element("summary", {}, "Notes"));
        note.appendChild(rich("div", { "class": "note-text" }, c.note));
        details.appendChild(note);
      }
      if (c.images.length) {
        var gallery = element("div", { "class": "gallery", id: "images-" + c.number });
        details.appendChild(gallery);
        // The images are made when the character is first opened.
        details.addEventListener("toggle", function () {
          if (!details.open || gallery.childNodes.length) return;
          c.images.forEach(function (image) { gallery.appendChild(figureOf(image, c, null)); });
        });
      }
      fragment.appendChild(details);
    });
    list.appendChild(fragment);
  }

  // An image with its overlays: the feature, the states (a click on a
  // state's box or hot spot ticks it, as its check box does), texts; a file
  // the page has not is shown as its caption.
  function figureOf(image, c, taxon) {
    var file = data.files[image.file] || { name: "", src: "" };
    var figure = element("figure", { "class": "image" });
    var caption = image.subject ? rich("figcaption", {}, image.subject) : element("figcaption", {}, file.name);
    if (!file.src) {
      figure.classList.add("missing");
      figure.appendChild(caption);
      return figure;
    }
    var frame = element("div", { "class": "frame" });
    var img = element("img", { src: file.src, alt: caption.textContent, loading: "lazy" });
    frame.appendChild(img);
    image.overlays.forEach(function (overlay) {
      var box = overlay.boxes[0];
      if (!box) return;
      var html = overlayText(overlay, c, taxon);
      var state = overlay.kind === "state" && c ? Number(overlay.value) : 0;
      var valid = state >= 1 && state <= c.states.length && c.kind === "multistate";
      if (html !== "" && box[0] !== null && box[1] !== null) {
        var text = valid ? element("button", { type: "button", "class": "overlay state-box", "data-state": state })
          : element("div", { "class": "overlay" });
        text.innerHTML = html;
        place(text, box);
        if (overlay.centred) text.classList.add("centred");
        if (valid) text.addEventListener("click", toggleState.bind(null, c, state));
        frame.appendChild(text);
      }
      if (!valid) return;
      overlay.boxes.slice(1).forEach(function (spot) {
        var hotspot = element("button", {
          type: "button", "class": "hotspot" + (spot[4] ? " elliptical" : ""), "data-state": state,
          "aria-label": "Tick " + plainOf(c.states[state - 1])
        });
        place(hotspot, spot);
        hotspot.addEventListener("click", toggleState.bind(null, c, state));
        frame.appendChild(hotspot);
      });
    });
    figure.appendChild(frame);
    figure.appendChild(caption);
    return figure;
  }

  // The text of an overlay: the data's text for its kind (unless noData),
  // then its own text.
  function overlayText(overlay, c, taxon) {
    var own = "";
    if (!overlay.noData) {
      if (overlay.kind === "feature" && c) own = c.label;
      else if (overlay.kind === "state" && c && c.states[Number(overlay.value) - 1]) own = c.states[Number(overlay.value) - 1];
      else if (overlay.kind === "units" && c) own = c.unit;
      else if (overlay.kind === "value" && c) own = overlay.value + (c.unit ? " " + c.unit : "");
      else if (overlay.kind === "item" && taxon !== null) own = names[taxon] || "";
    }
    if (!overlay.text) return own;
    return own ? own + (/^[.,;!]/.test(plainOf(overlay.text)) ? "" : " ") + overlay.text : overlay.text;
  }

  // Places a box given in thousandths of the image; a negative height is
  // a number of lines of text.
  function place(node, box) {
    node.style.left = box[0] / 10 + "%";
    node.style.top = box[1] / 10 + "%";
    if (box[2] !== null && box[2] > 0) node.style.width = box[2] / 10 + "%";
    if (box[3] !== null && box[3] > 0) node.style.height = box[3] / 10 + "%";
    else if (box[3] !== null && box[3] < 0) node.style.minHeight = -box[3] * 1.3 + "em";
  }

  function toggleState(c, state) {
    var input = document.getElementById("c" + c.number + "s" + state);
    input.checked = !input.checked;
    readStates(c);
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

  // ---- Changes, and Undo ---------------------------------------------------

  function snapshot() {
    return {
      observed: new Map(observed), order: order.slice(), tolerance: tolerance,
      settings: { match: settings.match, unknown: settings.unknown, inapplicable: settings.inapplicable }
    };
  }

  function restore(state) {
    observed = state.observed;
    order = state.order;
    tolerance = state.tolerance;
    setSettings(state.settings);
    showControls();
    usable.forEach(showObservation);
  }

  // Keeps the state before a change, for Undo.
  function remember() {
    undoStack.push(snapshot());
    if (undoStack.length > 500) undoStack.shift();
  }

  function observe(number, observation) {
    remember();
    if (observation === null) {
      observed.delete(number);
      order = order.filter(function (n) { return n !== number; });
    } else {
      if (!observed.has(number)) order.push(number);
      observed.set(number, observation);
    }
    update(true);
  }

  function setSettings(next) {
    if (next.match === settings.match && next.unknown === settings.unknown && next.inapplicable === settings.inapplicable) return;
    settings = { match: next.match, unknown: next.unknown, inapplicable: next.inapplicable };
    settingsVersion++;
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

  function showControls() {
    document.getElementById("tolerance").value = String(tolerance);
    document.getElementById("match").value = settings.match;
    document.getElementById("match-unknown").checked = settings.unknown;
    document.getElementById("match-inapplicable").checked = settings.inapplicable;
  }

  // What was observed, as HTML: the states' texts, or the values with the unit.
  function observationHtml(c, observation) {
    if (c.kind === "multistate") {
      return observation.states.map(function (s) { return c.states[s - 1]; }).join(" or ");
    }
    var values = observation.low === observation.high ? formatNumber(observation.low)
      : formatNumber(observation.low) + "\u2013" + formatNumber(observation.high);
    return escapeText(values) + (c.unit ? " " + c.unit : "");
  }

  function escapeText(text) {
    return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
  }

  function update(changed) {
    performance.mark("pellux-update-start");
    result = identify();
    result.best = bestCharacters(result.leftSet, result.left.length);
    render();
    if (changed) scheduleHash();
    performance.mark("pellux-update-end");
    performance.measure("pellux-update", "pellux-update-start", "pellux-update-end");
  }

  function render() {
    var leftNb = result.left.length;
    setText(summary, leftNb + (leftNb === 1 ? " taxon" : " taxa") + " left of " + itemsNb +
      ", " + order.length + (order.length === 1 ? " character" : " characters") + " used");
    document.getElementById("undo").disabled = undoStack.length === 0;
    renderIdentified();
    renderUsed();
    renderTaxa(document.getElementById("left"), document.getElementById("left-more"), result.left, true);
    renderTaxa(document.getElementById("discarded"), document.getElementById("discarded-more"), result.discarded, false);
    renderBest();
    renderDifferences();
    if (document.getElementById("summary-section").open) renderSummary();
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

  function renderIdentified() {
    var node = document.getElementById("identified");
    var one = result.left.length === 1 && order.length > 0 ? result.left[0] : -1;
    rebuildUnlessSame(node, String(one), function () {
      node.hidden = one < 0;
      if (one < 0) return;
      node.setAttribute("data-item", one + 1);
      node.appendChild(document.createTextNode("Identified: "));
      var open = element("button", { type: "button", "class": "taxon", id: "identified-taxon" });
      open.appendChild(taxonNode(one));
      open.addEventListener("click", describe.bind(null, one, "description"));
      node.appendChild(open);
    });
  }

  function renderUsed() {
    var shown = order.map(function (number) {
      return number + ":" + observationHtml(characters[number - 1], observed.get(number));
    }).join("\n");
    rebuildUnlessSame(document.getElementById("used"), shown, function (used) {
      if (order.length === 0) {
        used.appendChild(element("li", { "class": "empty" }, "None yet: open a character and tick or type what you see."));
        return;
      }
      order.forEach(function (number) {
        var c = characters[number - 1];
        var item = element("li", { "data-character": number });
        item.appendChild(nameNode(c));
        item.appendChild(document.createTextNode(": "));
        item.appendChild(rich("span", { "class": "observation" }, observationHtml(c, observed.get(number))));
        var remove = element("button", { type: "button", "class": "remove", "aria-label": "Remove " + characterPlainName(c) }, "Remove");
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

  // Whether a taxon is in the group of taxa shown.
  function inTaxonGroup(i) {
    return taxonGroup === "all" || taxonGroupSet === null || has(taxonGroupSet, i);
  }
  var taxonGroupSet = null;

  // The first LIST_LIMIT taxa of a list (of the group shown). A row that
  // shows the same as before stays in place and only the rows that differ
  // are made: both the old and the new rows are ordered by disagreements
  // then taxon, so the rows kept are already in their order and the new
  // ones go in between.
  function renderTaxa(target, more, taxa, isLeft) {
    var before = target.rowsByTaxon || new Map();
    var rows = new Map();
    var wanted = [];
    var inGroup = 0;
    for (var k = 0; k < taxa.length; k++) {
      var i = taxa[k];
      if (!inTaxonGroup(i)) continue;
      inGroup++;
      if (wanted.length === LIST_LIMIT) continue;
      var d = result.disagreements[i];
      var note = "";
      if (d > 0) {
        var numbers = result.disagreeing(i);
        note = d + ":" + numbers.join(",");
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
    var hidden = taxa.length - inGroup;
    var text = inGroup > wanted.length ? "\u2026 and " + (inGroup - wanted.length) + " more (" + inGroup + " in all)" : "";
    if (hidden > 0) text += (text ? "; " : "") + hidden + " not in the group shown";
    setText(more, text);
    if (wanted.length === 0) target.appendChild(element("li", { "class": "empty" }, "None"));
  }

  function taxonRow(i, d, note, isLeft) {
    var row = element("li", { "data-item": i + 1 });
    row.taxon = i;
    row.note = note;
    var open = element("button", { type: "button", "class": "taxon" });
    open.appendChild(taxonNode(i));
    open.addEventListener("click", describe.bind(null, i, "description"));
    row.appendChild(open);
    if (d > 0) {
      var span = element("span", { "class": "disagreements", "data-disagreements": d },
        d + (d === 1 ? " disagreement: " : " disagreements: "));
      result.disagreeing(i).forEach(function (number, k) {
        if (k > 0) span.appendChild(document.createTextNode(", "));
        span.appendChild(nameNode(characters[number - 1]));
      });
      row.appendChild(span);
    }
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

  // Whether a character is in the group of characters shown.
  function inCharacterGroup(c) {
    if (characterGroup === "all") return true;
    if (characterGroup === "used") return observed.has(c.number);
    if (characterGroup === "unused") return !observed.has(c.number);
    if (characterGroup === "notes") return !!c.note;
    if (characterGroup === "images") return c.images.length > 0;
    var group = data.groups.characters[Number(characterGroup)];
    return !!group && group.members.indexOf(c.number) >= 0;
  }

  function renderBest() {
    var ranked = result.best.filter(function (entry) { return inCharacterGroup(entry.character); });
    var shownNb = showAllBest ? ranked.length : Math.min(ranked.length, BEST_SHOWN);
    var shown = showAllBest + ":" + ranked.length + ":" + ranked.slice(0, shownNb).map(function (entry) {
      return entry.character.number + "=" + entry.expected;
    }).join(",");
    rebuildUnlessSame(document.getElementById("best"), shown, function (target) {
      for (var k = 0; k < shownNb; k++) {
        var entry = ranked[k];
        var c = entry.character;
        var row = element("li", { "data-character": c.number, "data-expected": entry.expected });
        var go = element("button", { type: "button", "class": "go" });
        go.appendChild(nameNode(c));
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
    rebuildUnlessSame(document.getElementById("differences"), hint || taxa.join(",") + ":" + settingsVersion, function (target) {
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
      taxa.forEach(function (i) {
        var th = element("th", { scope: "col", "data-item": i + 1 });
        th.appendChild(taxonNode(i));
        head.appendChild(th);
      });
      table.appendChild(element("thead")).appendChild(head);
      var body = table.appendChild(element("tbody"));
      found.forEach(function (c) {
        var row = element("tr", { "data-character": c.number });
        var th = element("th", { scope: "row" });
        th.appendChild(nameNode(c));
        row.appendChild(th);
        taxa.forEach(function (i) { row.appendChild(rich("td", {}, cellHtml(c, i))); });
        body.appendChild(row);
      });
      target.appendChild(table);
    });
  }

  // What a taxon records of a character, in words: the states it may show,
  // or its range with the unit, or what applies where it gives none.
  function cellHtml(c, i) {
    if (has(c.variable, i)) return "variable";
    if (has(c.uncoded, i)) return "not recorded";
    if (has(c.unknown, i)) return "unknown";
    if (has(c.inapplicable, i)) return "not applicable";
    if (c.kind === "multistate") {
      var shown = [];
      c.stateSets.forEach(function (set, s) { if (has(set, i)) shown.push(c.states[s]); });
      var words = shown.length ? shown.join(" or ") : "no state of the character";
      return has(c.implicitItems, i) ? words + " <span class=\"comment\">(implicit)</span>" : words;
    }
    loadRanges(c);
    var n = codedIndex(c, i);
    if (n < 0 || isNaN(c.low[n])) return "not a number";
    var values = c.low[n] === c.high[n] ? formatNumber(c.low[n]) : formatNumber(c.low[n]) + "\u2013" + formatNumber(c.high[n]);
    return escapeText(values) + (c.unit ? " " + c.unit : "");
  }

  // ---- The summary of the taxa left ---------------------------------------

  function renderSummary() {
    var target = document.getElementById("summary-table");
    var left = Array.prototype.slice.call(result.left).sort(function (a, b) { return a - b; });
    rebuildUnlessSame(target, left.join(",") + ":" + characterGroup, function () {
      var rows = summarize(left).filter(function (row) { return inCharacterGroup(row.character); });
      var table = element("table", { id: "summary-rows" });
      table.appendChild(element("caption", {}, "What the " + left.length + (left.length === 1 ? " taxon left records" : " taxa left record") + " of each character"));
      var head = element("tr");
      ["Character", "Recorded", "Unknown", "Inapplicable", "Not coded", "States or values"].forEach(function (title) {
        head.appendChild(element("th", { scope: "col" }, title));
      });
      table.appendChild(element("thead")).appendChild(head);
      var body = table.appendChild(element("tbody"));
      rows.forEach(function (row) {
        var c = row.character;
        var tr = element("tr", {
          "data-character": c.number, "data-recorded": row.recorded, "data-implicit": row.implicit,
          "data-unknown": row.unknown, "data-inapplicable": row.inapplicable, "data-not-coded": row.notCoded
        });
        var th = element("th", { scope: "row" });
        th.appendChild(nameNode(c));
        tr.appendChild(th);
        [row.recorded + (row.implicit ? " (" + row.implicit + " implicit)" : ""), row.unknown, row.inapplicable, row.notCoded]
          .forEach(function (x) { tr.appendChild(element("td", {}, String(x))); });
        var values = element("td");
        if (row.states) {
          tr.setAttribute("data-states", row.states.join(","));
          row.states.forEach(function (n, s) {
            if (n === 0) return;
            if (values.childNodes.length) values.appendChild(document.createTextNode("; "));
            values.appendChild(rich("span", {}, c.states[s]));
            values.appendChild(document.createTextNode(" " + n));
          });
        } else if (!isNaN(row.minimum)) {
          tr.setAttribute("data-range", row.minimum + "," + row.maximum + "," + row.mean);
          values.appendChild(rich("span", {}, escapeText(formatNumber(row.minimum) + "\u2013" + formatNumber(row.maximum) +
            ", mean " + formatNumber(row.mean)) + (c.unit ? " " + c.unit : "")));
        }
        tr.appendChild(values);
        body.appendChild(tr);
      });
      target.appendChild(table);
    });
  }

  // ---- A taxon: description, images and tools -----------------------------

  var dialogTaxon = -1;

  function describe(i, tool) {
    dialogTaxon = i;
    var dialog = document.getElementById("description");
    var title = document.getElementById("description-title");
    title.textContent = "";
    title.appendChild(taxonNode(i));
    if (data.items.comments[i]) {
      title.appendChild(document.createTextNode(" "));
      title.appendChild(rich("span", { "class": "comment" }, data.items.comments[i]));
    }
    showTool(tool);
    if (!dialog.open) {
      if (typeof dialog.showModal === "function") dialog.showModal(); else dialog.setAttribute("open", "");
    }
    // A long description opens at its top.
    dialog.scrollTop = 0;
    document.getElementById("description-body").scrollTop = 0;
    title.focus();
  }

  function showTool(tool) {
    var i = dialogTaxon;
    var body = document.getElementById("description-body");
    body.textContent = "";
    body.setAttribute("data-tool", tool);
    document.querySelectorAll("#description .tools button").forEach(function (button) {
      button.setAttribute("aria-pressed", button.getAttribute("data-tool") === tool ? "true" : "false");
    });
    if (tool === "separate") showSeparate(body, i);
    else if (tool === "diagnose") showDiagnose(body, i);
    else if (tool === "similar") showSimilar(body, i);
    else showDescription(body, i);
  }

  function showDescription(body, i) {
    var images = taxonImages.get(i + 1);
    if (images) {
      var gallery = element("div", { "class": "gallery" });
      images.forEach(function (image) { gallery.appendChild(figureOf(image, null, i)); });
      body.appendChild(gallery);
    }
    var waiting = element("p", { "class": "hint" }, "Reading the description\u2026");
    body.appendChild(waiting);
    descriptionOf(i).then(function (description) {
      // The dialog may show another taxon or tool by now.
      if (!waiting.isConnected) return;
      if (description) {
        body.replaceChild(rich("div", { "class": "description" }, description), waiting);
        return;
      }
      var listNode = element("dl", { "class": "attributes" });
      usable.forEach(function (c) {
        if (has(c.uncoded, i)) return;
        var dt = element("dt");
        dt.appendChild(nameNode(c));
        listNode.appendChild(dt);
        listNode.appendChild(rich("dd", {}, cellHtml(c, i)));
      });
      body.replaceChild(listNode, waiting);
    }, function () {
      setText(waiting, "This browser cannot read the descriptions of this page.");
    });
  }

  // The taxa that separating and diagnosing set a taxon apart from: the
  // taxa left, or every taxon when it is the only one left or not among them.
  function separationBase(i) {
    if (result.left.length > 1 && has(result.leftSet, i)) return { set: result.leftSet, words: "the other taxa left" };
    return { set: LIVE, words: "every other taxon" };
  }

  function showSeparate(body, i) {
    var base = separationBase(i);
    var ranked = separate(i, base.set);
    body.appendChild(element("p", { "class": "hint" }, "The characters that tell it from " + base.words +
      ", by how many of them its values rule out."));
    if (ranked.length === 0) {
      body.appendChild(element("p", { "class": "empty" }, "No character tells it from them."));
      return;
    }
    var table = element("table", { id: "separate-table" });
    var head = element("tr");
    ["Character", "Its value", "Ruled out", "Not ruled out"].forEach(function (t) { head.appendChild(element("th", { scope: "col" }, t)); });
    table.appendChild(element("thead")).appendChild(head);
    var tbody = table.appendChild(element("tbody"));
    ranked.forEach(function (entry) {
      var c = entry.character;
      var tr = element("tr", { "data-character": c.number, "data-separated": entry.separated });
      var th = element("th", { scope: "row" });
      var go = element("button", { type: "button", "class": "go" });
      go.appendChild(nameNode(c));
      go.addEventListener("click", function () { document.getElementById("description").close(); openCharacter(c); });
      th.appendChild(go);
      tr.appendChild(th);
      tr.appendChild(rich("td", {}, cellHtml(c, i)));
      tr.appendChild(element("td", {}, String(entry.separated)));
      tr.appendChild(element("td", {}, String(entry.left)));
      tbody.appendChild(tr);
    });
    body.appendChild(table);
  }

  function showDiagnose(body, i) {
    var row = element("p", { "class": "controls" });
    row.appendChild(element("label", { "for": "diagnosis-level" }, "Each other taxon ruled out by at least"));
    var level = element("select", { id: "diagnosis-level" });
    for (var k = 1; k <= 5; k++) level.appendChild(element("option", { value: String(k) }, k + (k === 1 ? " character" : " characters")));
    level.value = String(diagnosisLevel);
    level.addEventListener("change", function () {
      diagnosisLevel = Number(level.value);
      showTool("diagnose");
      document.getElementById("diagnosis-level").focus();
    });
    row.appendChild(level);
    body.appendChild(row);
    var found = diagnose(i, diagnosisLevel);
    var listNode = element("dl", { "class": "attributes", id: "diagnosis", "data-level": diagnosisLevel });
    found.characters.forEach(function (c) {
      var dt = element("dt", { "data-character": c.number });
      dt.appendChild(nameNode(c));
      listNode.appendChild(dt);
      listNode.appendChild(rich("dd", {}, cellHtml(c, i)));
    });
    body.appendChild(listNode);
    if (found.unresolved.length === 0) {
      body.appendChild(element("p", { "class": "hint", id: "diagnosis-complete" },
        "These characters tell it from every other taxon" + (diagnosisLevel > 1 ? ", each at least " + diagnosisLevel + " times." : ".")));
      return;
    }
    var note = element("p", { "class": "hint" }, "Not told apart " + diagnosisLevel + " times by any choice of characters:");
    body.appendChild(note);
    var unresolved = element("ul", { id: "diagnosis-unresolved" });
    found.unresolved.slice(0, LIST_LIMIT).forEach(function (entry) {
      var li = element("li", { "data-item": entry.item + 1, "data-by": entry.by });
      li.appendChild(taxonNode(entry.item));
      li.appendChild(document.createTextNode(" (by " + entry.by + ")"));
      unresolved.appendChild(li);
    });
    body.appendChild(unresolved);
    if (found.unresolved.length > LIST_LIMIT) body.appendChild(element("p", { "class": "more" }, "\u2026 and " + (found.unresolved.length - LIST_LIMIT) + " more"));
  }
  var diagnosisLevel = Math.max(1, data.settings.level);

  function showSimilar(body, i) {
    var found = similar(i, SIMILAR_SHOWN);
    body.appendChild(element("p", { "class": "hint" }, "The taxa most like it: the share of the characters both have values of that tell them apart, smallest first."));
    var table = element("table", { id: "similar-table" });
    var head = element("tr");
    ["Taxon", "Differences", "Agreements", "Share"].forEach(function (t) { head.appendChild(element("th", { scope: "col" }, t)); });
    table.appendChild(element("thead")).appendChild(head);
    var tbody = table.appendChild(element("tbody"));
    found.forEach(function (entry) {
      var tr = element("tr", { "data-item": entry.item + 1, "data-differences": entry.differences, "data-agreements": entry.agreements });
      var th = element("th", { scope: "row" });
      var open = element("button", { type: "button", "class": "taxon" });
      open.appendChild(taxonNode(entry.item));
      open.addEventListener("click", describe.bind(null, entry.item, "description"));
      th.appendChild(open);
      tr.appendChild(th);
      tr.appendChild(element("td", {}, String(entry.differences)));
      tr.appendChild(element("td", {}, String(entry.agreements)));
      var total = entry.differences + entry.agreements;
      tr.appendChild(element("td", {}, total ? (entry.differences / total).toFixed(2) : "\u2014"));
      tbody.appendChild(tr);
    });
    body.appendChild(table);
  }

  var taxonImages = new Map();
  data.taxonImages.forEach(function (entry) { taxonImages.set(entry.item, entry.images); });

  function openCharacter(c) {
    var details = document.getElementById("character-" + c.number);
    details.hidden = false;
    details.open = true;
    details.scrollIntoView({ block: "nearest" });
    details.querySelector("input").focus();
  }

  // ---- The state in the address: #tolerance=1&match=subset&12=3,1&8=5_7 ----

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
    if (tolerance !== defaults.tolerance) parts.push("tolerance=" + tolerance);
    if (settings.match !== defaults.match) parts.push("match=" + settings.match);
    if (settings.unknown !== defaults.unknown) parts.push("unknown=" + (settings.unknown ? 1 : 0));
    if (settings.inapplicable !== defaults.inapplicable) parts.push("inapplicable=" + (settings.inapplicable ? 1 : 0));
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
    tolerance = defaults.tolerance;
    var next = { match: defaults.match, unknown: defaults.unknown, inapplicable: defaults.inapplicable };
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
      if (key === "match") {
        if (["overlap", "subset", "exact"].indexOf(value) >= 0) next.match = value;
        return;
      }
      if (key === "unknown" || key === "inapplicable") {
        if (value === "0" || value === "1") next[key] = value === "1";
        return;
      }
      var number = Number(key);
      var c = characters[number - 1];
      if (!c || c.kind === "text" || !c.used || observed.has(number)) return;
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
    setSettings(next);
    showControls();
    usable.forEach(showObservation);
  }

  // ---- Search and groups --------------------------------------------------

  function filterCharacters() {
    var words = document.getElementById("search").value.toLowerCase().split(/\s+/).filter(Boolean);
    usable.forEach(function (c) {
      if (!c.searchText) {
        c.searchText = [c.number + ".", c.plain].concat(c.states.map(plainOf), [plainOf(c.unit)]).join(" ").toLowerCase();
      }
      var hit = inCharacterGroup(c) && words.every(function (w) { return c.searchText.indexOf(w) >= 0; });
      document.getElementById("character-" + c.number).hidden = !hit;
    });
  }

  function buildGroupMenus() {
    var menu = document.getElementById("character-group");
    [["all", "All characters"], ["unused", "Characters not used yet"], ["used", "Characters used"]]
      .concat(usable.some(function (c) { return c.note; }) ? [["notes", "Characters with notes"]] : [])
      .concat(usable.some(function (c) { return c.images.length; }) ? [["images", "Characters with images"]] : [])
      .concat(data.groups.characters.map(function (group, k) { return [String(k), group.name]; }))
      .forEach(function (entry) { menu.appendChild(element("option", { value: entry[0] }, entry[1])); });
    menu.addEventListener("change", function () {
      characterGroup = menu.value;
      filterCharacters();
      renderBest();
      if (document.getElementById("summary-section").open) renderSummary();
    });
    var taxa = document.getElementById("taxon-group");
    if (data.groups.taxa.length === 0) {
      document.getElementById("taxon-filter").hidden = true;
      return;
    }
    taxa.appendChild(element("option", { value: "all" }, "All taxa"));
    data.groups.taxa.forEach(function (group, k) { taxa.appendChild(element("option", { value: String(k) }, group.name)); });
    taxa.addEventListener("change", function () {
      taxonGroup = taxa.value;
      taxonGroupSet = taxonGroup === "all" ? null : setOf(data.groups.taxa[Number(taxonGroup)].members.map(function (n) { return n - 1; }));
      render();
    });
  }

  // ---- Start --------------------------------------------------------------

  document.title = data.title || document.title;
  document.getElementById("title").textContent = data.title || "Identification key";
  buildCharacterList();
  buildGroupMenus();
  document.getElementById("search").addEventListener("input", filterCharacters);
  document.getElementById("tolerance").addEventListener("change", function (event) {
    remember();
    tolerance = Number(event.target.value);
    update(true);
  });
  function changeSettings() {
    remember();
    setSettings({
      match: document.getElementById("match").value,
      unknown: document.getElementById("match-unknown").checked,
      inapplicable: document.getElementById("match-inapplicable").checked
    });
    update(true);
  }
  ["match", "match-unknown", "match-inapplicable"].forEach(function (id) {
    document.getElementById(id).addEventListener("change", changeSettings);
  });
  document.getElementById("undo").addEventListener("click", function () {
    if (undoStack.length === 0) return;
    restore(undoStack.pop());
    update(true);
    if (undoStack.length === 0) document.getElementById("reset").focus();
  });
  document.getElementById("reset").addEventListener("click", function () {
    if (order.length || tolerance !== defaults.tolerance || settings.match !== defaults.match ||
        settings.unknown !== defaults.unknown || settings.inapplicable !== defaults.inapplicable) remember();
    restore({ observed: new Map(), order: [], tolerance: defaults.tolerance, settings: defaults });
    compared = new Set();
    update(false);
    clearTimeout(hashTimer);
    writeHash();
  });
  document.getElementById("summary-section").addEventListener("toggle", function () {
    if (document.getElementById("summary-section").open) renderSummary();
  });
  document.querySelectorAll("#description .tools button").forEach(function (button) {
    button.addEventListener("click", function () { showTool(button.getAttribute("data-tool")); });
  });
  document.getElementById("description-close").addEventListener("click", function () {
    document.getElementById("description").close();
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
