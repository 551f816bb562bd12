// The web backend's side in the page, run before the game's module starts (emcc --pre-js): the
// canvas and its WebGL drawing, the browser's font, WebAudio, the player's input, the page's
// visibility, IndexedDB under the app data directory, and the game's data: every picture and
// sound is decoded before the first frame, behind a loading bar.
//
// The page gives a <canvas id="canvas">, and a #loading element holding a #bar and a #message.
// The C++ side (web_*.cpp) calls EscapeWeb; window.escapeWeb is what a test or a tool may read.

var EscapeWeb = (function () {
  'use strict';

  const DATA = '/data';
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

  function progress(fraction) {
    const bar = element('bar');
    if (bar) bar.style.width = Math.round(100 * Math.min(1, fraction)) + '%';
  }

  function fail(text) {
    const message = element('message');
    if (message) message.textContent = text;
    console.error(text);
  }

  // The data file's download is the first half of the bar, decoding the second.
  Module.setStatus = function (text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m && Number(m[2]) > 0) progress(0.5 * Number(m[1]) / Number(m[2]));
  };
  Module.onAbort = (what) => fail('The game stopped: ' + what);

  function filesUnder(dir) {
    const out = [];
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) out.push(...filesUnder(path));
      else out.push(path);
    }
    return out;
  }

  async function decodeAll() {
    const files = filesUnder(DATA + '/Resources');
    const pictures = files.filter((f) => /\.(png|jpe?g|webp)$/i.test(f));
    const sounds = audio ? files.filter((f) => /\.(wav|ogg|mp3)$/i.test(f)) : [];
    const total = pictures.length + sounds.length;
    let done = 0;
    const step = () => progress(0.5 + 0.5 * (++done / Math.max(1, total)));
    await Promise.all(pictures.map((f) => decodePicture(f).then(step))
                          .concat(sounds.map((f) => decodeSound(f).then(step))));
  }

  // The app data directory lives in IndexedDB, read before main; without it (a private window
  // in some browsers) the game runs and keeps nothing.
  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.mkdir(SAVE);
    addRunDependency('escape-saves');
    try {
      FS.mount(IDBFS, {}, SAVE);
      FS.syncfs(true, (err) => {
        if (err) console.warn('saves cannot be read: ' + err);
        else kept = true;
        removeRunDependency('escape-saves');
      });
    } catch (err) {
      console.warn('saves cannot be kept: ' + err);
      removeRunDependency('escape-saves');
    }
  });

  // Main waits until the data file is in and every picture and sound is decoded.
  Module.noInitialRun = true;
  Module.onRuntimeInitialized = function () {
    if (!startDrawing()) return fail('This browser cannot draw the game: it has no WebGL.');
    decodeAll().then(() => {
      // What a test or a tool does to the files before the game reads them.
      for (const f of [].concat(Module.beforeMain || [])) f(FS);
      Module.callMain([]);
    }, (err) => fail('The game data cannot be decoded: ' + err));
  };

  web.shown = function () {
    if (web.firstFrameMs !== null) return;
    web.firstFrameMs = performance.now();
    const loading = element('loading');
    if (loading) loading.style.display = 'none';
  };

  // --- the frame and drawing ----------------------------------------------------------------

  let gl = null, program = null, vertexBuffer = null, indexBuffer = null, indexQuads = 0;
  let where = {};
  // Texture 0 is a white pixel: flat quads of their tint.
  const textures = [];
  const pictures = new Map();  // file -> {id, w, h}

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
    gl = canvas.getContext('webgl', {alpha: false, antialias: true, preserveDrawingBuffer: true});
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

  async function decodePicture(file) {
    const type = /\.png$/i.test(file) ? 'image/png' : /\.webp$/i.test(file) ? 'image/webp' : 'image/jpeg';
    const blob = new Blob([FS.readFile(file)], {type});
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
    if (!image) return console.warn('cannot decode ' + file);
    pictures.set(file, {id: addTexture(image), w: image.width, h: image.height});
    if (image.close) image.close();
  }

  web.texture = function (file, size) {
    const p = pictures.get(file);
    if (!p) return 0;
    HEAP32[size >> 2] = p.w;
    HEAP32[(size >> 2) + 1] = p.h;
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
    ++web.frames;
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

  async function decodeSound(file) {
    const bytes = FS.readFile(file);
    try {
      const buffer = await new Promise((resolve, reject) =>
        audio.decodeAudioData(bytes.slice().buffer, resolve, reject));
      sounds.set(file, buffer);
    } catch (err) {
      console.warn('cannot decode ' + file + ': ' + err);
    }
  }

  function sourceOf(id) {
    let s = sources.get(id);
    if (!s) {
      s = {gain: audio.createGain(), volume: 1, muted: false, music: null, playing: new Set()};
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
    if (!buffer) return null;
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

  // What a tap allows: sound, and a link that waited for one.
  function activated() {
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
  });
  window.addEventListener('blur', () => { focused = false; setPaused(); });
  window.addEventListener('focus', () => { focused = true; setPaused(); });
  window.addEventListener('pagehide', () => {
    hidden = true;
    setPaused();
    web.persist();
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

  let kept = false, syncing = false, again = false;

  // Coalesced: while one write to IndexedDB runs, any number of changes make one more.
  web.persist = function () {
    if (!kept) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn('saves cannot be written: ' + err);
      if (again) {
        again = false;
        web.persist();
      }
    });
  };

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
    persisting: () => syncing || again,
    links: () => web.links.slice(),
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
