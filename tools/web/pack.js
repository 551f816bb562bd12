// Makes the page of a web build whole, after emcc has written index.js, index.wasm and
// index.data (the scenes and settings):
//   - the pictures and sounds as files of their own under data/Resources, fetched by the page
//     as it needs them, the title's first;
//   - build.js: the build's version (a hash of everything it serves), its files, and the
//     pictures each scene names;
//   - index.html, the manifest and its icons, and the service worker, which keeps exactly
//     this build's files.
//
//   node tools/web/pack.js BUILD_DIR DATA_DIR PAGE_DIR SERVICE_WORKER
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [build, data, pageDir, worker] = process.argv.slice(2);
if (!worker) {
  console.error('pack: BUILD_DIR DATA_DIR PAGE_DIR SERVICE_WORKER');
  process.exit(2);
}
const MEDIA = /\.(png|jpe?g|webp|wav|ogg|mp3)$/i;
const PICTURE = /\.(png|jpe?g|webp)$/i;

function filesUnder(dir) {
  const out = [];
  for (const e of fs.readdirSync(dir, {withFileTypes: true}).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const f = path.join(dir, e.name);
    if (e.isDirectory()) out.push(...filesUnder(f));
    else out.push(f);
  }
  return out;
}

// Written only when different, so that a build that changes nothing touches nothing.
function put(file, bytes) {
  fs.mkdirSync(path.dirname(file), {recursive: true});
  if (fs.existsSync(file) && Buffer.compare(fs.readFileSync(file), Buffer.from(bytes)) === 0) return;
  fs.writeFileSync(file, bytes);
}

// The pictures and sounds, by their path in the page's file system (/data/...).
const resources = path.join(data, 'Resources');
const media = filesUnder(resources).filter((f) => MEDIA.test(f));
const served = {};
for (const f of media) {
  const rel = path.relative(data, f).split(path.sep).join('/');
  put(path.join(build, 'data', rel), fs.readFileSync(f));
  served['/data/' + rel] = fs.statSync(f).size;
}
// Files of an earlier build that this one no longer has.
const stale = path.join(build, 'data');
for (const f of filesUnder(stale))
  if (!served['/' + path.relative(build, f).split(path.sep).join('/')]) fs.rmSync(f);

// The pictures a scene file names: its strings that are a picture's resource path.
const byPath = new Map();
for (const file of Object.keys(served)) {
  if (!PICTURE.test(file)) continue;
  byPath.set(file.slice('/data/Resources/'.length).replace(/\.[^.]+$/, ''), file);
}
// The pieces it uses are read too (each once: the game refuses a piece that uses itself).
function picturesOf(scene) {
  const found = new Set();
  const pieces = new Set();
  const walk = (v) => {
    if (typeof v === 'string') {
      if (byPath.has(v)) found.add(byPath.get(v));
    } else if (v && typeof v === 'object') {
      if (typeof v.piece === 'string' && /^pieces\/[^\\:]+\.json$/.test(v.piece) &&
          !v.piece.split('/').includes('..') && !pieces.has(v.piece)) {
        pieces.add(v.piece);
        const file = path.join(data, v.piece);
        if (fs.existsSync(file)) walk(JSON.parse(fs.readFileSync(file, 'utf8')));
      }
      for (const x of Object.values(v)) walk(x);
    }
  };
  walk(JSON.parse(fs.readFileSync(path.join(data, 'scenes', scene + '.json'), 'utf8')));
  return [...found].sort();
}
const game = JSON.parse(fs.readFileSync(path.join(data, 'game.json'), 'utf8'));
const scenes = {};
for (const scene of game.scenes || []) scenes[scene] = picturesOf(scene);
const first = game.firstScene || (game.scenes || [])[0];

// The page's own files, from PAGE_DIR.
const icons = fs.readdirSync(path.join(pageDir, 'icons')).filter((f) => f.endsWith('.png')).sort();
for (const icon of icons) put(path.join(build, 'icons', icon), fs.readFileSync(path.join(pageDir, 'icons', icon)));
put(path.join(build, 'manifest.webmanifest'), fs.readFileSync(path.join(pageDir, 'manifest.webmanifest')));

// The version: everything the page serves, and the sources of what is written below.
const hash = crypto.createHash('sha256');
const hashed = ['index.js', 'index.wasm', 'index.data', 'manifest.webmanifest',
                ...icons.map((i) => 'icons/' + i), ...Object.keys(served).map((f) => f.slice(1))];
for (const f of hashed) hash.update(f + '\0').update(fs.readFileSync(path.join(build, f)));
hash.update(fs.readFileSync(path.join(pageDir, 'index.html')));
hash.update(fs.readFileSync(worker));
const version = hash.digest('hex').slice(0, 16);

const sizes = {};
for (const f of ['index.js', 'index.wasm', 'index.data']) sizes[f] = fs.statSync(path.join(build, f)).size;
const description = {version, first, title: scenes[first] || [], scenes, media: served, sizes};
put(path.join(build, 'build.js'), `var EscapeBuild = ${JSON.stringify(description)};\n`);
put(path.join(build, 'index.html'),
    fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8').split('@VERSION@').join(version));

// The service worker keeps every file of this build under its version, each with its hash.
const sha = (f) => crypto.createHash('sha256').update(fs.readFileSync(path.join(build, f))).digest('hex');
const kept = {'./': sha('index.html')};
for (const f of ['index.html', 'build.js', ...hashed]) kept[f] = sha(f);
put(path.join(build, 'sw.js'),
    `const BUILD = ${JSON.stringify({version, files: kept})};\n` + fs.readFileSync(worker, 'utf8'));
console.log(`pack: build ${version}: ${Object.keys(kept).length} files kept for offline play, ` +
            `${(scenes[first] || []).length} pictures before the first frame`);
