// The web page in headless Chromium (puppeteer-core): the first frame against the window's, in a
// phone's two shapes; taps by mouse and by touch; the sound after the first tap; a walkthrough
// script played by taps, with its expectations read in the page, its end states against
// escape-run's and the level kept across reloads and a browser restart.
//
//   node tests/web/test_page.js --page build-web --escape-run build/app/escape-run
//        --window build/app/escape --data data --script tests/app/sample_room.run --out DIR
//
// Needs NODE_PATH to reach puppeteer-core; CHROMIUM names the browser (/usr/bin/chromium).
'use strict';
const {execFileSync, spawnSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve} = require('../../tools/web/serve.js');
const replay = require('./replay.js');

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].slice(2)] = process.argv[i + 1];
for (const name of ['page', 'escape-run', 'window', 'data', 'script', 'out']) {
  if (!options[name]) {
    console.error(`test_page: --${name} is missing`);
    process.exit(2);
  }
}
fs.mkdirSync(options.out, {recursive: true});

const LANDSCAPE = {name: 'landscape', width: 844, height: 390};
const PORTRAIT = {name: 'portrait', width: 390, height: 844};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let failures = 0;
function fail(what) {
  ++failures;
  console.log('FAIL ' + what);
}
function expectEqual(found, wanted, what) {
  if (found !== wanted) fail(`${what}: expected ${JSON.stringify(wanted)}, found ${JSON.stringify(found)}`);
}

// --- the browser ---------------------------------------------------------------------------------

async function launch(profile) {
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--autoplay-policy=document-user-activation-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                           headless: true, userDataDir: profile, args});
}

// Browser profiles and save folders, gone when the test ends.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'escape-web-test-'));
const scratchDir = (name) => fs.mkdtempSync(path.join(scratch, name + '-'));
const freshProfile = () => scratchDir('profile');

// A page of the game in a phone's shape; its errors fail the test.
async function open(browser, url, shape, scale = 1) {
  const page = await browser.newPage();
  page.on('pageerror', (err) => fail(`${shape.name}: page error: ${err.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') fail(`${shape.name}: console error: ${m.text()}`);
  });
  await page.setViewport({width: shape.width, height: shape.height, deviceScaleFactor: scale,
                          isMobile: true, hasTouch: true});
  await page.goto(url);
  await shown(page);
  return page;
}

// What the page says, read without the user activation that puppeteer's evaluate grants: only
// the test's taps may count as the player's, or the rule that sound waits for one would not be
// seen.
const sessions = new WeakMap();
async function read(page, fn, ...args) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const answer = await sessions.get(page).send('Runtime.evaluate', {
    expression: `(${fn})(...${JSON.stringify(args)})`, returnByValue: true, awaitPromise: true,
  });
  if (answer.exceptionDetails) throw new Error(answer.exceptionDetails.exception?.description || answer.exceptionDetails.text);
  return answer.result.value;
}

async function until(page, fn, args, ms, what) {
  const end = Date.now() + ms;
  while (!await read(page, fn, ...args)) {
    if (Date.now() > end) throw new Error(`${what}: not within ${ms} ms`);
    await sleep(15);
  }
}

async function shown(page) {
  await until(page, () => window.escapeWeb !== undefined && escapeWeb.shown(), [], 30000, 'the first frame');
  await frames(page, 2);
}

async function frames(page, n) {
  const start = await read(page, () => escapeWeb.frames());
  await until(page, (s, k) => escapeWeb.frames() >= s + k, [start, n], 10000, `${n} frames`);
}

const dumpOf = (page, target) => read(page, (t) => escapeWeb.dump(t), target || '');

// A tap where the node's button takes it, by mouse or by touch; false when no pixel does.
async function tap(page, target, how) {
  const at = await read(page, (t) => escapeWeb.pointOf(t), target);
  if (!at) return false;
  if (how === 'touch') await page.touchscreen.tap(at.x, at.y);
  else await page.mouse.click(at.x, at.y);
  await frames(page, 2);
  return true;
}

// A reload as a player makes it once the page has kept the last change.
async function reload(page) {
  await until(page, () => !escapeWeb.persisting(), [], 10000, 'the saves kept');
  await page.reload();
  await shown(page);
}

// --- pixels --------------------------------------------------------------------------------------

// Compares the page's frame (from row `top` of its screenshot) with the window's screenshot:
// the share of pixels within `tolerance` on every channel, and whether the rows outside the
// frame are black.
async function comparePixels(browser, pageShot, windowShot, top, tolerance) {
  const page = await browser.newPage();
  const result = await page.evaluate(async (a, b, top, tolerance) => {
    async function pixels(base64) {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const image = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
      const canvas = new OffscreenCanvas(image.width, image.height);
      const ctx = canvas.getContext('2d');
      ctx.drawImage(image, 0, 0);
      return ctx.getImageData(0, 0, image.width, image.height);
    }
    const [p, w] = [await pixels(a), await pixels(b)];
    let close = 0, bars = 0, barPixels = 0;
    for (let y = 0; y < p.height; ++y) {
      for (let x = 0; x < p.width; ++x) {
        const i = 4 * (y * p.width + x);
        const wy = y - top;
        if (wy < 0 || wy >= w.height) {
          ++barPixels;
          if (Math.max(p.data[i], p.data[i + 1], p.data[i + 2]) <= 4) ++bars;
          continue;
        }
        const j = 4 * (wy * w.width + x);
        let d = 0;
        for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(p.data[i + c] - w.data[j + c]));
        if (d <= tolerance) ++close;
      }
    }
    return {close: close / (w.width * w.height), barsBlack: bars === barPixels, size: [w.width, w.height]};
  }, fs.readFileSync(pageShot, 'base64'), fs.readFileSync(windowShot, 'base64'), top, tolerance);
  await page.close();
  return result;
}

// The window's first frame at a size, through SDL's offscreen driver; the milliseconds from its
// start until it has saved that frame and quit.
function windowShot(width, height, file) {
  const save = scratchDir('window');
  const started = process.hrtime.bigint();
  const run = spawnSync(options.window, ['--data', options.data, '--save-dir', save,
                                         '--size', `${width}x${height}`, '--screenshot', file,
                                         '--after', '0'],
                        {env: {...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy',
                               SDL_RENDER_DRIVER: 'software'}, encoding: 'utf8'});
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  if (run.status !== 0) fail(`the window's screenshot: ${run.stderr || run.error}`);
  return ms;
}

// --- the cases -----------------------------------------------------------------------------------

async function firstFrames(url) {
  for (const shape of [LANDSCAPE, PORTRAIT]) {
    const browser = await launch(freshProfile());
    const page = await open(browser, url, shape);
    const ms = await read(page, () => escapeWeb.firstFrameMs());
    const shot = path.join(options.out, `web-${shape.name}.png`);
    await page.screenshot({path: shot});
    // A portrait page letterboxes the game to 4:3 across its width.
    const h = shape.width / shape.height < 4 / 3 ? Math.round(shape.width * 3 / 4) : shape.height;
    const top = Math.floor((shape.height - h) / 2);
    const windowFile = path.join(options.out, `window-${shape.name}.png`);
    const windowMs = windowShot(shape.width, h, windowFile);
    const seen = await comparePixels(browser, shot, windowFile, top, 40);
    console.log(`${shape.name}: first frame after ${ms.toFixed(0)} ms (the window's: ${windowMs.toFixed(0)} ms); ` +
                `${(100 * seen.close).toFixed(1)}% of the frame's pixels as the window draws them`);
    console.log(`figure web_first_frame_${shape.name} ${ms.toFixed(0)} ms`);
    console.log(`figure window_first_frame_${shape.name} ${windowMs.toFixed(0)} ms`);
    if (seen.close < 0.97) fail(`${shape.name}: only ${(100 * seen.close).toFixed(1)}% of the pixels match the window's`);
    if (!seen.barsBlack) fail(`${shape.name}: the letterbox bars are not black`);
    await browser.close();
  }
}

async function taps(url) {
  const browser = await launch(freshProfile());
  const page = await open(browser, url, LANDSCAPE, 2);
  expectEqual(await read(page, () => navigator.userActivation.hasBeenActive), false, 'a tap before the test taps');
  expectEqual(await read(page, () => escapeWeb.audioState()), 'suspended', 'sound before the first tap');
  const hint = async () => replay.parseDump(await dumpOf(page, '#hint')).byId.get('hint').components[0].fields.text;
  if (!await tap(page, '#painting', 'mouse')) fail('no pixel where a tap reaches #painting');
  expectEqual(await hint(), 'A sunset over the sea. Nothing behind it.', 'a click on the painting');
  await until(page, () => escapeWeb.audioState() === 'running', [], 5000, 'the sound after the first tap')
      .catch((err) => fail(err.message));
  if (!await tap(page, '#doorclosed', 'touch')) fail('no pixel where a tap reaches #doorclosed');
  expectEqual(await hint(), 'Locked. The reader beside it wants a card.', 'a touch on the door');
  await browser.close();
}

// The script played by taps (mouse and touch in turn), its expectations read in the page where
// the tree tells them; a dump before each reload and at the end, to compare with escape-run's.
async function walkthrough(url) {
  const script = fs.readFileSync(options.script, 'utf8');
  const profile = freshProfile();
  let browser = await launch(profile);
  let page = await open(browser, url, LANDSCAPE, 2);
  const dumps = [];
  let checked = 0, skipped = 0, tapCount = 0;
  for (const c of replay.commands(script)) {
    const where = `${path.basename(options.script)}:${c.line}`;
    if (c.name === 'tap') {
      if (!await tap(page, c.args[0], tapCount++ % 2 ? 'touch' : 'mouse'))
        fail(`${where}: no pixel where a tap reaches ${c.args[0]}`);
    } else if (c.name === 'wait') {
      await sleep(1000 * Number(c.args[0]) + 250);
      await frames(page, 2);
    } else if (c.name === 'frames') {
      await frames(page, Number(c.args[0]));
    } else if (c.name === 'restart') {
      dumps.push(await dumpOf(page));
      await reload(page);
    } else if (c.name === 'expect') {
      const found = replay.check(replay.parseDump(await dumpOf(page)), c.args);
      if (found === undefined) ++skipped;
      else if (found === null) ++checked;
      else fail(`${where}: expected ${c.args.join(' ')}, found ${found}`);
    } else {
      fail(`${where}: "${c.name}" is not played in the page`);
    }
  }
  dumps.push(await dumpOf(page));
  await page.screenshot({path: path.join(options.out, 'web-landscape-end.png')});
  console.log(`walkthrough: ${tapCount} taps, ${checked} expectations held in the page, ${skipped} left to escape-run`);

  // escape-run plays the same script headless, with a dump at the same places.
  const withDumps = path.join(options.out, 'walkthrough.run');
  fs.writeFileSync(withDumps, replay.withDumps(script));
  const headless = execFileSync(options['escape-run'],
                                ['--data', options.data, '--save-dir', scratchDir('escape-run'),
                                 '--script', withDumps], {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
  const inPage = replay.withoutClocks(dumps.join(''));
  if (inPage !== replay.withoutClocks(headless)) {
    const a = inPage.split('\n'), b = replay.withoutClocks(headless).split('\n');
    const at = a.findIndex((line, i) => line !== b[i]);
    fail(`the page's states differ from escape-run's at dump line ${at + 1}: "${a[at]}" against "${b[at]}"`);
  }

  // A browser restart keeps the level too.
  await until(page, () => !escapeWeb.persisting(), [], 10000, 'the saves kept');
  await browser.close();
  browser = await launch(profile);
  page = await open(browser, url, LANDSCAPE, 2);
  expectEqual(replay.withoutClocks(await dumpOf(page)) === replay.withoutClocks(dumps[dumps.length - 1]), true,
              'the level after a browser restart is the one left');
  await browser.close();
}

async function main() {
  const server = await serve(options.page);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const cases = [['first frames', firstFrames], ['taps', taps], ['walkthrough', walkthrough]];
  for (const [name, run] of cases) {
    const before = failures;
    const started = Date.now();
    try {
      await run(url);
    } catch (err) {
      fail(`${name}: ${err.stack || err}`);
    }
    console.log(`${failures === before ? 'ok' : 'FAILED'}: ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  }
  for (const file of ['index.wasm', 'index.data', 'index.js'])
    console.log(`figure web_${file.replace('.', '_')} ${fs.statSync(path.join(options.page, file)).size} bytes`);
  server.close();
  fs.rmSync(scratch, {recursive: true, force: true});
  process.exit(failures ? 1 : 0);
}

main();
