// Serves the web build (index.html, index.js, index.wasm, index.data, build.js, sw.js, the
// pictures and sounds) over HTTP, compressed where that helps (brotli or gzip, as the browser
// takes them), each file with an ETag so that a check for a newer one costs no download.
//   node tools/web/serve.js [DIR] [PORT] [HOST]      (build-web, 8080, 127.0.0.1)
// Also a module: serve(dir, port, host) resolves to the listening server; server.root(dir)
// serves another folder from then on (a new build, in the page's test).
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.wav': 'audio/wav',
};
// Pictures are compressed already.
const COMPRESSED = new Set(['.png', '.jpg', '.jpeg', '.webp', '.ogg', '.mp3']);

// A file's bytes and their encodings, made once per version of the file.
const made = new Map();
function encodingsOf(file, stat) {
  const key = `${file}:${stat.mtimeMs}:${stat.size}`;
  let e = made.get(key);
  if (e) return e;
  const bytes = fs.readFileSync(file);
  e = {identity: bytes, etag: '"' + crypto.createHash('sha1').update(bytes).digest('hex') + '"'};
  if (!COMPRESSED.has(path.extname(file)) && bytes.length > 512) {
    e.br = zlib.brotliCompressSync(bytes, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 9,
                                                    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}});
    e.gzip = zlib.gzipSync(bytes, {level: 9});
  }
  made.set(key, e);
  return e;
}

function chosen(req, e) {
  const accepted = String(req.headers['accept-encoding'] || '');
  if (e.br && /\bbr\b/.test(accepted)) return 'br';
  if (e.gzip && /\bgzip\b/.test(accepted)) return 'gzip';
  return 'identity';
}

function serve(dir, port = 0, host = '127.0.0.1') {
  let root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403);
      return res.end();
    }
    fs.stat(file, (err, stat) => {
      if (err || !stat.isFile()) {
        res.writeHead(404);
        return res.end();
      }
      const e = encodingsOf(file, stat);
      const encoding = chosen(req, e);
      // A rebuilt page is seen on the next load: every use asks, and an unchanged file is a 304.
      const headers = {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                       'Cache-Control': 'no-cache', 'ETag': e.etag, 'Vary': 'Accept-Encoding'};
      if (req.headers['if-none-match'] === e.etag) {
        res.writeHead(304, headers);
        return res.end();
      }
      if (encoding !== 'identity') headers['Content-Encoding'] = encoding;
      const body = e[encoding];
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
  server.root = (next) => { root = path.resolve(next); };
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = {serve};

if (require.main === module) {
  const [dir = 'build-web', port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    console.error(`serve: no ${dir}/index.html (make web builds it)`);
    process.exit(2);
  }
  serve(dir, Number(port), host).then((server) => {
    const at = server.address();
    console.log(`The game is at http://${at.address}:${at.port}/ (Ctrl-C stops)`);
  }, (err) => {
    console.error('serve: ' + err.message);
    process.exit(2);
  });
}
