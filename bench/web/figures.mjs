#!/usr/bin/env node
// The browser build's figures: node bench/web/figures.mjs [--site DIR] [--json FILE]
// (after bash scripts/web.sh build; it uses the browser tests' packages).
//
//   sizes         bytes of the engine (wasm), the scripts and the page, and
//                 of each group of files, as sent (gzip for text) and as stored
//   first frame   from navigation to the first picture of the title, on
//                 loopback and on an emulated slow phone (CPU slowed 4x, a
//                 slow 4G network: 150 ms, 1.6 Mbit/s down), no cache
//   engine        milliseconds of a frame's step and of its drawing, by
//                 screen, through the autoplay of all four rooms (there is no
//                 GPU here: the time is the engine's, not frames per second)
//   memory        the page's JavaScript heap and the engine's memory after
//                 the four rooms
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { closeAll, configure, newContext, openGame, site as siteAddress, theBrowser, waitFor } from '../../tests/web/chromium.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
function option(name, fallback) {
  const at = process.argv.indexOf('--' + name);
  return at >= 0 && at + 1 < process.argv.length ? path.resolve(process.argv[at + 1]) : fallback;
}
const site = option('site', path.join(root, 'build-web/site'));
configure({ site, resources: path.join(root, 'resources') });
const kib = (n) => (n / 1024).toFixed(1) + ' KiB';

function sizes() {
  const gz = (file) => zlib.gzipSync(fs.readFileSync(path.join(site, file)), { level: 9 }).length;
  const raw = (file) => fs.statSync(path.join(site, file)).size;
  const catalogue = JSON.parse(fs.readFileSync(path.join(site, 'files.json'), 'utf8'));
  const out = {
    wasm: { raw: raw('roomclean.wasm'), gzip: gz('roomclean.wasm') },
    script: { raw: raw('roomclean.js') + raw('page.js'), gzip: gz('roomclean.js') + gz('page.js') },
    page: { raw: raw('index.html') + raw('page.css') + raw('sw.js'), gzip: gz('index.html') + gz('page.css') + gz('sw.js') },
    groups: {},
  };
  for (const [group, g] of Object.entries(catalogue.groups))
    out.groups[group] = {
      files: g.pack ? g.pack.files.length : 0,
      sent: g.pack ? g.pack.bytes : 0,
      twinsSent: g.twins ? g.twins.bytes : 0,
    };
  return out;
}

// From navigation to the first picture, in a fresh context (no cache, no
// service worker yet).
async function firstFrame(device, slow) {
  const context = await newContext(device, { serviceWorkers: 'block' });
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    if (slow) {
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: 150, downloadThroughput: (1.6 * 1024 * 1024) / 8, uploadThroughput: (750 * 1024) / 8,
        connectionType: 'cellular4g',
      });
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    }
    await page.goto((await siteAddress()) + '?seed=1');
    await waitFor(page, () => window.roomclean && window.roomclean.firstFrameAt > 0, null, 120000);
    return page.evaluate(() => ({ ms: window.roomclean.firstFrameAt, files: window.roomclean.filesLoaded, dense: window.roomclean.dense }));
  } finally {
    await context.close();
  }
}

async function engineAndMemory() {
  const context = await newContext('tablet');
  try {
    const game = await openGame(context, 'autoplay&speed=20&seed=1&no-ads');
    await waitFor(game.page, () => window.roomclean.status === 'ended', null, 600000);
    const costs = await game.page.evaluate(() => window.roomclean.costs());
    const cdp = await context.newCDPSession(game.page);
    await cdp.send('Performance.enable');
    const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const engineBytes = await game.page.evaluate(() => window.roomclean.engineMemory());
    const pictureBytes = await game.page.evaluate(() => window.roomclean.pictureBytes());
    return { costs, memory: { jsHeapUsed: metrics.JSHeapUsedSize, jsHeapTotal: metrics.JSHeapTotalSize, engineBytes, pictureBytes } };
  } finally {
    await context.close();
  }
}

const figures = { sizes: sizes() };
await theBrowser();
figures.firstFrame = {
  loopbackTablet: await firstFrame('tablet', false),
  loopbackPhone: await firstFrame('phone', false),
  slowPhone: await firstFrame('phone', true),
};
Object.assign(figures, await engineAndMemory());
await closeAll();

const s = figures.sizes;
console.log(`engine: wasm ${kib(s.wasm.gzip)} gzip (${kib(s.wasm.raw)}), scripts ${kib(s.script.gzip)} gzip, page ${kib(s.page.gzip)} gzip; ` +
  `wasm and scripts together ${kib(s.wasm.gzip + s.script.gzip)} gzip (target under 600 KiB)`);
for (const [group, g] of Object.entries(s.groups))
  console.log(`files ${group}: ${g.files} files, ${kib(g.sent)} sent, and ${kib(g.twinsSent)} of 2x twins on a dense screen`);
for (const [where, f] of Object.entries(figures.firstFrame))
  console.log(`first frame, ${where}: ${f.ms.toFixed(0)} ms (${f.files} files${f.dense ? ', with 2x twins' : ''})`);
for (const [screen, c] of Object.entries(figures.costs))
  console.log(`engine in ${screen}: step ${(c.stepMs / Math.max(1, c.frames)).toFixed(3)} ms a frame (worst ${c.worstStepMs.toFixed(2)}), ` +
    `drawing ${(c.drawMs / Math.max(1, c.draws)).toFixed(3)} ms a picture (worst ${c.worstDrawMs.toFixed(2)}; ${c.frames} frames, ${c.draws} pictures)`);
const m = figures.memory;
console.log(`memory after the four rooms: JavaScript heap ${kib(m.jsHeapUsed)} used of ${kib(m.jsHeapTotal)}, ` +
  `the engine's memory ${kib(m.engineBytes)} (its high-water mark), pictures held by WebGL ${kib(m.pictureBytes)}`);
const json = option('json', null);
if (json) fs.writeFileSync(json, JSON.stringify(figures, null, 2) + '\n');
