// SPDX-License-Identifier: MIT
// A small static HTTP server on 127.0.0.1 for the served checks: pages reach the browser as
// they would from a web host, with the charset a host declares for them.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const IMAGE_TYPES = {
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.gif': 'image/gif',
  '.png': 'image/png',
};

/// Serves the files under root on a free port. charsetOf(file) names the charset sent with an
/// HTML page. Resolves to { fileUrl(file), fileOf(url), close() }.
export async function startServer(root, charsetOf) {
  const server = http.createServer((request, response) => {
    const file = fileOf(new URL(request.url, 'http://127.0.0.1'));
    const ext = path.extname(file).toLowerCase();
    let body;
    try {
      if (!file.startsWith(root + path.sep)) throw new Error('outside the served folder');
      body = fs.readFileSync(file);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const type =
      ext === '.html' ? `text/html; charset=${charsetOf(file)}` : IMAGE_TYPES[ext] || 'text/plain';
    response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' }).end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const base = `http://127.0.0.1:${server.address().port}/`;

  /// The file a URL of this server names; paths are UTF-8 percent-encoded.
  function fileOf(url) {
    const parts = new URL(url).pathname.split('/').filter((p) => p !== '');
    return path.join(root, ...parts.map(decodeURIComponent));
  }
  const fileUrl = (file) =>
    base + path.relative(root, file).split(path.sep).map(encodeURIComponent).join('/');
  const close = () => new Promise((resolve) => server.close(resolve));
  return { fileUrl, fileOf: (url) => (url.startsWith(base) ? fileOf(url) : null), close };
}
