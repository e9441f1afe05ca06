// Serves the built page (build/web) on 127.0.0.1 at a free port, and counts
// the bytes it sends, so a test knows what a player's phone downloads.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

export async function servePage(folder) {
  const root = normalize(folder);
  const sent = new Map();  // path -> bytes
  const server = createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const path = url.pathname === '/' ? '/index.html' : url.pathname;
    const file = normalize(join(root, decodeURIComponent(path)));
    // Nothing outside the page's folder is served, whatever the request says.
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    let size;
    try {
      const info = statSync(file);
      if (!info.isFile()) throw new Error('not a file');
      size = info.size;
    } catch {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Content-Length': size,
      'Cache-Control': 'no-store',
    });
    sent.set(path, (sent.get(path) || 0) + size);
    createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    sent,
    bytesSent: () => [...sent.values()].reduce((a, b) => a + b, 0),
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
