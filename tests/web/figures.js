// The page's figures on a slow phone, printed and never asserted (a slow machine must not fail
// the test): the first frame of a first and of a second visit with the CPU throttled 4x and a
// slow mobile network, the frames of level 1 played at 4x, and 1,000 pictures drawn by the page
// beside a bare canvas page that calls drawImage for each.
'use strict';
const fs = require('fs');
const path = require('path');
const b = require('./browser.js');
const {playLive} = require('./walkthrough.js');

// Chromium's "slow 4G"-like profile: 1.6 Mbit/s down, 750 kbit/s up, 150 ms.
const SLOW = {download: 1.6e6 / 8, upload: 750e3 / 8, latency: 150};
const CPU = 4;
const figure = (name, value, unit) => console.log(`figure ${name} ${value} ${unit}`);

function quantile(values, q) {
  const v = [...values].sort((x, y) => x - y);
  return v.length ? v[Math.min(v.length - 1, Math.floor(q * v.length))] : NaN;
}

async function throttled(page, network) {
  await page.emulateCPUThrottling(CPU);
  if (network) await page.emulateNetworkConditions(SLOW);
}

// The first frame's time after navigation, on a slow phone.
async function slowFirstFrame(browser, url, fail) {
  const page = await browser.newPage();
  page.on('pageerror', (err) => fail(`slow visit: page error: ${err.message}`));
  await page.setViewport({width: b.LANDSCAPE.width, height: b.LANDSCAPE.height, isMobile: true, hasTouch: true});
  await throttled(page, true);
  await page.goto(url);
  await b.until(page, () => window.escapeWeb !== undefined && escapeWeb.shown(), [], 120000, 'the slow first frame');
  const ms = await b.read(page, () => escapeWeb.firstFrameMs());
  return {page, ms};
}

// A first visit on a fresh profile, then a second one on the same profile once the page has
// kept its files for a visit without the network.
async function visits(url, fail) {
  await b.withBrowser(b.scratchDir('profile'), async (browser) => {
    const first = await slowFirstFrame(browser, url, fail);
    await b.until(first.page, () => !escapeWeb.offline || escapeWeb.offline() === 'ready', [], 120000,
                  'the files kept for offline play').catch((err) => fail(err.message));
    await first.page.close();
    const again = await slowFirstFrame(browser, url, fail);
    await again.page.close();
    figure('web_first_frame_slow_ms', first.ms.toFixed(0), 'ms');
    figure('web_first_frame_again_ms', again.ms.toFixed(0), 'ms');
  });
}

// Level 1's opening played live for 10 s at 4x: the intervals between the browser's frames.
async function playedFrames(url, commands, fail) {
  await b.withBrowser(b.scratchDir('profile'), async (browser) => {
    const page = await b.open(browser, url, b.LANDSCAPE, fail, {scale: 2});
    // Played once the title has had the time to bring the rest in (and the service worker to
    // keep the build), as a player who looks at it for a moment.
    const rest = await b.read(page, async () => {
      while ((escapeWeb.pending && escapeWeb.pending() > 0) || (escapeWeb.offline && escapeWeb.offline() === 'keeping'))
        await new Promise((resolve) => setTimeout(resolve, 20));
      return performance.now() - escapeWeb.firstFrameMs();
    });
    console.log(`the rest of the pictures and sounds in ${rest.toFixed(0)} ms after the first frame`);
    await throttled(page, false);
    await b.read(page, () => {
      window.frameGaps = [];
      let last = performance.now();
      const tick = (now) => {
        window.frameGaps.push(now - last);
        last = now;
        if (!window.frameGapsDone) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    // Its taps and waits, and what goes wrong at 4x only noted: these are figures.
    const noted = [];
    const note = (what) => noted.push(what);
    const end = Date.now() + 10000;
    const played = [];
    for (const c of commands.filter((c) => c.name === 'tap' || c.name === 'wait')) {
      if (Date.now() >= end) break;
      played.push(c);
      await playLive(page, [c], 'level1.run', note).catch((err) => note(err.message));
    }
    for (const what of noted) console.log(`note: level 1 at ${CPU}x: ${what}`);
    while (Date.now() < end) await b.sleep(100);
    const gaps = await b.read(page, () => {
      window.frameGapsDone = true;
      return window.frameGaps.slice(1);
    });
    console.log(`level 1 at ${CPU}x: ${played.length} commands, ${gaps.length} frames in 10 s, ` +
                `median ${quantile(gaps, 0.5).toFixed(1)} ms, longest ${Math.max(...gaps).toFixed(1)} ms`);
    figure('web_frame_p95_throttled_ms', quantile(gaps, 0.95).toFixed(1), 'ms');
  });
}

// --- 1,000 pictures beside a bare page -------------------------------------------------------------

const BENCH = 1000, KINDS = 24, W = 1280, H = 720;

// As bench/window_data.cpp lays them out: a grid over the 1920 x 1080 canvas, some tinted, a
// few turned.
function benchPictures() {
  const out = [], cols = 40, rows = Math.ceil(BENCH / cols);
  const dx = 1920 / cols, dy = 1080 / rows;
  for (let i = 0; i < BENCH; ++i) {
    const p = {texture: i % KINDS, x: (i % cols + 0.5) * dx - 960, y: 540 - (Math.floor(i / cols) + 0.5) * dy,
               size: Math.max(dx, dy) * 1.2, rotation: i % 50 === 7 ? 15 : 0, tint: [1, 1, 1, 1]};
    if (i % 5 === 1) p.tint = [0.8, 0.9, 1, 1];
    if (i % 7 === 3) p.tint[3] = 0.8;
    out.push(p);
  }
  return out;
}

function benchScene(textures) {
  const groups = [];
  benchPictures().forEach((p, i) => {
    if (i % 10 === 0) groups.push({name: 'g' + i / 10, children: []});
    groups[groups.length - 1].children.push({
      name: 'p' + i, id: 'p' + i,
      rect: {pos: [p.x, p.y], size: [p.size, p.size], rotation: p.rotation},
      components: [{type: 'Image', texture: textures[p.texture], color: p.tint}],
    });
  });
  const s = 1 / 108;
  return {nodes: [{name: 'Canvas', id: 'level', rect: {size: [1920, 1080], scale: [s, s, s]},
                   components: [{type: 'Canvas'}], children: groups}]};
}

function pictureFiles(data) {
  const files = [];
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, {withFileTypes: true})) {
      const f = path.join(dir, e.name);
      if (e.isDirectory()) walk(f);
      else if (e.name.endsWith('.png')) files.push(f);
    }
  };
  walk(path.join(data, 'Resources'));
  return files.sort().slice(0, KINDS);
}

// Median milliseconds of a frame with its pixels done (one read back), in batches that take
// turns with the other page.
const timeFrames = (page, n, fn) => b.read(page, (k, body) => {
  const draw = eval(body);
  const times = [];
  for (let i = 0; i < k; ++i) {
    const t0 = performance.now();
    draw();
    times.push(performance.now() - t0);
  }
  return times;
}, n, `(${fn})`);

async function versusBareCanvas(url, data, fail) {
  const files = pictureFiles(data);
  const textures = files.map((f) => path.relative(path.join(data, 'Resources'), f).replace(/\.png$/, ''));
  const scene = JSON.stringify(benchScene(textures));
  await b.withBrowser(b.scratchDir('profile'), async (browser) => {
    const game = await browser.newPage();
    game.on('pageerror', (err) => fail(`bench page: ${err.message}`));
    await game.setViewport({width: W, height: H});
    // The game starts on the bench scene, written before main reads the files.
    await game.evaluateOnNewDocument((text) => {
      window.Module = {beforeMain: [(FS) => {
        FS.writeFile('/data/scenes/bench.json', text);
        const config = JSON.parse(FS.readFile('/data/game.json', {encoding: 'utf8'}));
        config.scenes.push('bench');
        config.firstScene = 'bench';
        FS.writeFile('/data/game.json', JSON.stringify(config));
      }]};
    }, scene);
    await game.goto(url + '?step');
    await b.until(game, () => window.escapeWeb !== undefined && escapeWeb.started(), [], 60000, 'the bench page');
    // Its pictures in before the frames are timed.
    for (let i = 0; i < 200 && !await b.read(game, () => !escapeWeb.pending || escapeWeb.pending() === 0); ++i)
      await b.step(game, 1);
    await b.step(game, 10);
    expectScene(await b.read(game, () => escapeWeb.scene()), fail);

    const bare = await browser.newPage();
    await bare.setViewport({width: W, height: H});
    await bare.setContent(`<body style="margin:0;background:#000"><canvas id="c" width="${W}" height="${H}"></canvas></body>`);
    await bare.evaluate(async (images, pictures, w, h) => {
      const bitmaps = await Promise.all(images.map((base64) => createImageBitmap(
          new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], {type: 'image/png'}))));
      const ctx = document.getElementById('c').getContext('2d');
      const s = h / 1080;
      window.drawBare = (readBack) => {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.fillStyle = '#000';
        ctx.fillRect(0, 0, w, h);
        for (const p of pictures) {
          const size = p.size * s;
          ctx.globalAlpha = p.tint[3];
          ctx.setTransform(1, 0, 0, 1, (p.x + 960) * s, (540 - p.y) * s);
          if (p.rotation) ctx.rotate(-p.rotation * Math.PI / 180);
          ctx.drawImage(bitmaps[p.texture], -size / 2, -size / 2, size, size);
        }
        if (readBack) ctx.getImageData(0, 0, 1, 1);
      };
    }, files.map((f) => fs.readFileSync(f, 'base64')), benchPictures(), W, H);

    // Each frame with its pixels read back (all its drawing done), and without (the main
    // thread's part: the browser may still be drawing).
    const times = {game: [], bare: [], gameMain: [], bareMain: []};
    for (let round = 0; round < 6; ++round) {
      await game.bringToFront();
      times.game.push(...await timeFrames(game, 20, () => {
        escapeWeb.step(1, 0.02);
        const gl = document.getElementById('canvas').getContext('webgl');
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
      }));
      times.gameMain.push(...await timeFrames(game, 20, () => escapeWeb.step(1, 0.02)));
      await bare.bringToFront();
      times.bare.push(...await timeFrames(bare, 20, () => drawBare(true)));
      times.bareMain.push(...await timeFrames(bare, 20, () => drawBare(false)));
    }
    const m = {};
    for (const [k, v] of Object.entries(times)) m[k] = quantile(v, 0.5);
    console.log(`${BENCH} pictures, medians: the page's frame ${m.game.toFixed(2)} ms, the bare canvas's ${m.bare.toFixed(2)} ms; ` +
                `their main threads' part ${m.gameMain.toFixed(2)} ms and ${m.bareMain.toFixed(2)} ms`);
    figure('web_frame_vs_bare_canvas_1000', (m.game / m.bare).toFixed(2), 'x');
    figure('web_frame_main_thread_vs_bare_canvas_1000', (m.gameMain / m.bareMain).toFixed(2), 'x');
  });
}

function expectScene(scene, fail) {
  if (scene !== 'bench') fail(`the bench page shows scene ${scene}, not bench`);
}

module.exports = {visits, playedFrames, versusBareCanvas};
