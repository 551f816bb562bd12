// Serves the web build (index.html, index.js, index.wasm, index.data) over HTTP.
//   node tools/web/serve.js [DIR] [PORT] [HOST]      (build-web, 8080, 127.0.0.1)
// Also a module: serve(dir, port, host) resolves to the listening server.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

function serve(dir, port = 0, host = '127.0.0.1') {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403);
      return res.end();
    }
    fs.readFile(file, (err, bytes) => {
      if (err) {
        res.writeHead(404);
        return res.end();
      }
      // A rebuilt page is seen on the next load.
      res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                          'Cache-Control': 'no-cache'});
      res.end(bytes);
    });
  });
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
