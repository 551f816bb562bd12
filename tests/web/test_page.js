// The web page in headless Chromium (puppeteer-core): the first frame against the window's, the
// turn screen of a phone held upright; taps by mouse and by touch; the sound after the first tap; the study's
// opening played live by taps to a pick-up and a lock, reloaded, and resumed with the prop in the
// bar; then the game's walkthroughs played by taps in pages that step escape-run's frames, their
// expectations read in the page, the tree after every command as escape-run's, and the level
// kept across reloads and a browser restart; then the saves under IndexedDB's faults and
// reloads just after a pick-up (saves.js).
//
//   node tests/web/test_page.js --page build-web --escape-run build/app/escape-run
//        --window build/app/escape --data data --walkthroughs tests/walkthroughs --out DIR
//        [--case "first frames"|taps|live|offline|"slow phone"|walkthroughs|"save faults"|reloads|"new build"]
//        (one case alone)
//
// Needs NODE_PATH to reach puppeteer-core; CHROMIUM names the browser (/usr/bin/chromium).
'use strict';
const {spawnSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const {serve} = require('../../tools/web/serve.js');
const b = require('./browser.js');
const replay = require('./replay.js');
const {Stepped, playLive} = require('./walkthrough.js');
const saves = require('./saves.js');
const figures = require('./figures.js');
const installed = require('./installed.js');

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].slice(2)] = process.argv[i + 1];
for (const name of ['page', 'escape-run', 'window', 'data', 'walkthroughs', 'out']) {
  if (!options[name]) {
    console.error(`test_page: --${name} is missing`);
    process.exit(2);
  }
}
fs.mkdirSync(options.out, {recursive: true});

let failures = 0;
function fail(what) {
  ++failures;
  console.log('FAIL ' + what);
}
function expectEqual(found, wanted, what) {
  if (found !== wanted) fail(`${what}: expected ${JSON.stringify(wanted)}, found ${JSON.stringify(found)}`);
}
const freshProfile = () => b.scratchDir('profile');

// --- pixels --------------------------------------------------------------------------------------

// Compares the page's frame (from row `top` of its screenshot) with the window's screenshot:
// the share of pixels within `tolerance` on every channel (the fonts' edges differ a little),
// and whether the rows outside the frame are black.
async function comparePixels(browser, pageShot, windowShot, top, tolerance) {
  const page = await browser.newPage();
  const result = await page.evaluate(async (pageBytes, windowBytes, top, tolerance) => {
    async function pixels(base64) {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const image = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
      const canvas = new OffscreenCanvas(image.width, image.height);
      const ctx = canvas.getContext('2d');
      ctx.drawImage(image, 0, 0);
      return ctx.getImageData(0, 0, image.width, image.height);
    }
    const [p, w] = [await pixels(pageBytes), await pixels(windowBytes)];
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
    return {close: close / (w.width * w.height), barsBlack: bars === barPixels};
  }, fs.readFileSync(pageShot, 'base64'), fs.readFileSync(windowShot, 'base64'), top, tolerance);
  await page.close();
  return result;
}

// The window's first frame at a size, through SDL's offscreen driver; the milliseconds from its
// start until it has saved that frame and quit.
function windowShot(width, height, file) {
  const save = b.scratchDir('window');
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

// The page's first frame against the window's at the same size; its time printed.
async function comparedFrame(browser, page, shape, label) {
  const shot = path.join(options.out, `web-${label}.png`);
  await page.screenshot({path: shot});
  const windowFile = path.join(options.out, `window-${shape.name}.png`);
  const windowMs = windowShot(shape.width, shape.height, windowFile);
  const seen = await comparePixels(browser, shot, windowFile, 0, 40);
  console.log(`${label}: ${(100 * seen.close).toFixed(1)}% of the frame as the window draws it ` +
              `(the window's first frame: ${windowMs.toFixed(0)} ms)`);
  if (seen.close < 0.95) fail(`${label}: only ${(100 * seen.close).toFixed(1)}% of the frame is as the window draws it`);
  return windowMs;
}

const turnScreenShown = (page) => b.read(page, () => getComputedStyle(document.getElementById('turn')).display !== 'none');

// Landscape: the game as the window draws it. Upright: the turn screen over the game, which
// runs on behind it (a pause would bring an ad); turned on its side, the game again.
async function firstFrames(url) {
  await b.withBrowser(freshProfile(), async (browser) => {
    const page = await b.open(browser, url, b.LANDSCAPE, fail);
    const ms = await b.read(page, () => escapeWeb.firstFrameMs());
    const windowMs = await comparedFrame(browser, page, b.LANDSCAPE, 'landscape');
    console.log(`landscape: first frame after ${ms.toFixed(0)} ms`);
    console.log(`figure web_first_frame_landscape ${ms.toFixed(0)} ms`);
    console.log(`figure window_first_frame_landscape ${windowMs.toFixed(0)} ms`);
    expectEqual(await turnScreenShown(page), false, 'landscape: the turn screen');
  });
  await b.withBrowser(freshProfile(), async (browser) => {
    const page = await b.open(browser, url, b.PORTRAIT, fail);
    const ms = await b.read(page, () => escapeWeb.firstFrameMs());
    console.log(`figure web_first_frame_portrait ${ms.toFixed(0)} ms`);
    expectEqual(await turnScreenShown(page), true, 'portrait: the turn screen');
    expectEqual(await b.read(page, () => escapeWeb.upright()), true, 'portrait: the page upright');
    await page.screenshot({path: path.join(options.out, 'web-turn-screen.png')});
    const before = await b.read(page, () => escapeWeb.time());
    await page.setViewport({width: b.LANDSCAPE.width, height: b.LANDSCAPE.height, isMobile: true, hasTouch: true});
    await b.frames(page, 3);
    expectEqual(await b.read(page, () => escapeWeb.paused()), false, 'turned: the game paused');
    expectEqual(await turnScreenShown(page), false, 'turned: the turn screen');
    if (!(await b.read(page, () => escapeWeb.time()) > before)) fail('turned: the world\'s clock does not move');
    await comparedFrame(browser, page, b.LANDSCAPE, 'turned');
  });
}

async function taps(url) {
  await b.withBrowser(freshProfile(), async (browser) => {
    const page = await b.open(browser, url, b.LANDSCAPE, fail, {scale: 2});
    expectEqual(await b.read(page, () => navigator.userActivation.hasBeenActive), false, 'a tap before the test taps');
    expectEqual(await b.read(page, () => escapeWeb.audioState()), 'suspended', 'sound before the first tap');
    const expect = async (...args) => {
      const found = replay.check(replay.parseDump(await b.dumpOf(page)), args);
      if (found !== null) fail(`expected ${args.join(' ')}, found ${found}`);
    };
    if (!await b.tap(page, '#newgame', 'mouse')) fail('no pixel where a tap reaches #newgame');
    await expect('active', '#confirm');
    await b.until(page, () => escapeWeb.audioState() === 'running', [], 5000, 'the sound after the first tap')
        .catch((err) => fail(err.message));
    if (!await b.tap(page, '#no', 'touch')) fail('no pixel where a tap reaches #no');
    await expect('inactive', '#confirm');
  });
}

// The study's walkthrough, live, up to the end of what it expects after its first restart: a
// new game, the key picked up, the drawer opened with it, a reload, the key in the bar.
function liveCommands() {
  const file = path.join(options.walkthroughs, 'level1.run');
  const commands = replay.commands(fs.readFileSync(file, 'utf8'));
  const restart = commands.findIndex((c) => c.name === 'restart');
  let end = restart + 1;
  while (end < commands.length && commands[end].line === commands[end - 1].line + 1) ++end;
  return commands.slice(0, end);
}

async function live(url) {
  const commands = liveCommands();
  await b.withBrowser(freshProfile(), async (browser) => {
    const page = await b.open(browser, url, b.LANDSCAPE, fail, {scale: 2});
    await playLive(page, commands, 'level1.run', fail);
    console.log(`level1.run live: lines 1 to ${commands[commands.length - 1].line}`);
  });
}

async function offlinePage(server) {
  try {
    await installed.offline({server, pageDir: options.page, out: options.out, commands: liveCommands(), fail});
  } finally {
    server.root(options.page);
  }
}

// The slow phone's figures: printed, not held against goals.
async function slowPhone(url) {
  await figures.visits(url, fail);
  // Up to the restart: a reload is no part of a played stretch.
  const commands = liveCommands();
  await figures.playedFrames(url, commands.slice(0, commands.findIndex((c) => c.name === 'restart')), fail);
  await figures.versusBareCanvas(url, options.data, fail);
}

// The trees of a walkthrough's page against those escape-run gives the page's commands.
function compareTrees(file, played) {
  const mirror = path.join(options.out, file);
  fs.writeFileSync(mirror, played.mirror.join('\n') + '\n');
  const saves = b.scratchDir('escape-run');
  const run = spawnSync(options['escape-run'], ['--data', options.data, '--save-dir', saves, '--script', mirror],
                        {encoding: 'utf8', maxBuffer: 1 << 30});
  if (run.status !== 0)
    return fail(`${file}: escape-run exits with ${run.status} on ${mirror}: ` +
                run.stdout.split('\n').filter((l) => l.startsWith('FAIL')).join('; ') + run.stderr.slice(-500));
  // The page's app data directory is /save.
  const there = run.stdout.split(saves).join('/save').split('\n');
  let at = 0;
  for (const [i, tree] of played.trees.entries()) {
    const lines = tree.dump.split('\n');
    lines.pop();
    const differs = lines.findIndex((line, k) => line !== there[at + k]);
    if (differs >= 0) {
      const what = i + 1 === played.trees.length ? 'after the browser restart' : `after line ${tree.line}`;
      return fail(`${file}: ${what}, the page's tree differs from escape-run's (${mirror}, dump ${i + 1}): ` +
                  `"${lines[differs].trim()}" against "${(there[at + differs] || '').trim()}"`);
    }
    at += lines.length;
  }
  if (at !== there.length - 1) fail(`${file}: escape-run prints more than the page's trees`);
}

async function walkthroughs(url) {
  const files = fs.readdirSync(options.walkthroughs).filter((f) => f.endsWith('.run')).sort();
  for (const file of files) {
    try {
      await walkthrough(url, file);
    } catch (err) {
      fail(`${file}: ${err.stack || err}`);
    }
  }
}

// One walkthrough in a ?step page, then the same page after a browser restart: a browser
// restart starts the game again from what IndexedDB kept, as escape-run's restart does from the
// disk.
async function walkthrough(url, file) {
  const started = Date.now();
  const name = path.basename(file, '.run');
  const profile = freshProfile();
  let browser = await b.launch(profile);
  try {
    const page = await b.open(browser, url, b.LANDSCAPE, fail, {stepped: true});
    const played = new Stepped(browser, page, file, fail, path.join(options.out, `web-${name}-no-pixel.png`));
    await played.play(fs.readFileSync(path.join(options.walkthroughs, file), 'utf8'));
    await page.screenshot({path: path.join(options.out, `web-${name}-end.png`)});
    await b.until(page, () => !escapeWeb.persisting(), [], 10000, 'the saves kept');
    await browser.close();

    browser = await b.launch(profile);
    played.page = await b.open(browser, url, b.LANDSCAPE, fail, {stepped: true});
    await played.frames(1, 'restart');
    await played.tree(0);

    compareTrees(file, played);
    const {taps, held, left} = played.count;
    console.log(`${file}: ${taps} taps, ${held} expectations held in the page, ${left} left to escape-run, ` +
                `${played.trees.length} trees as escape-run's, the last after a browser restart ` +
                `(${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } finally {
    await browser.close();
  }
}

async function main() {
  const server = await serve(options.page);
  const url = `http://127.0.0.1:${server.address().port}/`;
  // A new build's first visit comes first and its move to the new build last: headless
  // Chromium has been seen to hold a look for a new service worker back for about a minute
  // after a visit, and the cases between often take longer.
  const second = await serve(options.page);
  let visit = null;
  const cases = [['new build', async () => { visit = await installed.firstVisit({server: second, pageDir: options.page, fail}); }],
                 ['first frames', firstFrames], ['taps', taps], ['live', live], ['offline', () => offlinePage(server)],
                 ['slow phone', slowPhone], ['walkthroughs', walkthroughs],
                 ['save faults', (u) => saves.faultCases(u, fail)],
                 ['reloads', (u) => saves.reloads(u, fail, options.walkthroughs)],
                 ['new build', () => visit && installed.newBuild(visit, options.data, fail)]]
      .filter(([name]) => !options.case || name === options.case);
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
  second.close();
  b.removeScratch();
  process.exit(failures ? 1 : 0);
}

main();
