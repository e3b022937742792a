#!/usr/bin/env node
// How the browser build loads, one or more sites side by side in one run:
//   node bench/web/loading.mjs [--site DIR]... [--runs N] [--entries N] [--json FILE]
// (--entries 0: the first frame only)
// (after bash scripts/web.sh build; it uses the browser tests' packages).
// With two sites (say the one before a change and the one after) every
// figure is measured for each in turn, so a busy machine weighs on both.
//
//   first frame   from navigation to the title's first picture on an
//                 emulated slow phone: CPU slowed 4x, 1.6 Mbit/s down,
//                 750 kbit/s up, 150 ms latency, nothing cached, from a plain
//                 static server that compresses nothing; the median of N
//                 loads (5), and the bytes received before that picture
//   room entry    the longest gap between animation frames around each
//                 room's entry (from the moment its files are asked for to
//                 4 s after the child is in it), the room picked first in a
//                 fresh profile, on a 3x phone, on a 1x phone and on the 3x
//                 phone with the CPU slowed 4x; the worst of N entries (1).
//                 Targets: 33 ms at 3x, 50 ms with the CPU slowed. Beside
//                 it, the longest gap in the 4 s after that, the room at
//                 play (what the browser takes to show a frame at all: here,
//                 without a GPU, a frame of a 3x phone is costly whatever
//                 the game does), and the engine's own longest frame (its
//                 step or its drawing, uploads included) in the room
//                 selection and the room.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../engine/web/tools/serve.mjs';
import { closeAll, theBrowser, waitFor } from '../../tests/web/chromium.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const args = process.argv.slice(2);
const values = (name) => args.flatMap((a, i) => (a === '--' + name && i + 1 < args.length ? [args[i + 1]] : []));
const number = (name, fallback) => (values(name).length > 0 ? Math.max(1, Number(values(name)[0]) || fallback) : fallback);
const sites = (values('site').length > 0 ? values('site') : [path.join(root, 'build-web/site')]).map((s) => path.resolve(s));
const runs = number('runs', 5);
// --entries 0: the first frame alone.
const entries = values('entries').length > 0 ? Math.max(0, Math.floor(Number(values('entries')[0])) || 0) : 1;
for (const site of sites)
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.error(`no site in ${site} (bash scripts/web.sh build)`);
    process.exit(2);
  }

const kSlowPhone = { latency: 150, downloadThroughput: (1.6 * 1024 * 1024) / 8, uploadThroughput: (750 * 1024) / 8 };
// The phone of the browser tests (844 x 390, touch) at 3x and at 1x.
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const phone1x = { ...phone, deviceScaleFactor: 1 };
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

async function context(device, cpuRate, network) {
  const ctx = await (await theBrowser()).newContext({ ...device, serviceWorkers: 'block' });
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (network) await cdp.send('Network.emulateNetworkConditions', { offline: false, connectionType: 'cellular4g', ...network });
  if (cpuRate > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpuRate });
  return { ctx, page };
}

async function firstFrame(origin) {
  const { ctx, page } = await context(phone, 4, kSlowPhone);
  try {
    await page.goto(origin + '?seed=1');
    await waitFor(page, () => window.roomclean && window.roomclean.firstFrameAt > 0, null, 120000);
    return await page.evaluate(() => {
      const at = window.roomclean.firstFrameAt;
      const all = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
      const bytes = all.filter((e) => e.responseEnd <= at).reduce((n, e) => n + e.transferSize, 0);
      return { ms: at, bytes };
    });
  } finally {
    await ctx.close();
  }
}

// Every animation frame's time, from the start, whatever the page does.
const kFrameClock = () => {
  window.benchFrames = [];
  const each = (t) => {
    window.benchFrames.push(t);
    requestAnimationFrame(each);
  };
  requestAnimationFrame(each);
};

async function roomEntry(origin, room, device, cpuRate) {
  const { ctx, page } = await context(device, cpuRate, null);
  try {
    await page.addInitScript(kFrameClock);
    const entered = new Promise((resolve) =>
      page.on('console', (m) => {
        if (m.text() === `autoplay: entered ${room.name}`) resolve();
      }),
    );
    await page.goto(`${origin}?autoplay=${room.number}&seed=1&no-ads`);
    await entered;
    const enteredAt = await page.evaluate(() => performance.now());
    await page.waitForFunction((t) => performance.now() > t + 8000, enteredAt, { polling: 100 });
    return await page.evaluate(([name, at]) => {
      // Its files are asked for the moment the child picks it.
      const own = performance.getEntriesByType('resource').filter((e) => /\/packs\/[^/]+\.pack$/.test(e.name) && !/\/packs\/(title|menus)(-2x)?\.pack$/.test(e.name));
      const worstGap = (from, until) => {
        const frames = window.benchFrames.filter((t) => t >= from && t <= until);
        let worst = 0;
        for (let i = 1; i < frames.length; ++i) worst = Math.max(worst, frames[i] - frames[i - 1]);
        return worst;
      };
      const costs = window.roomclean.costs();
      const engineMs = Math.max(...['LevelScreen', name].filter((s) => costs[s]).map((s) => Math.max(costs[s].worstStepMs, costs[s].worstDrawMs)));
      return { entry: worstGap(Math.min(...own.map((e) => e.startTime)) - 100, at + 4000), playing: worstGap(at + 4000, at + 8000), engineMs };
    }, [room.name, enteredAt]);
  } finally {
    await ctx.close();
  }
}

const servers = [];
const origins = [];
for (const site of sites) {
  const server = await serve(site, 0, '127.0.0.1', { compress: false });
  servers.push(server);
  origins.push(`http://127.0.0.1:${server.address().port}/`);
}
const label = (i) => (sites.length > 1 ? `site ${i + 1} (${path.relative(process.cwd(), sites[i]) || '.'})` : 'site');
const figures = sites.map((site) => ({ site, firstFrame: [], entries: {} }));

for (let r = 0; r < runs; ++r) for (let i = 0; i < sites.length; ++i) figures[i].firstFrame.push(await firstFrame(origins[i]));
// A site from before the autoplay could start with any room (its files.json
// lists no rooms) has no room entries measured.
const roomsOf = (site) => JSON.parse(fs.readFileSync(path.join(site, 'files.json'), 'utf8')).rooms || null;
const rooms = sites.map(roomsOf).find((list) => list !== null) || [];
const configs = [
  ['3x phone', phone, 1],
  ['1x phone', phone1x, 1],
  ['3x phone, CPU x4', phone, 4],
];
for (const [name, device, rate] of configs)
  for (const room of rooms)
    for (let e = 0; e < entries; ++e)
      for (let i = 0; i < sites.length; ++i) {
        if (roomsOf(sites[i]) === null) continue;
        const got = await roomEntry(origins[i], room, device, rate);
        const key = `${name}: ${room.name}`;
        const had = figures[i].entries[key] || { entry: 0, playing: 0, engineMs: 0 };
        figures[i].entries[key] = Object.fromEntries(Object.keys(had).map((k) => [k, Math.max(had[k], got[k])]));
      }
await closeAll();
for (const server of servers) server.close();

for (let i = 0; i < sites.length; ++i) {
  const f = figures[i];
  const ms = f.firstFrame.map((x) => x.ms);
  const bytes = f.firstFrame.map((x) => x.bytes);
  console.log(`${label(i)}: slow phone's first frame, median of ${runs}: ${median(ms).toFixed(0)} ms ` +
    `(${ms.map((x) => x.toFixed(0)).join(', ')}; target under 2000), ${(median(bytes) / 1024).toFixed(1)} KiB received before it`);
}
for (const key of [...new Set(figures.flatMap((f) => Object.keys(f.entries)))])
  console.log(`longest frame gap around the entry, ${key}: ` +
    figures.map((f, i) => {
      const e = f.entries[key];
      const figure = e ? `${e.entry.toFixed(0)} ms (at play ${e.playing.toFixed(0)}; the engine's longest frame ${e.engineMs.toFixed(1)})` : 'n/a';
      return (sites.length > 1 ? `site ${i + 1} ` : '') + figure;
    }).join(', ') + (key.includes('x4') ? ' (target 50)' : ' (target 33)'));
const json = values('json')[0];
if (json) fs.writeFileSync(json, JSON.stringify(figures, null, 2) + '\n');
