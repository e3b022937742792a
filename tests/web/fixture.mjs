// What the browser tests share. Every test runs in each of three engines
// (run.mjs starts one process an engine: Chromium, WebKit, Firefox; see
// engines.mjs), so a test speaks only through this file:
//
//   test(name, [{ engines, timeout }], fn)   node:test's test, run in every
//                  engine unless `engines` lists fewer (it is skipped, and
//                  says so, in the others); `engine` names the one running
//   newContext(device, { viewport, fullScreen })   a fresh profile on a
//                  'phone' (844 x 390 at 3x, touch), a 'tablet' (1024 x 768
//                  at 2x, touch) or a 'desktop' (1024 x 768, a mouse), with
//                  a server of its own (its own origin: no storage, cache or
//                  service worker of another test). Full screen is refused
//                  unless asked for, so that the view keeps the device's size.
//     .init(fn, arg)      fn(arg) runs in every page of the context before
//                         the game does (as a browser's init script would)
//     .openGame(query)    the game at ?query, after another page (so that
//                         the browser's Back has somewhere to leave to)
//     .offline(bool)      the context's server stops (or starts) answering
//     .close()
//   a game (openGame's):
//     .evaluate(fn, arg)  fn(arg) in the page, awaited
//     .waitFor(predicate, arg, timeout)   until predicate(arg) is true in the page
//     .frames(n)          until n more of the game's frames have run
//     .messages, .errors  the console, as the page kept it: every message's
//                         {type, text}, and the errors and uncaught exceptions.
//                         Each awaited call of the game brings them up to date
//                         (node-side arrays: a test may empty them).
//     .tap(x, y), .click(x, y)  a trusted tap or mouse click at a design
//                         point (1024 x 768, origin bottom-left): a gesture the
//                         browser honours (sound, full screen, history)
//     .touch(type, [[x, y], ...])  a touch event of those fingers (ids 0, 1..),
//                         the browser's own in Chromium; touchScript() plays
//                         a harness script's touches
//     .key(name), .back(), .reload(), .screenshot(), .resize({width, height})
//   and below: touchScript (a harness script's touches on the page),
//   nativeTrace (the native harness's trace), listedRooms, scriptSections,
//   whatHappened, freeze, setVisibility, decodePNG.
//
// WebDriver classic cannot read the console, so the context's server puts a
// keeper of the console into the page (for the tests only: the site is
// untouched). WebKit's driver sends its touches as a mouse, so touches that
// must be touch events are made by the page (WebKit's document.createTouch)
// there and in Firefox, and by touchScript in every engine; they are no
// gesture: taps that must be one use tap().
//
// The site, the node harness and the native harness come from run.mjs's
// options (bash scripts/web.sh test passes them).
import assert from 'node:assert/strict';
import { test as nodeTest } from 'node:test';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { siteHandler } from '../../engine/web/tools/serve.mjs';
import { closeEngines, kEngines, openEngine } from './engines.mjs';

export const paths = {};
export const engine = process.env.ROOMCLEAN_ENGINE || 'chromium';

export function configure(options) {
  Object.assign(paths, options);
}

export function test(name, options, fn) {
  if (typeof options === 'function') [options, fn] = [{}, options];
  const engines = options.engines || kEngines;
  const skip = engines.includes(engine) ? false : 'not in ' + engine;
  return nodeTest(name, { skip, timeout: options.timeout }, fn);
}

// Devices as a child holds them: a phone and a tablet in landscape, with
// touch, at pixel ratios 3 and 2; and a desktop browser with a mouse.
export const devices = {
  phone: { viewport: { width: 844, height: 390 }, scale: 3, touch: true },
  tablet: { viewport: { width: 1024, height: 768 }, scale: 2, touch: true },
  desktop: { viewport: { width: 1024, height: 768 }, scale: 1, touch: false },
};

const contexts = new Set();
export async function closeAll() {
  for (const context of Array.from(contexts)) await context.close();
  await closeEngines();
}

// ---- what the context's server puts into the page ----

// Keeps the console's messages and the page's uncaught errors for the tests.
function keepTheConsole() {
  const kept = (window.__testLog = []);
  for (const type of ['log', 'info', 'warn', 'error', 'debug']) {
    const original = console[type].bind(console);
    console[type] = (...args) => {
      kept.push({ type: type === 'warn' ? 'warning' : type, text: args.map(String).join(' ') });
      original(...args);
    };
  }
  addEventListener('error', (e) => kept.push({ type: 'uncaught', text: 'uncaught: ' + e.message }));
  addEventListener('unhandledrejection', (e) => kept.push({ type: 'uncaught', text: 'uncaught: ' + ((e.reason && e.reason.message) || e.reason) }));
}

function refuseFullScreen() {
  Element.prototype.requestFullscreen = function () {
    return Promise.reject(new Error('full screen is off in this test'));
  };
}

const kElsewhere = '<!doctype html><title>elsewhere</title><p>Another page, before the game.</p>';

async function contextServer(context) {
  const files = siteHandler(paths.site);
  const server = http.createServer((request, response) => {
    if (context.isOffline) {
      request.socket.destroy();
      return;
    }
    const pathname = new URL(request.url, 'http://here').pathname;
    if (pathname === '/elsewhere.html') {
      response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(kElsewhere);
      return;
    }
    if (pathname !== '/' && pathname !== '/index.html') {
      files(request, response);
      return;
    }
    const scripts = context.scripts.map(([fn, arg]) => `(${fn})(${JSON.stringify(arg === undefined ? null : arg)});`);
    const html = fs.readFileSync(path.join(paths.site, 'index.html'), 'utf8')
      .replace(/<head>/i, `<head>\n<script>\n${scripts.join('\n')}\n</script>`);
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-cache' }).end(html);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}

// ---- a context and its games ----

export async function newContext(device, { viewport, fullScreen = false } = {}) {
  const shape = { ...devices[device], device };
  if (viewport) shape.viewport = viewport;
  const browser = await openEngine(engine);
  const context = {
    device: shape,
    scripts: [[keepTheConsole]],
    isOffline: false,
    pages: [],
    server: null,
    origin: null,
    init(fn, arg) {
      context.scripts.push([fn, arg]);
    },
    offline(value) {
      context.isOffline = value;
      if (value) context.server.closeAllConnections();
    },
    async openGame(query = '') {
      const page = await browser.newPage(shape);
      context.pages.push(page);
      await page.goto(context.origin + 'elsewhere.html');
      const game = makeGame(page, shape);
      await page.goto(context.origin + (query ? '?' + query : ''));
      return game;
    },
    async close() {
      contexts.delete(context);
      for (const page of context.pages.splice(0)) await page.close().catch(() => {});
      context.server.closeAllConnections();
      await new Promise((resolve) => context.server.close(resolve));
    },
  };
  if (!fullScreen) context.scripts.push([refuseFullScreen]);
  context.server = await contextServer(context);
  context.origin = `http://127.0.0.1:${context.server.address().port}/`;
  contexts.add(context);
  return context;
}

export function openGame(context, query) {
  return context.openGame(query);
}

function makeGame(page, device) {
  const game = {
    engine,
    device,
    page,
    messages: [],
    errors: [],
    // The console lines the page kept since the last look.
    async sync() {
      const lines = await page.evaluate(() => (window.__testLog ? window.__testLog.splice(0) : [])).catch(() => []);
      for (const line of lines) {
        game.messages.push(line);
        if (line.type === 'error' || line.type === 'uncaught') game.errors.push(line.text);
      }
    },
    async evaluate(fn, arg) {
      const value = await page.evaluate(fn, arg);
      await game.sync();
      return value;
    },
    async waitFor(predicate, arg, timeout = 60000) {
      // Only whether it holds crosses over (a page's object may not).
      const holds = new Function('arg', `return !!(${predicate})(arg);`);
      const until = Date.now() + timeout;
      for (;;) {
        // A page between two documents (reloading, going back) is asked again.
        if (await page.evaluate(holds, arg === undefined ? null : arg).catch(() => false)) break;
        if (Date.now() > until) {
          await game.sync();
          throw new Error(`waited ${timeout} ms in ${engine} for ${predicate}`);
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      await game.sync();
    },
    // A game that stops stepping is a failure to tell, not a wait for ever.
    frames: (n, timeout = 60000) =>
      game.evaluate(([k, ms]) => Promise.race([
        window.roomclean.afterFrames(k),
        new Promise((resolve, reject) => setTimeout(() => reject(new Error(
          `${k} frames did not run in ${ms} ms: the page is ${window.roomclean.status} at frame ${window.roomclean.framesStepped}, ` +
          `${document.visibilityState}, ${innerWidth}x${innerHeight}`)), ms)),
      ]), [n, timeout]),
    // Design points as CSS pixels of the page, where the canvas is now.
    async cssMapping() {
      const r = await page.evaluate(() => {
        const box = document.getElementById('canvas').getBoundingClientRect();
        return [box.left, box.top, box.width, box.height];
      });
      return (x, y) => ({ x: r[0] + (x * r[2]) / 1024, y: r[1] + ((768 - y) * r[3]) / 768 });
    },
    async cssPoint(x, y) {
      return (await game.cssMapping())(x, y);
    },
    async tap(x, y) {
      await page.tap(await game.cssPoint(x, y));
      await game.sync();
    },
    async click(x, y) {
      await page.click(await game.cssPoint(x, y));
      await game.sync();
    },
    async touch(type, points) {
      const at = [];
      for (let i = 0; i < points.length; ++i) at.push({ id: i, ...(await game.cssPoint(points[i][0], points[i][1])) });
      await page.touch(type, at);
    },
    async key(name) {
      await page.key(name);
      await game.sync();
    },
    async back() {
      await game.sync();
      await page.back();
    },
    // Until the new document is there (a driver may answer before the old
    // one has gone).
    async reload() {
      await game.sync();
      await page.evaluate(() => {
        window.__testOldDocument = true;
      });
      await page.reload();
      await game.waitFor(() => !window.__testOldDocument);
    },
    screenshot: () => page.screenshot(),
    resize: (size) => page.resize(size),
  };
  return game;
}

// The rooms the program lists: {number, name (its class), short (its
// folder of scripts), locked}.
export function listedRooms() {
  return execFileSync(paths.native, ['--list-rooms'], { encoding: 'utf8' }).trim().split('\n').map((line) => {
    const [number, name, lock, short] = line.split(/\s+/);
    return { number: Number(number), name, short, locked: lock === 'locked' };
  });
}

export function traceLines(messages) {
  return messages.filter((m) => m.text.startsWith('{"t":')).map((m) => m.text);
}

// Plays a script in the native harness (null: only the options, such as
// --autoplay); its trace, line by line.
export function nativeTrace(script, args = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'roomclean-web-'));
  try {
    const file = path.join(dir, 'script.txt');
    if (script !== null) fs.writeFileSync(file, script);
    const run = script === null ? ['--headless', ...args] : ['--headless', '--script', file, ...args];
    const out = execFileSync(paths.native, run, { encoding: 'utf8', maxBuffer: 1 << 28, stdio: ['ignore', 'pipe', 'ignore'] });
    return out.split('\n').filter((l) => l.length > 0);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// A PNG's pixels (8-bit RGB or RGBA, as browsers write them): {width, height, at(x, y) -> [r, g, b]}.
export function decodePNG(bytes) {
  let at = 8;
  let width = 0, height = 0, type = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const name = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (name === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) throw new Error('a PNG this reader does not read');
      type = body[9];
    } else if (name === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const channels = type === 6 ? 4 : 3;
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + i] = v & 255;
    }
  }
  return {
    width,
    height,
    at(x, y) {
      const i = y * stride + x * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}

// Plays a harness script on the page with touches: `wait S` and `frames N`
// wait until that many frames have run, `down`/`move`/`up`/`cancel` touch
// every point listed at once, `back` presses Escape.
// `reward` waits until the stand-in host's reward video has given its
// reward (the harness gives it at once); `dump` and `flags` are the
// harness's own and pass. The touches are made by the page (quick, and the
// same in every engine); with { browsers: true } they are the browser's
// own where its driver has them (Chromium), each one waiting for a frame.
export async function touchScript(game, script, { browsers = false } = {}) {
  const send = browsers ? game.page.touch : game.page.pageTouch;
  const types = { down: 'touchstart', move: 'touchmove', up: 'touchend', cancel: 'touchcancel' };
  const toCss = await game.cssMapping();
  const rewards = () => traceLines(game.messages).filter((l) => l.includes('"key":"AllowApplovin","value":true')).length;
  for (const raw of script.split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [command, ...args] = line.split(/\s+/);
    const numbers = args.map(Number);
    const points = [];
    for (let i = 0; i + 1 < numbers.length; i += 2) points.push({ id: i / 2, ...toCss(numbers[i], numbers[i + 1]) });
    if (command === 'wait') await game.frames(Math.round(numbers[0] * 60));
    else if (command === 'frames') await game.frames(numbers[0]);
    else if (types[command]) await send(types[command], points);
    else if (command === 'back') await game.key('Escape');
    else if (command === 'reward') {
      const before = rewards();
      for (let i = 0; i < 600 && rewards() === before; ++i) await game.frames(10);
      assert.ok(rewards() > before, 'the reward video gave its reward');
    } else if (command !== 'dump' && command !== 'flags') throw new Error('touchScript cannot play: ' + line);
  }
  await game.sync();
}

// The sections of a scripted playthrough ("# == NAME ==" starts one).
export function scriptSections(text, names) {
  const out = [];
  let keep = false;
  for (const line of text.split('\n')) {
    const head = line.match(/^# == (.+) ==$/);
    if (head) keep = names.includes(head[1]);
    if (keep) out.push(line);
  }
  return out.join('\n') + '\n';
}

// What a trace did, told apart from when: the scene switches and host calls
// in order, and how often each sound played. The rub's sound is played
// again as often as the finger's moves meet its gate, which depends on the
// frames they land on: it counts once.
export function whatHappened(lines) {
  const order = [];
  const sounds = {};
  for (const line of lines) {
    const e = JSON.parse(line);
    if (e.ev === 'scene') order.push('scene ' + e.to);
    else if (e.ev === 'host') order.push('host ' + e.method + ' ' + e.found);
    else if (e.ev === 'sound') sounds[e.file] = e.file === 'rub.mp3' ? 1 : (sounds[e.file] || 0) + 1;
  }
  return { order, sounds };
}

// Puts the page in the background (as when another app comes in front), so
// that no frame runs after this: a trace read afterwards is the whole of it.
// The recording (with ?record) ends with the same `background`.
export async function freeze(game) {
  await setVisibility(game, 'hidden');
  await game.waitFor(() => window.roomclean.recording().trimEnd().endsWith('background'));
}

// The page shown or hidden, as the browser tells it when another tab or
// app comes in front.
export function setVisibility(game, state) {
  return game.evaluate((s) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}
