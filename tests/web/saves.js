// The page's saves in IndexedDB. Reloads in the moments after a pick-up find the key in the bar
// or still on the floor, never neither. Each way IndexedDB fails - a database that cannot be
// opened at start or later, an aborted write, a full quota - leaves the game playing with the
// notice, nothing of the failed writes lands, and the next change after the fault lands and
// clears it; saves the page could not read at start are not written over; an entry that is not a
// file is moved aside and the game starts.
'use strict';
const fs = require('fs');
const path = require('path');
const b = require('./browser.js');
const replay = require('./replay.js');
const {Stepped} = require('./walkthrough.js');

const RELOADS = 30, LATEST_MS = 60;
const NOT_AVAILABLE = "Your progress can't be saved: the browser's storage is not available.";
const FULL = "Your progress can't be saved: the device is full.";
const UNREAD = "Your progress can't be saved: the saves kept before could not be read.";
// Where the test keeps the saves of the moment before the pick-up.
const COPY = 'escape-test-before-pickup';

// In the page before the game's script: IndexedDB's faults, switched by window.saveFault:
// 'unavailable' (no database opens, an open one is closing), 'abort' (a write aborts at its first
// file), 'quota' (a write ends as the browser ends one over its quota: aborted once its files are
// handed over, with a QuotaExceededError; Chromium's quota override of the DevTools protocol does
// not reach a site that has used its storage before), or null. The test's own connections pass.
function faults(initial) {
  window.saveFault = initial;
  const open = IDBFactory.prototype.open;
  window.realOpen = (name, version) => open.call(indexedDB, name, version);
  IDBFactory.prototype.open = function (...args) {
    if (window.saveFault === 'unavailable')
      throw new DOMException('access to the Indexed Database API is denied', 'SecurityError');
    return open.apply(this, args);
  };
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (...args) {
    if (window.saveFault === 'unavailable' && !this.test)
      throw new DOMException('The database connection is closing.', 'InvalidStateError');
    return transaction.apply(this, args);
  };
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    const request = put.apply(this, args);
    const tx = this.transaction;
    if (window.saveFault === 'abort') tx.abort();
    if (window.saveFault === 'quota' && !tx.full) {
      tx.full = true;
      queueMicrotask(() => tx.abort());
    }
    return request;
  };
  const error = Object.getOwnPropertyDescriptor(IDBTransaction.prototype, 'error').get;
  Object.defineProperty(IDBTransaction.prototype, 'error', {
    get() {
      return this.full ? new DOMException('The quota is used up.', 'QuotaExceededError') : error.call(this);
    },
  });
}

// IndexedDB as the test sees it, in the page: 'copy' database `a`'s store into database `b`'s,
// 'get' entry `a` of the saves ({mode, bytes: true for a file's bytes, text}), 'put' entry `a` as
// {mode, contents: `b` as a plain array} (as no IDBFS reads it).
async function store(action, a, bb) {
  const STORE = 'FILE_DATA';
  const open = (name) => new Promise((resolve, reject) => {
    const r = (window.realOpen || ((n, v) => indexedDB.open(n, v)))(name, 21);
    r.onupgradeneeded = () => {
      if (!r.result.objectStoreNames.contains(STORE))
        r.result.createObjectStore(STORE).createIndex('timestamp', 'timestamp', {unique: false});
    };
    r.onsuccess = () => {
      r.result.test = true;
      resolve(r.result);
    };
    r.onerror = () => reject(r.error);
  });
  const run = (db, mode, fill) => new Promise((resolve, reject) => {
    const tx = db.transaction(STORE, mode);
    const out = {};
    fill(tx.objectStore(STORE), out);
    tx.oncomplete = () => resolve(out.value);
    tx.onabort = () => reject(tx.error);
  });
  const all = (s, out) => {
    out.value = [];
    const c = s.openCursor();
    c.onsuccess = () => {
      if (!c.result) return;
      out.value.push({key: c.result.key, value: c.result.value});
      c.result.continue();
    };
  };
  if (action === 'copy') {
    const from = await open(a), to = await open(bb);
    const entries = await run(from, 'readonly', all);
    await run(to, 'readwrite', (s) => {
      s.clear();
      for (const e of entries) s.put(e.value, e.key);
    });
    from.close();
    to.close();
    return entries.length;
  }
  const db = await open('/save');
  let answer = null;
  if (action === 'get') {
    const v = await run(db, 'readonly', (s, out) => {
      const r = s.get(a);
      r.onsuccess = () => { out.value = r.result; };
    });
    if (v) {
      const bytes = ArrayBuffer.isView(v.contents);
      answer = {mode: v.mode, bytes, text: bytes ? new TextDecoder().decode(v.contents) : null};
    }
  } else if (action === 'put') {
    await run(db, 'readwrite', (s) => s.put({timestamp: new Date(), mode: 0o100666, contents: bb}, a));
  }
  db.close();
  return answer;
}

// ?step frames until fn(...args) holds in the page, one frame a try.
function stepUntil(page, fn, what, ...args) {
  return b.until(page, `(...a) => { escapeWeb.step(1, ${b.DT}); return (${fn})(...a); }`, args, 10000, what);
}

const notice = (page) => b.read(page, () => escapeWeb.saveNotice());
const prefsText = async (page) => ((await b.read(page, store, 'get', '/save/prefs.json')) || {}).text;

// A reload of a ?step page, kept or not.
async function reloadNow(page) {
  await page.reload();
  await b.started(page, true);
}

// The console lines of a page about its saves.
function listen(page) {
  const lines = [];
  page.on('console', (m) => {
    if (/^saves/.test(m.text())) lines.push(m.text());
  });
  return {
    failed: () => lines.filter((l) => /cannot be kept/.test(l)).length,
    again: () => lines.filter((l) => /kept again/.test(l)).length,
    all: () => lines.slice(),
  };
}

// The select's sound switch under each fault, in one page of a fresh profile.
async function faultCases(url, fail) {
  const expect = (found, wanted, what) => {
    if (found !== wanted) fail(`${what}: expected ${JSON.stringify(wanted)}, found ${JSON.stringify(found)}`);
  };
  await b.withBrowser(b.scratchDir('profile'), async (browser) => {
    let hook = null, lines = null;
    // The faults the next load starts with.
    const startWith = async (page, fault) => {
      if (hook) await page.removeScriptToEvaluateOnNewDocument(hook.identifier);
      hook = await page.evaluateOnNewDocument(faults, fault);
    };
    const page = await b.open(browser, url, b.LANDSCAPE, fail, {
      stepped: true,
      prepare: async (p) => {
        lines = listen(p);
        await startWith(p, 'unavailable');
      },
    });
    const played = new Stepped(browser, page, 'saves', fail);
    const play = (script) => played.play(script);
    const setFault = (fault) => b.read(page, (f) => { window.saveFault = f; }, fault);
    let sound = 'sound_on';
    // A tap on the sound switch, which the game keeps in prefs.json.
    const toggle = async () => {
      sound = sound === 'sound_on' ? 'sound_off' : 'sound_on';
      await play(`tap #sound\nexpect texture #sound ${sound}\n`);
    };
    const landed = async (what) => {
      await stepUntil(page, () => !escapeWeb.persisting() && escapeWeb.saveNotice() === '', what);
    };

    // No database at start: the game starts on nothing kept and says so.
    await play('expect scene start\n');
    expect(await notice(page), NOT_AVAILABLE, 'no database at start: the notice');
    await play('tap #play\nwait 1.1\nexpect scene select\n');
    await setFault(null);
    await toggle();
    await landed('no database at start, then the next change after it: the saves kept');
    expect(lines.failed(), 1, 'no database at start: console lines');

    // Faults while playing: each change writes nothing, says so, and the game goes on.
    for (const [fault, words] of [['abort', NOT_AVAILABLE], ['quota', FULL], ['unavailable', NOT_AVAILABLE]]) {
      const before = await prefsText(page);
      const failedBefore = lines.failed();
      await setFault(fault);
      await toggle();
      await stepUntil(page, (w) => escapeWeb.saveNotice() === w, `${fault}: the notice`, words).catch(
          async (err) => fail(`${err.message} (found ${JSON.stringify(await notice(page))})`));
      // The next change tries again, and fails again without a second line.
      const tries = await b.read(page, () => escapeWeb.saveTries());
      await toggle();
      await stepUntil(page, `() => escapeWeb.saveTries() > ${tries}`, `${fault}: the try of the next change`);
      expect(await notice(page), words, `${fault}: the notice after a second try`);
      expect(await b.read(page, () => escapeWeb.persisting()), true, `${fault}: the saves not kept`);
      expect(lines.failed(), failedBefore + 1, `${fault}: console lines of the failed tries`);
      expect(await prefsText(page), before, `${fault}: prefs.json in IndexedDB after the failed writes`);
      await setFault(null);
      // After an abort nothing changes: the page tries again on its own, a while after.
      if (fault !== 'abort') await toggle();
      await landed(`${fault}, then ${fault === 'abort' ? 'the retry' : 'the next change'} after it: the saves kept`);
    }
    expect(lines.again(), 4, 'the console lines of saves kept again');

    // What landed last comes back.
    await startWith(page, null);
    await b.reload(page, true);
    await play(`tap #play\nwait 1.1\nexpect texture #sound ${sound}\n`);

    // No database at start over saves kept before: the game starts afresh, and its changes do
    // not take their place. Kept with the sound on, the switch the fresh game turns off.
    if (sound !== 'sound_on') {
      await toggle();
      await landed('the sound switched on again: the saves kept');
    }
    const kept = sound;
    const before = await prefsText(page);
    await startWith(page, 'unavailable');
    await b.reload(page, true);
    await play('expect scene start\n');
    expect(await notice(page), NOT_AVAILABLE, 'no database at start over saves: the notice');
    await play('tap #play\nwait 1.1\nexpect scene select\n');
    await setFault(null);
    sound = 'sound_on';
    await toggle();
    await stepUntil(page, (w) => escapeWeb.saveNotice() === w, 'the saves not read: the notice', UNREAD).catch(
        async (err) => fail(`${err.message} (found ${JSON.stringify(await notice(page))})`));
    expect(await prefsText(page), before, 'prefs.json in IndexedDB after changes over saves not read');
    await startWith(page, null);
    await reloadNow(page);
    await play(`tap #play\nwait 1.1\nexpect texture #sound ${kept}\n`);
    expect(await notice(page), '', 'the saves read again: the notice');
    sound = kept;

    // An entry that is no file (bytes as a plain array): moved aside, and the game starts.
    const bytes = Array.from(Buffer.from(before));
    await b.read(page, store, 'put', '/save/prefs.json', bytes);
    const failedBefore = lines.failed();
    await reloadNow(page);
    await play('expect scene start\ntap #play\nwait 1.1\nexpect scene select\n');
    sound = 'sound_on';
    await toggle();
    await landed('an entry moved aside: the saves kept');
    const aside = await b.read(page, store, 'get', '/save/prefs.json.unreadable');
    expect(aside && aside.text, before, 'the entry moved aside');
    const prefs = await b.read(page, store, 'get', '/save/prefs.json');
    expect(prefs && prefs.bytes, true, 'prefs.json written anew');
    const movedLines = lines.all().filter((l) => /prefs\.json.*moved it to \/save\/prefs\.json\.unreadable/.test(l));
    expect(movedLines.length, 1, 'the console line of the entry moved aside');
    expect(lines.failed(), failedBefore, 'console lines of failed writes after the entry moved aside');
    console.log(`the saves' faults: ${lines.failed()} runs of failed writes, each with one console line; ` +
                `${lines.again()} landings after them; ${movedLines.length} entry moved aside`);
  });
}

// From the title into the study, in the longest frames the page takes: the frames are most of
// what a reload costs here.
async function toLevel(page) {
  const LONG = 0.1;
  const tap = async (target) => {
    let at = null;
    for (let tries = 0; !at && tries < 50; ++tries) {
      at = await b.pointOf(page, target);
      if (!at) await b.read(page, (dt) => escapeWeb.step(1, dt), LONG);
    }
    if (!at) throw new Error(`no pixel where a tap reaches ${target}`);
    await b.press(page, at, 'mouse');
    await b.read(page, (dt) => escapeWeb.step(1, dt), b.DT);
  };
  const wait = (seconds) => b.read(page, (n, dt) => escapeWeb.step(n, dt), Math.ceil(seconds / LONG), LONG);
  await b.read(page, (dt) => escapeWeb.step(1, dt), b.DT);
  await tap('#play');
  await wait(1.1);
  await tap('#card1');
  await wait(1.1);
  const scene = await b.read(page, () => escapeWeb.scene());
  if (scene !== 'level1') throw new Error(`the study after a reload: scene ${scene}`);
}

// Reloads 0 to 60 ms after the study's key is picked up: the key in the bar or on the floor.
async function reloads(url, fail, walkthroughs) {
  const commands = replay.commands(fs.readFileSync(path.join(walkthroughs, 'level1.run'), 'utf8'));
  const pickUp = commands.findIndex((c) => c.name === 'tap' && c.args[0] === '#keyonfloor');
  const opening = commands.slice(0, pickUp).map((c) => c.source).join('\n') + '\nwait 1\n';
  await b.withBrowser(b.scratchDir('profile'), async (browser) => {
    const page = await b.open(browser, url, b.LANDSCAPE, fail, {stepped: true});
    await new Stepped(browser, page, 'level1.run', fail).play(opening);
    await b.until(page, () => !escapeWeb.persisting(), [], 10000, 'the saves before the pick-up kept');
    await b.read(page, store, 'copy', '/save', COPY);
    const where = async () => {
      const tree = replay.parseDump(await b.dumpOf(page));
      const holds = (...args) => replay.check(tree, args) === null;
      const inBar = holds('parent', '#key', '#bar'), onFloor = holds('active', '#keyonfloor');
      if (inBar && !onFloor) return 'bar';
      if (onFloor && !inBar && holds('texture', '#plant', 'plant_moved')) return 'floor';
      return 'neither';
    };
    const count = {bar: 0, floor: 0, neither: 0};
    for (let i = 0; i < RELOADS; ++i) {
      const ms = Math.round(i * LATEST_MS / (RELOADS - 1));
      const at = await b.pointOf(page, '#keyonfloor');
      if (!at) throw new Error(`reload ${i + 1}: no pixel where a tap reaches #keyonfloor`);
      await b.press(page, at, i % 2 ? 'touch' : 'mouse');
      // The frames until the pick-up's files go to IndexedDB; the reload comes `ms` after that.
      const frames = await b.read(page, (dt) => {
        for (let n = 1; n <= 100; ++n) {
          escapeWeb.step(1, dt);
          if (escapeWeb.persisting()) return n;
        }
        return 0;
      }, b.DT);
      if (!frames) throw new Error(`reload ${i + 1}: the pick-up wrote nothing`);
      await b.sleep(ms);
      await reloadNow(page);
      await toLevel(page);
      const found = await where();
      ++count[found];
      if (found === 'neither')
        fail(`reload ${i + 1}, ${ms} ms after the pick-up's write began: the key neither in the bar nor on the floor`);
      if (found === 'floor') continue;
      // Back to the moment before the pick-up.
      await b.until(page, () => !escapeWeb.persisting(), [], 10000, 'the saves kept');
      await b.read(page, store, 'copy', COPY, '/save');
      await reloadNow(page);
      await toLevel(page);
      if (await where() !== 'floor') throw new Error('the saves before the pick-up do not bring the key on the floor back');
    }
    console.log(`${RELOADS} reloads 0 to ${LATEST_MS} ms after a pick-up: ${count.bar} with the key in the bar, ` +
                `${count.floor} with it still on the floor, ${count.neither} with neither`);
    console.log(`figure web_reload_mixed_pairs ${count.neither}`);
  });
}

module.exports = {faultCases, reloads};
