// The page as an installed app: Chromium finds it installable; loaded once, it starts and plays
// with the network cut (the study to a pick-up, a reload, the prop still in the bar) asking the
// server for nothing; screenshots of its first frame held both ways; a new build served is
// offered, and once taken the page runs it whole and refuses the old build's files.
'use strict';
const {spawnSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const b = require('./browser.js');
const {playLive} = require('./walkthrough.js');

const REPO = path.resolve(__dirname, '..', '..');
const PAGE_FILES = ['index.html', 'index.js', 'index.wasm', 'index.data', 'build.js', 'sw.js',
                    'manifest.webmanifest', 'icons', 'data'];

function copyPage(from, to) {
  for (const f of PAGE_FILES) fs.cpSync(path.join(from, f), path.join(to, f), {recursive: true});
  return to;
}

// The same game as another build: its page differs by a comment, so its version does.
function anotherBuild(from, data, fail) {
  const build = copyPage(from, b.scratchDir('build-b'));
  const pageDir = b.scratchDir('page-b');
  fs.cpSync(path.join(REPO, 'app', 'web'), pageDir, {recursive: true});
  fs.appendFileSync(path.join(pageDir, 'index.html'), '<!-- another build -->\n');
  const run = spawnSync(process.execPath, [path.join(REPO, 'tools', 'web', 'pack.js'), build, data, pageDir,
                                           path.join(REPO, 'platform', 'backends', 'web', 'service_worker.js')],
                        {encoding: 'utf8'});
  if (run.status !== 0) fail(`the second build: ${run.stderr}`);
  return build;
}

const versionOf = (dir) => /content="([0-9a-f]+)"/.exec(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'))[1];

async function installability(page, fail) {
  const client = await page.createCDPSession();
  const {installabilityErrors} = await client.send('Page.getInstallabilityErrors');
  for (const e of installabilityErrors)
    fail(`installable: ${e.errorId} ${(e.errorArguments || []).map((a) => `${a.name}=${a.value}`).join(' ')}`);
  const manifest = await client.send('Page.getAppManifest');
  for (const e of manifest.errors || []) fail(`the manifest: ${e.message}`);
  await client.detach();
  return installabilityErrors.length;
}

// Installable, then offline: `commands` are the study's opening up to what it expects after
// its first restart.
async function offline({server, pageDir, out, commands, fail}) {
  const a = copyPage(pageDir, b.scratchDir('build-a'));
  const empty = b.scratchDir('no-build');
  server.root(a);
  let asked = 0;
  const count = () => ++asked;
  server.on('request', count);
  const url = `http://127.0.0.1:${server.address().port}/`;
  try {
    await b.withBrowser(b.scratchDir('profile'), async (browser) => {
      const page = await b.open(browser, url, b.LANDSCAPE, fail, {scale: 2});
      await b.until(page, () => escapeWeb.offline() === 'ready', [], 60000, 'the files kept for offline play');
      console.log(`installable: ${await installability(page, fail)} errors`);

      // The network cut: the server has nothing, and DevTools is offline.
      await page.setOfflineMode(true);
      server.root(empty);
      asked = 0;
      await b.reload(page);
      expectVersion(await b.read(page, () => escapeWeb.version()), versionOf(a), 'offline', fail);
      await playLive(page, commands, 'level1.run offline', fail);
      if (asked) fail(`offline: the page asked the server for ${asked} files`);
      console.log(`offline: level1.run lines 1 to ${commands[commands.length - 1].line}, ${asked} requests`);
      await page.setOfflineMode(false);

      // The installed page's first frame, held both ways.
      server.root(a);
      for (const shape of [b.PORTRAIT, b.LANDSCAPE]) {
        await page.setViewport({width: shape.width, height: shape.height, isMobile: true, hasTouch: true});
        await b.reload(page);
        await page.screenshot({path: path.join(out, `web-installed-${shape.name}.png`)});
      }
    });
  } finally {
    server.off('request', count);
  }
}

// A new build, in two parts: the first visit, on a server and a profile of its own, then, after
// the other cases, the new build served, offered, taken with a tap on the notice, and the page
// all of it.
async function firstVisit({server, pageDir, fail}) {
  const a = copyPage(pageDir, b.scratchDir('build-a'));
  server.root(a);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = b.scratchDir('profile');
  await b.withBrowser(profile, async (browser) => {
    const page = await b.open(browser, url, b.LANDSCAPE, fail);
    await b.until(page, () => escapeWeb.offline() === 'ready', [], 60000, 'the files kept for offline play');
  });
  return {server, url, profile, a, visited: Date.now()};
}

async function newBuild({server, url, profile, a, visited}, data, fail) {
  const next = anotherBuild(a, data, fail);
  server.root(next);
  await b.withBrowser(profile, async (browser) => {
    const page = await b.open(browser, url, b.LANDSCAPE, fail);
    expectVersion(await b.read(page, () => escapeWeb.version()), versionOf(a), 'before the new build is taken', fail);
    // The page looks at its start; and again here, as it does every half hour.
    const asking = Date.now();
    for (let waited = 0; !await b.read(page, () => escapeWeb.updateReady()); waited += 1000) {
      // Headless Chromium has been seen to hold a look back for about a minute.
      if (waited >= 180000) throw new Error('the new version: not offered within 180 s');
      await b.read(page, () => escapeWeb.lookForUpdate());
      await b.sleep(1000);
    }
    const offered = (Date.now() - asking) / 1000, since = (Date.now() - visited) / 1000;
    const notice = await page.$('#update');
    const box = await notice.boundingBox();
    await Promise.all([page.waitForNavigation(), page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2)]);
    await b.until(page, () => window.escapeWeb !== undefined && escapeWeb.shown(), [], 30000, 'the new build\'s first frame');
    const now = await b.read(page, () => Promise.all([
      escapeWeb.version(), caches.keys(),
      performance.getEntriesByType('resource').map((e) => new URL(e.name).searchParams.get('v')).filter((v) => v),
    ]));
    expectVersion(now[0], versionOf(next), 'after the tap', fail);
    if (JSON.stringify(now[1]) !== JSON.stringify(['escape-' + versionOf(next)]))
      fail(`after the tap: caches ${JSON.stringify(now[1])}`);
    const others = now[2].filter((v) => v !== versionOf(next));
    if (others.length) fail(`after the tap: the page took ${others.length} files of build ${others[0]}`);
    // Another build's file is refused, not answered with this build's (from a page of its own:
    // the browser logs the refusal as an error).
    const probe = await browser.newPage();
    await probe.goto(url + '?step');
    const refused = await probe.evaluate((v) => fetch('index.data?v=' + v).then((r) => r.status), versionOf(a));
    await probe.close();
    if (refused !== 409) fail(`a file of the old build: answered ${refused}`);
    console.log(`new build: ${versionOf(a)} to ${versionOf(next)}, offered after ${offered.toFixed(1)} s ` +
                `(${since.toFixed(0)} s after the first visit), ${now[2].length} files of it, the old one's refused`);
  });
}

function expectVersion(found, wanted, what, fail) {
  if (found !== wanted) fail(`${what}: the page is of build ${found}, not ${wanted}`);
}

module.exports = {offline, firstVisit, newBuild};
