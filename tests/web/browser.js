// Headless Chromium (puppeteer-core) around the game's page for the page's test: browsers on
// profiles of their own, pages in a phone's shape, what the page says read without a user
// gesture, and taps where a node's button takes them.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const LANDSCAPE = {name: 'landscape', width: 844, height: 390};
const PORTRAIT = {name: 'portrait', width: 390, height: 844};
// escape-run's frame, and the frame of a ?step page.
const DT = 0.02;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function launch(profile) {
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--autoplay-policy=document-user-activation-required',
                // The links the game opens go nowhere.
                '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                           headless: true, userDataDir: profile, args});
}

// fn(browser) on a browser of its own, closed when fn is done or has thrown.
async function withBrowser(profile, fn) {
  const browser = await launch(profile);
  try {
    return await fn(browser);
  } finally {
    await browser.close();
  }
}

// Browser profiles and save folders, gone when the test ends (removeScratch).
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-web-test-'));
const scratchDir = (name) => fs.mkdtempSync(path.join(scratch, name + '-'));
const removeScratch = () => fs.rmSync(scratch, {recursive: true, force: true});

// What the page says, read without the user activation that puppeteer's evaluate grants: only
// the test's taps may count as the player's, or the rule that sound waits for one would not be
// seen.
const sessions = new WeakMap();
async function read(page, fn, ...args) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const answer = await sessions.get(page).send('Runtime.evaluate', {
    expression: `(${fn})(...${JSON.stringify(args)})`, returnByValue: true, awaitPromise: true,
  });
  if (answer.exceptionDetails)
    throw new Error(answer.exceptionDetails.exception?.description || answer.exceptionDetails.text);
  return answer.result.value;
}

async function until(page, fn, args, ms, what) {
  const end = Date.now() + ms;
  while (!await read(page, fn, ...args)) {
    if (Date.now() > end) throw new Error(`${what}: not within ${ms} ms`);
    await sleep(15);
  }
}

// A page of the game in a phone's shape; its errors go to `fail`. A ?step page (`stepped`)
// has no frames but the test's: it is open once the game has started, before its first frame.
// `prepare(page)` runs before the page is loaded.
async function open(browser, url, shape, fail, {scale = 1, stepped = false, prepare = null} = {}) {
  const page = await browser.newPage();
  if (prepare) await prepare(page);
  page.on('pageerror', (err) => fail(`${shape.name}: page error: ${err.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') fail(`${shape.name}: console error: ${m.text()}`);
  });
  await page.setViewport({width: shape.width, height: shape.height, deviceScaleFactor: scale,
                          isMobile: true, hasTouch: true});
  await page.goto(stepped ? url + '?step' : url);
  await started(page, stepped);
  return page;
}

async function started(page, stepped) {
  if (stepped) {
    await until(page, () => window.escapeWeb !== undefined && escapeWeb.started(), [], 30000,
                'the game started');
    return;
  }
  await until(page, () => window.escapeWeb !== undefined && escapeWeb.shown(), [], 30000, 'the first frame');
  await frames(page, 2);
}

// n of the browser's frames.
async function frames(page, n) {
  const start = await read(page, () => escapeWeb.frames());
  await until(page, (s, k) => escapeWeb.frames() >= s + k, [start, n], 10000, `${n} frames`);
}

// n frames of a ?step page, of escape-run's length.
const step = (page, n) => read(page, (k, dt) => escapeWeb.step(k, dt), n, DT);

const dumpOf = (page, target) => read(page, (t) => escapeWeb.dump(t), target || '');

// A press at a point of the page (CSS pixels), by mouse or by touch, once the page has it.
async function press(page, at, how) {
  const before = await read(page, () => escapeWeb.presses());
  if (how === 'touch') await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y);
  await until(page, (n) => escapeWeb.presses() > n, [before], 10000, `the ${how} press`);
}

// The pixel where a tap reaches the node's button, in page pixels; null when none does.
const pointOf = (page, target) => read(page, (t) => escapeWeb.pointOf(t), target);

// A tap where the node's button takes it once a pixel does (a fade may cover it for a while),
// then two frames; false when none does within `ms`.
async function tap(page, target, how, ms = 0) {
  const end = Date.now() + ms;
  let at;
  while (!(at = await pointOf(page, target)) && Date.now() < end) await sleep(50);
  if (!at) return false;
  await press(page, at, how);
  await frames(page, 2);
  return true;
}

// A reload as a player makes it once the page has kept the last change.
async function reload(page, stepped = false) {
  await until(page, () => !escapeWeb.persisting(), [], 10000, 'the saves kept');
  await page.reload();
  await started(page, stepped);
}

module.exports = {LANDSCAPE, PORTRAIT, DT, sleep, launch, withBrowser, scratchDir, removeScratch, read, until,
                  open, started, frames, step, dumpOf, press, pointOf, tap, reload};
