// Serves a built web bundle on 127.0.0.1 with the right MIME types, brotli or gzip, and
// validators: every answer carries an ETag and is revalidated (the file names carry no
// version), so a returning page downloads nothing unchanged.
//   node tools/web/serve.mjs DIR [--port N] [--query ?level=N]
// Port 0 picks a free one; the page's address (with the query) is printed.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { createHash } from 'node:crypto';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const args = process.argv.slice(2);
const root = resolve(args[0] ?? 'build/web/dist');
const portIndex = args.indexOf('--port');
const port = portIndex >= 0 ? Number(args[portIndex + 1]) : 0;
const queryIndex = args.indexOf('--query');
const query = queryIndex >= 0 ? args[queryIndex + 1] ?? '' : '';
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`serve: bad port ${args[portIndex + 1]}`);
  process.exit(2);
}

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.wav': 'audio/wav',
  '.txt': 'text/plain; charset=utf-8',
};
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.pack', '.json', '.webmanifest', '.svg', '.txt', '.wav']);
// The newest compressed copy of each file in each encoding.
const packed = new Map();
const ENCODERS = {
  br: (body) => brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 9, [constants.BROTLI_PARAM_SIZE_HINT]: body.length } }),
  gzip: (body) => gzipSync(body, { level: 9 }),
};

function accepted(header) {
  if (/\bbr\b/.test(header ?? '')) return 'br';
  if (/\bgzip\b/.test(header ?? '')) return 'gzip';
  return null;
}

const server = createServer(async (req, res) => {
  try {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    let path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    // Nothing outside the bundle folder is served, whatever the request path says.
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    const info = await stat(file).catch(() => null);
    if (!info || !info.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const ext = extname(file);
    const headers = {
      'Content-Type': TYPES[ext] ?? 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
      Vary: 'Accept-Encoding',
    };
    const encoding = COMPRESSIBLE.has(ext) ? accepted(req.headers['accept-encoding']) : null;
    const key = `${file}:${encoding}`, version = `${info.mtimeMs}:${info.size}`;
    if (packed.get(key)?.version !== version) {
      const raw = await readFile(file);
      const body = encoding ? ENCODERS[encoding](raw) : raw;
      const tag = `"${createHash('sha256').update(raw).digest('base64url').slice(0, 22)}${encoding ? '-' + encoding : ''}"`;
      packed.set(key, { version, body, tag });
    }
    const { body, tag } = packed.get(key);
    headers.ETag = tag;
    if (encoding) headers['Content-Encoding'] = encoding;
    if ((req.headers['if-none-match'] ?? '').split(/\s*,\s*/).includes(tag)) {
      res.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  } catch (e) {
    res.writeHead(400).end();
  }
});

server.listen(port, '127.0.0.1', () => {
  const { port: actual } = server.address();
  console.log(`serving ${root} at http://127.0.0.1:${actual}/${query}`);
});
// Open keep-alive connections would hold a graceful close forever: stop at once.
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(0));
