// The web backend's side in the page, run before the game's module starts (emcc --pre-js): the
// canvas and its WebGL drawing, the browser's font, WebAudio, the player's input, the page's
// visibility, IndexedDB under the app data directory, the game's data (the title's pictures
// before the first frame behind a loading bar, the rest after it), the turn-your-phone screen,
// and the service worker that keeps the build for offline play.
//
// The page gives a <canvas id="canvas">, a #loading element holding a #bar and a #message, an
// #update notice and a #turn screen.
// The C++ side (web_*.cpp) calls EscapeWeb; window.escapeWeb is what a test or a tool may read.

var EscapeWeb = (function () {
  'use strict';

  const SAVE = '/save';
  // The game's frame is never narrower than this: a narrower page shows it letterboxed.
  const NARROWEST = 4 / 3;
  const FONT = '"DejaVu Sans", Roboto, "Noto Sans", "Helvetica Neue", Arial, sans-serif';
  // rt::InputEvent::Kind
  const PRESS = 0, PAUSE = 1, RESUME = 2;
  // A quad is four corners of x, y, u, v, r, g, b, a; 16-bit indices reach this many.
  const FLOATS_PER_QUAD = 32, QUADS_PER_CALL = 16384;
  const ATLAS = 1024;

  const web = {page: 0, app: 0, frames: 0, presses: 0, firstFrameMs: null, links: []};
  // ?step: the frames are a test's (escapeWeb.step), each as long as it says, none of the
  // browser's; the same taps then give the same frames as escape-run's.
  web.stepped = new URLSearchParams(location.search).has('step');
  const element = (id) => document.getElementById(id);
  const canvas = element('canvas');
  const frame = {x: 0, y: 0, w: 1, h: 1};

  // --- loading ------------------------------------------------------------------------------

  // build.js: the build's version, its pictures and sounds (files of their own, fetched as the
  // game needs them) and the pictures of the first scene, which the first frame waits for.
  const BUILD = window.EscapeBuild || {version: '', first: '', title: [], media: {}, sizes: {}};
  web.version = BUILD.version;
  // Every file of one build: a page never takes another build's files.
  const versioned = (url) => (BUILD.version ? url + '?v=' + BUILD.version : url);
  Module.locateFile = (file, prefix) => versioned((prefix || '') + file);

  function fail(text) {
    const message = element('message');
    if (message) message.textContent = text;
    console.error(text);
  }
  Module.onAbort = (what) => fail('The game stopped: ' + what);

  // The bar: bytes in of what the first frame needs (the wasm, the data file, the title's
  // pictures).
  const arrived = {wasm: 0, data: 0, title: 0};
  const needed = (BUILD.sizes['index.wasm'] || 0) + (BUILD.sizes['index.data'] || 0) +
                 BUILD.title.reduce((sum, f) => sum + (BUILD.media[f] || 0), 0);
  function progress() {
    const bar = element('bar');
    const got = arrived.wasm + arrived.data + arrived.title;
    if (bar && needed > 0) bar.style.width = Math.round(100 * Math.min(1, got / needed)) + '%';
  }
  Module.setStatus = function (text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m) arrived.data = Number(m[1]);
    progress();
  };

  // The wasm compiled as it streams in, its bytes counted for the bar.
  Module.instantiateWasm = function (imports, receive) {
    const url = Module.locateFile('index.wasm', '');
    const counted = (response) => {
      if (!response.ok) throw new Error('index.wasm: ' + response.status);
      if (!response.body) return response;
      const reader = response.body.getReader();
      const stream = new ReadableStream({
        async pull(controller) {
          const {done, value} = await reader.read();
          if (done) return controller.close();
          arrived.wasm += value.length;
          progress();
          controller.enqueue(value);
        },
      });
      return new Response(stream, {headers: {'Content-Type': 'application/wasm'}});
    };
    const streamed = WebAssembly.instantiateStreaming
        ? fetch(url).then(counted).then((r) => WebAssembly.instantiateStreaming(r, imports))
        : Promise.reject(new Error('no streaming'));
    streamed.catch(() => fetch(url).then((r) => r.arrayBuffer())
                                   .then((bytes) => WebAssembly.instantiate(bytes, imports)))
        .then((result) => receive(result.instance, result.module),
              (err) => fail('The game cannot start: ' + err));
    return {};
  };

  // The pictures and sounds: fetched once each, a few at a time, those asked for first.
  const media = new Map();  // file -> {state: 'waiting' | 'loading' | 'ready' | 'failed', done}
  const queue = [];
  let fetching = 0;
  const AT_ONCE = 6;

  function bytesOf(file, counts) {
    if (prefetched.has(file)) {
      const bytes = prefetched.get(file);
      prefetched.delete(file);
      return bytes;
    }
    if (!(file in BUILD.media)) return Promise.resolve(FS.readFile(file));
    return fetch(versioned(file.slice(1))).then((response) => {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }).then((buffer) => {
      if (counts) {
        arrived.title += buffer.byteLength;
        progress();
      }
      return new Uint8Array(buffer);
    });
  }

  function entry(file) {
    let e = media.get(file);
    if (!e) {
      e = {state: 'waiting'};
      e.done = new Promise((resolve) => { e.resolve = resolve; });
      media.set(file, e);
    }
    return e;
  }

  function run(file, counts) {
    const e = entry(file);
    if (e.state !== 'waiting') return e.done;
    e.state = 'loading';
    ++fetching;
    const isPicture = /\.(png|jpe?g|webp)$/i.test(file);
    bytesOf(file, counts)
        .then((bytes) => (isPicture ? decodePicture(file, bytes) : decodeSound(file, bytes)))
        .then((ok) => { e.state = ok ? 'ready' : 'failed'; },
              (err) => {
                console.warn('cannot load ' + file + ': ' + err);
                e.state = 'failed';
              })
        .then(() => {
          --fetching;
          e.resolve();
          next();
        });
    return e.done;
  }

  function next() {
    while (fetching < AT_ONCE && queue.length) run(queue.shift());
  }

  // Asked for by a frame: at once, ahead of the queue.
  function want(file) {
    if (entry(file).state === 'waiting') run(file);
  }

  const isSound = (f) => /\.(wav|ogg|mp3)$/i.test(f);
  // The sounds play only once decoded; without WebAudio there is nothing to fetch.
  const allMedia = () => Object.keys(BUILD.media).filter((f) => !isSound(f) || audio);

  // The title's pictures before the first frame, then the rest (the first scene's sounds
  // first) while the player looks at it. A ?step page has everything before main, so that its
  // frames are the same every run.
  async function beforeMain() {
    if (web.stepped) return Promise.all(allMedia().map((f) => run(f)));
    return Promise.all(BUILD.title.map((f) => run(f, true)));
  }

  function theRest() {
    const soon = new Set(BUILD.title);
    const rest = allMedia().filter((f) => !soon.has(f));
    // Sounds are small and the first scene's music is among them; then the scenes in order.
    const order = new Map();
    Object.values(BUILD.scenes || {}).forEach((files, k) => files.forEach((f) => order.has(f) || order.set(f, k)));
    const rank = (f) => (isSound(f) ? -1 : order.has(f) ? order.get(f) : 1e9);
    queue.push(...rest.sort((a, b) => rank(a) - rank(b)));
    next();
  }

  web.pending = () => [...media.values()].filter((e) => e.state === 'waiting' || e.state === 'loading').length +
                      queue.filter((f) => !media.has(f)).length;

  // The game's files are there before main, as empty files for the pictures and sounds the
  // page fetches itself: the runtime's index finds every resource by its path.
  Module.preRun = [].concat(Module.preRun || [], function () {
    for (const file of Object.keys(BUILD.media)) {
      FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
      FS.writeFile(file, new Uint8Array(0));
    }
  });

  // The title's pictures start coming before the wasm is compiled.
  const prefetched = new Map();
  for (const f of BUILD.title) {
    const bytes = bytesOf(f, true);
    bytes.catch(() => {});
    prefetched.set(f, bytes);
  }

  // Main waits until the data file and the title's pictures are in.
  Module.noInitialRun = true;
  Module.onRuntimeInitialized = function () {
    if (!startDrawing()) return fail('This browser cannot draw the game: it has no WebGL.');
    beforeMain().then(() => {
      // What a test or a tool does to the files before the game reads them.
      for (const f of [].concat(Module.beforeMain || [])) f(FS);
      Module.callMain([]);
      if (!web.stepped) theRest();
      keepForOffline();
    }, (err) => fail('The game data cannot be decoded: ' + err));
  };

  // The loading bar goes once a frame is drawn whole (no picture still coming).
  let showAsked = false, drawnWhole = false;
  function reveal() {
    if (web.firstFrameMs !== null || !showAsked || !drawnWhole) return;
    web.firstFrameMs = performance.now();
    const loading = element('loading');
    if (loading) loading.style.display = 'none';
  }
  web.shown = function () {
    showAsked = true;
    reveal();
  };

  // The app data directory comes from IndexedDB before main (see "saves" below).
  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.mkdir(SAVE);
    addRunDependency('escape-saves');
    loadSaves().then(() => removeRunDependency('escape-saves'));
  });

  // --- the frame and drawing ----------------------------------------------------------------

  let gl = null, program = null, vertexBuffer = null, indexBuffer = null, indexQuads = 0;
  let where = {};
  // Texture 0 is a white pixel: flat quads of their tint.
  const textures = [];
  const pictures = new Map();  // file -> {id, w, h}
  // Decoded and not on the GPU yet: each goes up when a frame first draws it, or in the time a
  // frame leaves, a few milliseconds of it at a time, so that no frame copies them all.
  const decoded = new Map();  // file -> ImageBitmap or image
  const UPLOADS_MS = 2;

  function measure() {
    const dpr = window.devicePixelRatio || 1;
    const cw = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const ch = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== cw || canvas.height !== ch) {
      canvas.width = cw;
      canvas.height = ch;
    }
    const h = cw / ch < NARROWEST ? Math.round(cw / NARROWEST) : ch;
    frame.x = 0;
    frame.y = Math.floor((ch - h) / 2);
    frame.w = cw;
    frame.h = h;
  }

  web.frame = function (out) {
    measure();
    HEAPF32.set([frame.x, frame.y, frame.w, frame.h], out >> 2);
  };

  function compile(type, source) {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw gl.getShaderInfoLog(shader);
    return shader;
  }

  function startDrawing() {
    gl = canvas.getContext('webgl', {alpha: false, antialias: false, preserveDrawingBuffer: true});
    if (!gl) return false;
    program = gl.createProgram();
    gl.attachShader(program, compile(gl.VERTEX_SHADER, `
      attribute vec2 a_pos; attribute vec2 a_uv; attribute vec4 a_color;
      uniform vec2 u_size; varying vec2 v_uv; varying vec4 v_color;
      void main() {
        v_uv = a_uv; v_color = a_color;
        gl_Position = vec4(a_pos.x / u_size.x * 2.0 - 1.0, 1.0 - a_pos.y / u_size.y * 2.0, 0, 1);
      }`));
    gl.attachShader(program, compile(gl.FRAGMENT_SHADER, `
      precision mediump float;
      uniform sampler2D u_texture; varying vec2 v_uv; varying vec4 v_color;
      void main() { gl_FragColor = texture2D(u_texture, v_uv) * v_color; }`));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw gl.getProgramInfoLog(program);
    gl.useProgram(program);
    where = {
      pos: gl.getAttribLocation(program, 'a_pos'), uv: gl.getAttribLocation(program, 'a_uv'),
      color: gl.getAttribLocation(program, 'a_color'), size: gl.getUniformLocation(program, 'u_size'),
    };
    for (const a of [where.pos, where.uv, where.color]) gl.enableVertexAttribArray(a);
    vertexBuffer = gl.createBuffer();
    indexBuffer = gl.createBuffer();
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    textures.push(upload(new ImageData(new Uint8ClampedArray([255, 255, 255, 255]), 1, 1)));
    return true;
  }

  function upload(source) {
    const t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    return t;
  }

  function addTexture(source) {
    textures.push(upload(source));
    return textures.length - 1;
  }

  // Pictures share sheets of this size, so that a frame's runs of one texture are long (a draw
  // call each) though its pictures take turns; a picture larger than half a sheet, or a
  // browser whose textures cannot be that big, keeps a texture of its own.
  const SHEET = 2048, SHEET_GAP = 2;
  let sheet = null;

  function newSheet() {
    const t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, SHEET, SHEET, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    textures.push(t);
    return {id: textures.length - 1, x: 0, y: 0, row: 0};
  }

  // Where a w x h picture goes on a sheet (shelves, left to right, top down); null: on its own.
  function placePicture(w, h) {
    if (w > SHEET / 2 || h > SHEET / 2 || gl.getParameter(gl.MAX_TEXTURE_SIZE) < SHEET) return null;
    if (sheet && sheet.x + w > SHEET) {
      sheet.x = 0;
      sheet.y += sheet.row + SHEET_GAP;
      sheet.row = 0;
    }
    if (!sheet || sheet.y + h > SHEET) sheet = newSheet();
    const spot = {id: sheet.id, x: sheet.x, y: sheet.y};
    sheet.x += w + SHEET_GAP;
    sheet.row = Math.max(sheet.row, h);
    return spot;
  }

  async function decodePicture(file, bytes) {
    const type = /\.png$/i.test(file) ? 'image/png' : /\.webp$/i.test(file) ? 'image/webp' : 'image/jpeg';
    const blob = new Blob([bytes], {type});
    let image;
    try {
      image = await createImageBitmap(blob, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
    } catch (err) {
      // Browsers without createImageBitmap for blobs decode through an image element.
      image = await new Promise((resolve) => {
        const img = new Image();
        const url = URL.createObjectURL(blob);
        img.onload = () => { URL.revokeObjectURL(url); resolve(img); };
        img.onerror = () => { URL.revokeObjectURL(url); resolve(null); };
        img.src = url;
      });
    }
    if (!image) {
      console.warn('cannot decode ' + file);
      return false;
    }
    decoded.set(file, image);
    return true;
  }

  function uploadDecoded(file) {
    const image = decoded.get(file);
    decoded.delete(file);
    const w = image.width, h = image.height;
    const spot = placePicture(w, h);
    if (spot) {
      gl.bindTexture(gl.TEXTURE_2D, textures[spot.id]);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, spot.x, spot.y, gl.RGBA, gl.UNSIGNED_BYTE, image);
      // Half a texel in from each edge: filtering never reaches a neighbour on the sheet.
      pictures.set(file, {id: spot.id, w, h, uv: [(spot.x + 0.5) / SHEET, (spot.y + 0.5) / SHEET,
                                                   (spot.x + w - 0.5) / SHEET, (spot.y + h - 0.5) / SHEET]});
    } else {
      pictures.set(file, {id: addTexture(image), w, h, uv: [0, 0, 1, 1]});
    }
    if (image.close) image.close();
  }

  function uploadSome() {
    const until = performance.now() + UPLOADS_MS;
    for (const file of decoded.keys()) {
      uploadDecoded(file);
      if (performance.now() >= until) break;
    }
  }

  // A frame that needs a picture still coming is not drawn: the one before stays on screen.
  let incomplete = false;

  // The picture's texture; -1 while it is still coming (asked for at once), 0 when it cannot be
  // had. `out`: its width and height, and its part of the texture (u0, v0, u1, v1).
  web.texture = function (file, out) {
    if (decoded.has(file)) uploadDecoded(file);
    const p = pictures.get(file);
    if (!p) {
      const e = media.get(file);
      if (e && e.state === 'failed') return 0;
      if (!(file in BUILD.media)) return 0;
      want(file);
      incomplete = true;
      return -1;
    }
    HEAPF32.set([p.w, p.h, ...p.uv], out >> 2);
    return p.id;
  };

  function indicesFor(quads) {
    if (quads <= indexQuads) return;
    indexQuads = Math.min(QUADS_PER_CALL, Math.max(quads, indexQuads * 2, 256));
    const index = new Uint16Array(indexQuads * 6);
    for (let q = 0; q < indexQuads; ++q) index.set([0, 1, 2, 2, 3, 0].map((i) => q * 4 + i), q * 6);
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, indexBuffer);
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, index, gl.STATIC_DRAW);
  }

  function pointAt(firstQuad) {
    const bytes = firstQuad * FLOATS_PER_QUAD * 4;
    gl.vertexAttribPointer(where.pos, 2, gl.FLOAT, false, 32, bytes);
    gl.vertexAttribPointer(where.uv, 2, gl.FLOAT, false, 32, bytes + 8);
    gl.vertexAttribPointer(where.color, 4, gl.FLOAT, false, 32, bytes + 16);
  }

  // The frame's quads in draw order, in runs of one texture: (texture, quads) pairs.
  web.draw = function (vertices, quads, runs, runCount) {
    ++web.frames;
    if (incomplete) {
      incomplete = false;
      return;
    }
    gl.viewport(0, 0, canvas.width, canvas.height);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.viewport(frame.x, canvas.height - frame.y - frame.h, frame.w, frame.h);
    gl.useProgram(program);
    gl.uniform2f(where.size, frame.w, frame.h);
    gl.bindBuffer(gl.ARRAY_BUFFER, vertexBuffer);
    gl.bufferData(gl.ARRAY_BUFFER,
                  HEAPF32.subarray(vertices >> 2, (vertices >> 2) + quads * FLOATS_PER_QUAD),
                  gl.STREAM_DRAW);
    indicesFor(Math.min(quads, QUADS_PER_CALL));
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, indexBuffer);
    let first = 0;
    for (let r = 0; r < runCount; ++r) {
      const texture = HEAP32[(runs >> 2) + 2 * r], count = HEAP32[(runs >> 2) + 2 * r + 1];
      gl.bindTexture(gl.TEXTURE_2D, textures[texture] || textures[0]);
      for (let done = 0; done < count; done += QUADS_PER_CALL) {
        pointAt(first + done);
        gl.drawElements(gl.TRIANGLES, 6 * Math.min(QUADS_PER_CALL, count - done),
                        gl.UNSIGNED_SHORT, 0);
      }
      first += count;
    }
    drawnWhole = true;
    reveal();
    uploadSome();
  };

  // --- the font -------------------------------------------------------------------------------

  const measuring = document.createElement('canvas').getContext('2d');
  const scratch = document.createElement('canvas');
  const heights = new Map();
  let atlas = null;

  function fontAt(size) {
    return size + 'px ' + FONT;
  }

  // The font's ascent and descent at a size, as the browser lays out a line.
  function lineOf(size) {
    let line = heights.get(size);
    if (line) return line;
    measuring.font = fontAt(size);
    const m = measuring.measureText('Hg');
    line = m.fontBoundingBoxAscent !== undefined
        ? {ascent: m.fontBoundingBoxAscent, descent: m.fontBoundingBoxDescent}
        : {ascent: 0.93 * size, descent: 0.24 * size};
    heights.set(size, line);
    return line;
  }

  web.advance = function (codePoint, size) {
    measuring.font = fontAt(size);
    return measuring.measureText(String.fromCodePoint(codePoint)).width;
  };

  web.lineHeight = (size) => lineOf(size).ascent + lineOf(size).descent;

  // Where a w x h glyph goes: a shelf of the current atlas, or a texture of its own when it is
  // too big for one.
  function place(w, h) {
    if (w > ATLAS / 4 || h > ATLAS / 4) {
      const t = {id: addTexture(new ImageData(w, h)), size: [w, h], x: 0, y: 0};
      return t;
    }
    if (!atlas || atlas.x + w > ATLAS) {
      if (atlas) {
        atlas.x = 0;
        atlas.y += atlas.row + 1;
        atlas.row = 0;
      }
    }
    if (!atlas || atlas.y + h > ATLAS)
      atlas = {id: addTexture(new ImageData(ATLAS, ATLAS)), x: 0, y: 0, row: 0};
    const spot = {id: atlas.id, size: [ATLAS, ATLAS], x: atlas.x, y: atlas.y};
    atlas.x += w + 1;
    atlas.row = Math.max(atlas.row, h);
    return spot;
  }

  // The glyph drawn white, its top-left at the pen position on the line's top: texture, width,
  // height and its part of the texture (u0, v0, u1, v1); texture 0 when nothing shows.
  web.glyph = function (codePoint, size, out) {
    const text = String.fromCodePoint(codePoint);
    const line = lineOf(size);
    measuring.font = fontAt(size);
    const m = measuring.measureText(text);
    const w = Math.ceil(Math.max(m.width, m.actualBoundingBoxRight || 0));
    const h = Math.ceil(line.ascent + line.descent);
    const inked = (m.actualBoundingBoxRight || 0) + (m.actualBoundingBoxLeft || 0) > 0;
    const f = out >> 2;
    HEAPF32.fill(0, f, f + 7);
    if (!inked || w <= 0 || h <= 0) return;
    scratch.width = w;
    scratch.height = h;
    const ctx = scratch.getContext('2d');
    ctx.font = fontAt(size);
    ctx.fillStyle = '#fff';
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(text, 0, line.ascent);
    const spot = place(w, h);
    gl.bindTexture(gl.TEXTURE_2D, textures[spot.id]);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, spot.x, spot.y, gl.RGBA, gl.UNSIGNED_BYTE, scratch);
    HEAPF32.set([spot.id, w, h, spot.x / spot.size[0], spot.y / spot.size[1],
                 (spot.x + w) / spot.size[0], (spot.y + h) / spot.size[1]], f);
  };

  // --- sound ----------------------------------------------------------------------------------

  let audio = null;
  try {
    audio = new (window.AudioContext || window.webkitAudioContext)();
  } catch (err) {
    console.warn('no sound: ' + err);
  }
  const sounds = new Map();   // file -> AudioBuffer
  const sources = new Map();  // source -> {gain, volume, muted, music, playing}
  let resumeOnShow = false;

  async function decodeSound(file, bytes) {
    try {
      const buffer = await new Promise((resolve, reject) =>
        audio.decodeAudioData(bytes.slice().buffer, resolve, reject));
      sounds.set(file, buffer);
    } catch (err) {
      console.warn('cannot decode ' + file + ': ' + err);
      return false;
    }
    // Music asked for before its sound was in starts now.
    for (const s of sources.values()) {
      if (s.later !== file) continue;
      s.later = null;
      if (!s.music && heard(true)) s.music = start(s, file, true);
    }
    return true;
  }

  function sourceOf(id) {
    let s = sources.get(id);
    if (!s) {
      s = {gain: audio.createGain(), volume: 1, muted: false, music: null, later: null,
           playing: new Set()};
      s.gain.connect(audio.destination);
      sources.set(id, s);
    }
    return s;
  }

  function setLevel(s, volume, muted) {
    s.volume = volume;
    s.muted = muted;
    s.gain.gain.value = muted ? 0 : volume;
  }

  function cut(s, node) {
    node.onended = null;
    try {
      node.stop();
    } catch (err) {
      // never started
    }
    node.disconnect();
    s.playing.delete(node);
  }

  function start(s, file, loop) {
    const buffer = sounds.get(file);
    if (!buffer) {
      // A sound still coming: music waits for it, other sounds are dropped.
      if (loop) s.later = file;
      if (file in BUILD.media) want(file);
      return null;
    }
    const node = audio.createBufferSource();
    node.buffer = buffer;
    node.loop = loop;
    node.connect(s.gain);
    node.onended = () => {
      s.playing.delete(node);
      if (s.music === node) s.music = null;
    };
    s.playing.add(node);
    node.start();
    return node;
  }

  // Before the first tap the context waits: music starts with it, other sounds are dropped.
  const heard = (loop) => audio && (loop || audio.state === 'running');

  web.play = function (id, file, volume, loop, muted) {
    if (!audio) return;
    const s = sourceOf(id);
    setLevel(s, volume, muted);
    if (s.music) cut(s, s.music);
    s.later = null;
    s.music = heard(loop) ? start(s, file, loop) : null;
  };

  web.playOneShot = function (id, file, volume, muted) {
    if (!audio) return;
    const s = sourceOf(id);
    setLevel(s, volume, muted);
    if (heard(false)) start(s, file, false);
  };

  web.stop = function (id) {
    const s = sources.get(id);
    if (!s) return;
    for (const node of [...s.playing]) cut(s, node);
    s.music = null;
    s.later = null;
  };

  web.setMute = function (id, muted) {
    if (audio) setLevel(sourceOf(id), sourceOf(id).volume, muted);
  };

  web.setVolume = function (id, volume) {
    if (audio) setLevel(sourceOf(id), volume, sourceOf(id).muted);
  };

  web.release = function (id) {
    web.stop(id);
    const s = sources.get(id);
    if (s) s.gain.disconnect();
    sources.delete(id);
  };

  // --- input, visibility, links -----------------------------------------------------------------

  const events = [];
  // Held upright the turn screen covers the game (index.html). The game runs on behind it: a
  // pause would be the app going to the background, which the game answers with an ad.
  const portrait = window.matchMedia('(orientation: portrait)');
  let upright = portrait.matches;
  portrait.addEventListener('change', () => { upright = portrait.matches; });
  let hidden = document.visibilityState === 'hidden', focused = true, paused = hidden;
  let pendingLink = null;

  web.attach = function (page) {
    web.page = page;
    if (paused) events.push(PAUSE, 0, 0);
  };

  web.expose = (app) => { web.app = app; };

  web.takeEvents = function (out, max) {
    const count = Math.min(max, events.length / 3);
    HEAPF32.set(events.splice(0, 3 * count), out >> 2);
    return count;
  };

  // On a touch screen the first tap asks for full screen and the phone on its side, where the
  // browser allows both; a refusal changes nothing.
  let askedFullScreen = false;
  function fullScreen() {
    if (askedFullScreen) return;
    askedFullScreen = true;
    const root = document.documentElement;
    if (!root.requestFullscreen || document.fullscreenElement) return;
    if (!window.matchMedia('(pointer: coarse)').matches) return;
    if (window.matchMedia('(display-mode: fullscreen)').matches) return;
    try {
      root.requestFullscreen({navigationUI: 'hide'})
          .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
          .catch(() => {});
    } catch (err) {
      // refused
    }
  }

  // What a tap allows: sound, full screen, and a link that waited for one.
  function activated() {
    fullScreen();
    if (audio && audio.state === 'suspended' && !hidden) audio.resume();
    if (pendingLink) {
      const url = pendingLink;
      pendingLink = null;
      openNow(url);
    }
  }

  function toFrame(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    return {
      x: (clientX - r.left) * canvas.width / r.width - frame.x,
      y: (clientY - r.top) * canvas.height / r.height - frame.y,
    };
  }

  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    e.preventDefault();
    activated();
    const p = toFrame(e.clientX, e.clientY);
    if (p.x < 0 || p.y < 0 || p.x >= frame.w || p.y >= frame.h) return;
    events.push(PRESS, p.x, p.y);
    ++web.presses;
  }, {passive: false});
  // A touch is allowed to start sound and open links only as it ends.
  for (const type of ['pointerup', 'touchend', 'keydown']) window.addEventListener(type, activated);
  // No scrolling, no zoom on a double tap, no long-press menu.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'dblclick', 'contextmenu'])
    canvas.addEventListener(type, (e) => e.preventDefault(), {passive: false});

  // Taken at once: the browser may stop the frames of a hidden page before the next one.
  function setPaused() {
    const now = hidden || !focused;
    if (now === paused) return;
    paused = now;
    events.push(now ? PAUSE : RESUME, 0, 0);
    if (now && audio && audio.state === 'running') {
      resumeOnShow = true;
      audio.suspend();
    } else if (!now && resumeOnShow) {
      resumeOnShow = false;
      audio.resume();
    }
    if (web.page && !web.stepped) Module._escape_page_tick(web.page);
  }

  document.addEventListener('visibilitychange', () => {
    hidden = document.visibilityState === 'hidden';
    setPaused();
    if (hidden) writeSaves();
  });
  window.addEventListener('blur', () => { focused = false; setPaused(); });
  window.addEventListener('focus', () => { focused = true; setPaused(); });
  window.addEventListener('pagehide', () => {
    hidden = true;
    setPaused();
    writeSaves();
  });
  window.addEventListener('pageshow', (e) => {
    if (!e.persisted) return;
    hidden = document.visibilityState === 'hidden';
    setPaused();
  });

  function openNow(url) {
    web.links.push(url);
    window.open(url, '_blank', 'noopener,noreferrer');
  }

  // A new tab needs a tap; a link asked for without one (a touch still down) waits for it.
  web.open = function (url) {
    if (!/^https?:\/\//i.test(url)) return;
    if (navigator.userActivation && !navigator.userActivation.isActive) pendingLink = url;
    else openNow(url);
  };

  // --- saves ------------------------------------------------------------------------------------

  // /save is a folder in memory, a copy of one IndexedDB store: read before main, written after
  // each commit of the game's files (web.persist), in the background and coalesced. Each write
  // puts the whole folder in one transaction, which lands whole or not at all: a reload finds the
  // files of one commit, never some of one beside others of another. The entries are those
  // emscripten's IDBFS keeps (path -> {timestamp, mode, contents}), so saves of earlier pages
  // load.
  const DB_VERSION = 21, STORE = 'FILE_DATA';
  const RETRY_MS = 2000;
  // The store holds saves this page could not read at start: writing the folder over them would
  // lose the player's progress.
  const UNREAD = {name: 'unread', message: 'the saves kept before could not be read'};
  const saves = {
    db: null,
    loading: true,
    read: false,     // the store was read into /save (or found empty): writing it loses nothing
    dirty: false,    // /save holds what the store does not
    writing: false,
    timer: 0,
    failure: '',     // the player's words for why the files are not kept; empty while they are
    serial: 0,       // counts changes of failure, for the C++ side
    logged: false,   // this run of failures has had its console line
    tries: 0,        // writes finished, landed or not
  };

  const describe = (err) => (err && (err.name || err.message) ? `${err.name}: ${err.message}` : String(err));

  function wordsFor(err) {
    if (err === UNREAD) return UNREAD.message;
    if (err && err.name === 'QuotaExceededError') return 'the device is full';
    return "the browser's storage is not available";
  }

  function report(err) {
    const words = err ? wordsFor(err) : '';
    if (words !== saves.failure) {
      saves.failure = words;
      ++saves.serial;
    }
    if (err && !saves.logged) console.warn(`saves cannot be kept: ${describe(err)}; trying again`);
    else if (!err && saves.logged) console.info('saves are kept again');
    saves.logged = !!err;
  }

  function forgetDatabase() {
    if (!saves.db) return;
    try {
      saves.db.close();
    } catch (err) {
      // closed already
    }
    saves.db = null;
  }

  function openDatabase() {
    if (saves.db) return Promise.resolve(saves.db);
    return new Promise((resolve, reject) => {
      let request;
      try {
        request = indexedDB.open(SAVE, DB_VERSION);
      } catch (err) {
        return reject(err);
      }
      request.onupgradeneeded = () => {
        const db = request.result;
        const store = db.objectStoreNames.contains(STORE) ? request.transaction.objectStore(STORE)
                                                          : db.createObjectStore(STORE);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
      };
      request.onsuccess = () => {
        const db = request.result;
        // Another tab wants a newer version, or the browser cleared the site's data: open anew.
        db.onversionchange = () => {
          if (saves.db === db) forgetDatabase();
        };
        db.onclose = () => {
          if (saves.db === db) saves.db = null;
        };
        saves.db = db;
        resolve(db);
      };
      request.onerror = (e) => {
        e.preventDefault();
        reject(request.error);
      };
    });
  }

  // One transaction on the store: `fill(store, fail)` makes its requests; resolves when it
  // commits, rejects with why when it aborts (a failed request aborts it: nothing of it lands).
  function transaction(db, mode, fill) {
    return new Promise((resolve, reject) => {
      let tx, why = null;
      try {
        tx = db.transaction(STORE, mode);
      } catch (err) {
        return reject(err);
      }
      const fail = (err) => {
        why = why || err;
        try {
          tx.abort();
        } catch (e) {
          // finished already
        }
      };
      tx.oncomplete = () => resolve();
      tx.onabort = () => reject(why || tx.error || new Error('the transaction was aborted'));
      try {
        fill(tx.objectStore(STORE), fail);
      } catch (err) {
        fail(err);
      }
    });
  }

  const parentOf = (path) => path.slice(0, path.lastIndexOf('/'));

  function readable(key, value) {
    if (typeof key !== 'string' || !key.startsWith(SAVE + '/') || /\/\.\.?(\/|$)/.test(key)) return false;
    if (!value || typeof value !== 'object') return false;
    if (FS.isDir(value.mode)) return true;
    return FS.isFile(value.mode) && (ArrayBuffer.isView(value.contents) || typeof value.contents === 'string');
  }

  function restoreEntry(key, value) {
    FS.mkdirTree(FS.isDir(value.mode) ? key : parentOf(key));
    if (FS.isFile(value.mode)) FS.writeFile(key, value.contents, {canOwn: true});
    FS.chmod(key, value.mode);
    if (value.timestamp instanceof Date) FS.utime(key, value.timestamp.getTime(), value.timestamp.getTime());
  }

  // The bytes of an entry that is not a file, as far as they go.
  function salvage(value) {
    const c = value && typeof value === 'object' && 'contents' in value ? value.contents : value;
    if (ArrayBuffer.isView(c)) return new Uint8Array(c.buffer, c.byteOffset, c.byteLength);
    if (c instanceof ArrayBuffer) return new Uint8Array(c);
    if (Array.isArray(c) && c.every((n) => Number.isInteger(n) && n >= 0 && n < 256)) return Uint8Array.from(c);
    if (typeof c === 'string') return c;
    try {
      const text = JSON.stringify(value);
      if (text !== undefined) return text;
    } catch (err) {
      // a cycle, or a value JSON has no words for
    }
    return String(value);
  }

  // As the game moves an unreadable file aside: kept next to where it was, under a free name.
  function moveAside(key, value) {
    const name = readable(key, {mode: 0o100666, contents: ''}) ? key
        : SAVE + '/' + String(key).replace(/[^\w.-]+/g, '_').replace(/^[_.]+/, '');
    for (let n = 1; n <= 1000; ++n) {
      const aside = name + (n === 1 ? '.unreadable' : '.unreadable-' + n);
      if (FS.analyzePath(aside).exists) continue;
      FS.mkdirTree(parentOf(aside));
      FS.writeFile(aside, salvage(value));
      console.warn(`saves: ${JSON.stringify(String(key))} in the browser's storage is not a file; ` +
                   `moved it to ${aside}`);
      return;
    }
  }

  // The store into /save; an entry that is not a file goes aside, and the game starts all the
  // same. Without the store the game runs on nothing kept, and says so.
  function loadSaves() {
    const entries = [];
    return openDatabase()
        .then((db) => transaction(db, 'readonly', (store, fail) => {
          const cursor = store.openCursor();
          cursor.onsuccess = () => {
            const at = cursor.result;
            if (!at) return;
            entries.push({key: at.key, value: at.value});
            try {
              at.continue();
            } catch (err) {
              fail(err);
            }
          };
          cursor.onerror = () => fail(cursor.error);
        }))
        .then(() => {
          const aside = [];
          // (No destructuring in for-of: this emscripten's minifier drops it.)
          for (const entry of entries) {
            if (!readable(entry.key, entry.value)) {
              aside.push(entry);
              continue;
            }
            try {
              restoreEntry(entry.key, entry.value);
            } catch (err) {
              aside.push(entry);
            }
          }
          for (const entry of aside) moveAside(entry.key, entry.value);
          saves.read = true;
          // The folder without them goes back at once.
          if (aside.length) saves.dirty = true;
        })
        .catch((err) => {
          forgetDatabase();
          saves.dirty = true;
          report(err);
        })
        .then(() => {
          saves.loading = false;
          writeSaves();
        });
  }

  function snapshot() {
    const files = new Map();
    (function walk(dir) {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name;
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          files.set(path, {timestamp: stat.mtime, mode: stat.mode});
          walk(path);
        } else if (FS.isFile(stat.mode)) {
          files.set(path, {timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)});
        }
      }
    })(SAVE);
    return files;
  }

  // The whole folder, as it is now, in one transaction; what the store holds beyond it goes.
  function writeFolder(db, files) {
    return transaction(db, 'readwrite', (store, fail) => {
      const keys = store.getAllKeys();
      keys.onsuccess = () => {
        if (!saves.read && keys.result.length) return fail(UNREAD);
        try {
          files.forEach((entry, path) => store.put(entry, path));
          for (const key of keys.result)
            if (!files.has(key)) store.delete(key);
        } catch (err) {
          // The transaction went on its own (aborted): the next request throws.
          fail(err);
        }
      };
    });
  }

  // One write at a time; changes while it runs make one more after it. A failed write leaves the
  // game playing and is tried again with the next change, after RETRY_MS, and when the page is
  // hidden or goes away.
  function writeSaves() {
    if (saves.loading || saves.writing || !saves.dirty) return;
    saves.writing = true;
    saves.dirty = false;
    clearTimeout(saves.timer);
    saves.timer = 0;
    let files;
    try {
      files = snapshot();
    } catch (err) {
      return settle(err);
    }
    openDatabase().then((db) => writeFolder(db, files)).then(() => settle(null), settle);
  }

  function settle(err) {
    saves.writing = false;
    ++saves.tries;
    if (err) {
      saves.dirty = true;
      forgetDatabase();
      report(err);
      if (!saves.timer) saves.timer = setTimeout(() => { saves.timer = 0; writeSaves(); }, RETRY_MS);
      return;
    }
    saves.read = true;
    report(null);
    writeSaves();
  }

  // A commit of the game's files is in /save.
  web.persist = function () {
    saves.dirty = true;
    writeSaves();
  };

  web.saveSerial = () => saves.serial;
  web.saveFailure = () => saves.failure;

  // --- offline play and new versions --------------------------------------------------------------

  // 'none' (no service worker here), 'keeping' (the build's files on their way into the cache),
  // 'ready' (the game starts without the network), 'refused' (it could not keep them).
  let offline = 'none', waitingWorker = null, takingOver = false;
  let look = () => Promise.resolve(false);

  function offerUpdate(worker) {
    waitingWorker = worker;
    const notice = element('update');
    if (notice) notice.style.display = 'block';
  }

  // The player takes the new version: it takes over and the page starts again from its files.
  function takeUpdate() {
    if (!waitingWorker) return;
    takingOver = true;
    waitingWorker.postMessage('take over');
  }

  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !BUILD.version || !window.isSecureContext) return;
    const notice = element('update');
    if (notice) notice.addEventListener('click', takeUpdate);
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (takingOver) location.reload();
    });
    offline = 'keeping';
    navigator.serviceWorker.register('sw.js').then((registration) => {
      // A worker installed while this page runs is a new build when one already controls it.
      const watch = (worker) => worker && worker.addEventListener('statechange', () => {
        if (worker.state === 'installed' && navigator.serviceWorker.controller) offerUpdate(worker);
        if (worker.state === 'redundant' && offline === 'keeping' && !registration.active) offline = 'refused';
      });
      if (registration.waiting && navigator.serviceWorker.controller) offerUpdate(registration.waiting);
      watch(registration.installing);
      registration.addEventListener('updatefound', () => watch(registration.installing));
      // A new build is looked for at every start (the browser's own look on a navigation may
      // wait a day) and every half hour of play; offline, the look fails and nothing changes.
      look = () => registration.update().then(() => true, () => false);
      if (navigator.serviceWorker.controller) look();
      setInterval(look, 30 * 60 * 1000);
      return navigator.serviceWorker.ready;
    }).then(() => { offline = 'ready'; }, (err) => {
      offline = 'refused';
      console.warn('the game cannot be kept for offline play: ' + err);
    });
  }

  // --- what a test may read -----------------------------------------------------------------------

  // "x y" in frame pixels as page (CSS) pixels; null for "".
  function pagePoint(at) {
    if (!at) return null;
    const [x, y] = at.split(' ').map(Number);
    const r = canvas.getBoundingClientRect();
    return {
      x: r.left + (x + frame.x) * r.width / canvas.width,
      y: r.top + (y + frame.y) * r.height / canvas.height,
    };
  }

  window.escapeWeb = {
    shown: () => web.firstFrameMs !== null,
    firstFrameMs: () => web.firstFrameMs,
    frames: () => web.frames,
    // Presses on the game's frame so far.
    presses: () => web.presses,
    audioState: () => (audio ? audio.state : 'none'),
    // The newest files are not in IndexedDB yet (being written, or waiting for a retry).
    persisting: () => saves.writing || saves.dirty,
    // The game's notice that progress is not being kept, "" with none.
    saveNotice: () => Module.ccall('escape_save_notice', 'string', ['number'], [web.app]),
    // Writes to IndexedDB finished so far, landed or not.
    saveTries: () => saves.tries,
    links: () => web.links.slice(),
    // The build this page is of, and whether its files are kept for a visit without the network.
    version: () => web.version,
    offline: () => offline,
    // A new build is installed and waits for the player's tap on the notice.
    updateReady: () => waitingWorker !== null,
    // Looks for a new build now, as the page does every half hour; false when it cannot.
    lookForUpdate: () => look(),
    // Pictures and sounds still to fetch or decode.
    pending: () => web.pending(),
    upright: () => upright,
    // The point in page (CSS) pixels where a tap reaches the button of a node ("#id" or a
    // path), or null.
    pointOf(target) {
      return pagePoint(Module.ccall('escape_point_of', 'string', ['number', 'string'],
                                    [web.app, target]));
    },
    // What is drawn on top at the middle of the node, where no pixel reaches its button.
    inTheWay: (target) => Module.ccall('escape_in_the_way', 'string', ['number', 'string'], [web.app, target]),
    // Where a tap closes the ad on screen; 'wait' while it may not be closed yet, null with none.
    adClosePoint() {
      const at = Module.ccall('escape_ad_close_point', 'string', ['number'], [web.app]);
      return at === 'wait' ? at : pagePoint(at);
    },
    scene: () => Module.ccall('escape_scene', 'string', ['number'], [web.app]),
    // The world's real time, in seconds since it started.
    time: () => Module.ccall('escape_time', 'number', ['number'], [web.app]),
    // Hidden or unfocused: the game pauses with its next frame.
    paused: () => paused,
    // On a ?step page, once the game has started: n frames of dt seconds each, now.
    started: () => web.app !== 0,
    step(n, dt) {
      for (let i = 0; i < n; ++i) Module._escape_page_step(web.page, dt);
      return web.frames;
    },
    // The tree as escape-run's dump prints it, of a node or of every root.
    dump: (target) => Module.ccall('escape_dump', 'string', ['number', 'string'],
                                   [web.app, target || '']),
  };

  return web;
})();
