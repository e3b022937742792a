#!/usr/bin/env node
// Serves the built site: node engine/web/tools/serve.mjs SITE [PORT] [HOST]
//
// Plain files with their types (a WebAssembly file must be served as one),
// text compressed with gzip when the browser takes it, a file the browser
// already has answered with "not modified" (as static servers do), nothing
// outside the site's folder. PORT 0 picks a free port; the address is printed on the
// first line either way (the browser tests read it).
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.mp3': 'audio/mpeg',
  '.plist': 'application/xml',
  '.txt': 'text/plain; charset=utf-8',
  '.gz': 'application/gzip',
};
// Already compressed (packs hold the game's pictures and sounds): sent as they are.
const kCompressed = new Set(['.png', '.mp3', '.pack', '.gz']);

// What answers each request for the site's files (the browser tests put it
// behind a server of their own). { compress: false } sends every file as it
// is stored, as the plainest static server does (the loading benchmark
// measures the site so).
export function siteHandler(site, { compress = true } = {}) {
  const root = path.resolve(site);
  return (request, response) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, 'http://here').pathname);
    } catch (error) {
      response.writeHead(400).end();
      return;
    }
    if (pathname.endsWith('/')) pathname += 'index.html';
    const file = path.resolve(root, '.' + pathname);
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.stat(file, (statError, stat) => fs.readFile(file, (error, body) => {
      if (error || statError) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const ext = path.extname(file).toLowerCase();
      const tag = `W/"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, { ETag: tag, 'Cache-Control': 'no-cache' }).end();
        return;
      }
      const headers = {
        ETag: tag,
        'Content-Type': kTypes[ext] || 'application/octet-stream',
        // The service worker keeps the offline copy; the server never lets
        // a stale file stand in for a new build.
        'Cache-Control': 'no-cache',
        'X-Content-Type-Options': 'nosniff',
      };
      if (path.basename(file) === 'sw.js') headers['Service-Worker-Allowed'] = '/';
      const gzip = compress && !kCompressed.has(ext) && /\bgzip\b/.test(request.headers['accept-encoding'] || '');
      if (gzip) {
        body = zlib.gzipSync(body);
        headers['Content-Encoding'] = 'gzip';
        headers.Vary = 'Accept-Encoding';
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    }));
  };
}

export function serve(site, port = 8080, host = '127.0.0.1', options = {}) {
  const server = http.createServer(siteHandler(site, options));
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

function addresses(server, host) {
  const port = server.address().port;
  if (host !== '0.0.0.0' && host !== '::') return [`http://${host}:${port}/`];
  const out = [`http://127.0.0.1:${port}/`];
  for (const list of Object.values(os.networkInterfaces()))
    for (const a of list || []) if (a.family === 'IPv4' && !a.internal) out.push(`http://${a.address}:${port}/`);
  return out;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [site, port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  if (!site || !fs.existsSync(path.join(site, 'index.html'))) {
    console.error('usage: serve.mjs SITE [PORT] [HOST] (SITE holds index.html: bash scripts/web.sh build)');
    process.exit(2);
  }
  const server = await serve(site, Number(port), host);
  const [first, ...others] = addresses(server, host);
  console.log(`Serving the game on ${first}`);
  for (const other of others) console.log(`  and on ${other} (from a tablet on the same network)`);
}
