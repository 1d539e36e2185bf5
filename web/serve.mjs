// Serves the built page (a folder) on the loopback address, for a player on
// this machine and for the browser test. Only files inside the folder are
// served; anything else is 404. Text, the program and the content package go
// out compressed (brotli, else gzip, as the browser accepts), each file with
// its content hash as ETag and "no-cache", so a browser asks again every time
// and gets a short 304 while the file is unchanged; the service worker (sw.js)
// keeps the copy the game plays offline from.
//   node web/serve.mjs FOLDER [PORT]    (PORT 0 picks a free one; the address is printed)
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { promisify } from 'node:util';
import { brotliCompress, constants, gzip } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};
// PNG is compressed already.
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.data', '.svg', '.webmanifest']);
const encoders = {
  br: (body) => promisify(brotliCompress)(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 9 } }),
  gzip: (body) => promisify(gzip)(body, { level: 9 }),
};

// Each file read, hashed and compressed once while its size and time stay the same.
const prepared = new Map();
async function prepare(file) {
  const info = await stat(file);
  if (!info.isFile()) throw new Error('not a file');
  const known = prepared.get(file);
  if (known && known.size === info.size && known.mtimeMs === info.mtimeMs) return known;
  const body = await readFile(file);
  const entry = {
    size: info.size,
    mtimeMs: info.mtimeMs,
    body,
    etag: '"' + createHash('sha256').update(body).digest('base64url').slice(0, 27) + '"',
    encoded: {},
  };
  prepared.set(file, entry);
  return entry;
}

// The encoding the request accepts that we offer, best first; null for none.
function chooseEncoding(header, extension) {
  if (!compressible.has(extension)) return null;
  const accepted = new Map();
  for (const part of String(header || '').split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => /^\s*q=([0-9.]+)\s*$/.exec(p)).find(Boolean);
    accepted.set(name, q ? Number(q[1]) : 1);
  }
  return ['br', 'gzip'].find((name) => (accepted.get(name) ?? accepted.get('*') ?? 0) > 0) || null;
}

export function serve(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
      const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
      if (file !== root && !file.startsWith(root + sep)) throw new Error('outside');
      const entry = await prepare(file);
      const extension = extname(file);
      const encoding = chooseEncoding(request.headers['accept-encoding'], extension);
      const headers = {
        'Content-Type': types[extension] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: entry.etag,
        Vary: 'Accept-Encoding',
      };
      if (request.headers['if-none-match'] === entry.etag) {
        response.writeHead(304, headers);
        response.end();
        return;
      }
      let body = entry.body;
      if (encoding) {
        entry.encoded[encoding] ??= encoders[encoding](entry.body);
        body = await entry.encoded[encoding];
        headers['Content-Encoding'] = encoding;
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node web/serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serve(folder, Number(port || 8080));
  console.log(`serving ${folder} at http://127.0.0.1:${server.address().port}/`);
}
