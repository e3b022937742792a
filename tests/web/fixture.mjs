// What the browser tests share: the built site served on a free port, one
// headless Chromium (Debian's, driven by playwright-core; it downloads no
// browser), phone and tablet contexts with touch, and a page of the game
// whose console is kept.
//
// The site, the node harness and the native harness come from run.mjs's
// options (bash scripts/web.sh test passes them); CHROMIUM names another
// browser than the chromium on PATH.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

import { serve } from '../../engine/web/tools/serve.mjs';

export const paths = {};
let server = null;
let browser = null;
let origin = null;

export function configure(options) {
  Object.assign(paths, options);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':'))
    for (const name of ['chromium', 'chromium-browser'])
      if (fs.existsSync(path.join(dir, name))) return path.join(dir, name);
  throw new Error('no chromium on PATH (apt-get install chromium, or set CHROMIUM)');
}

export async function site() {
  if (!server) {
    server = await serve(paths.site, 0, '127.0.0.1');
    origin = `http://127.0.0.1:${server.address().port}/`;
  }
  return origin;
}

export async function theBrowser() {
  if (!browser) {
    browser = await chromium.launch({
      executablePath: findChromium(),
      headless: true,
      // Off the network and without a GPU, as on a build machine.
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'],
    });
  }
  return browser;
}

export async function closeAll() {
  if (browser) await browser.close();
  if (server) await new Promise((resolve) => server.close(resolve));
  browser = server = null;
}

// Devices as a child holds them: a phone and a tablet in landscape, with
// touch, at pixel ratios 3 and 2.
export const devices = {
  phone: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  tablet: { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
};

export async function newContext(device, extra = {}) {
  return (await theBrowser()).newContext({ ...devices[device], ...extra });
}

// A page of the game with its console kept: `messages` holds every console
// message's type and text, `errors` the errors and uncaught exceptions.
export async function openGame(context, query = '') {
  const page = await context.newPage();
  const messages = [];
  const errors = [];
  page.on('console', (m) => {
    messages.push({ type: m.type(), text: m.text() });
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push('uncaught: ' + e.message));
  await page.goto((await site()) + (query ? '?' + query : ''));
  return { page, messages, errors };
}

export async function waitFor(page, predicate, arg, timeout = 60000) {
  await page.waitForFunction(predicate, arg, { timeout, polling: 50 });
}

export function traceLines(messages) {
  return messages.filter((m) => m.text.startsWith('{"t":')).map((m) => m.text);
}

// The canvas point (origin bottom-left, 1024 x 768) as a CSS pixel of the page.
export function cssPoint(device, x, y) {
  const { width, height } = devices[device].viewport;
  return { x: (x * width) / 1024, y: ((768 - y) * height) / 768 };
}

// Plays a script in the native harness; its trace, line by line.
export function nativeTrace(script, args = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'roomclean-web-'));
  try {
    const file = path.join(dir, 'script.txt');
    fs.writeFileSync(file, script);
    const out = execFileSync(paths.native, ['--headless', '--script', file, ...args], { encoding: 'utf8', maxBuffer: 1 << 28 });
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

// Plays a harness script on the page with real touches (the browser's own
// touch events, dispatched as a touch screen sends them): `wait S` and
// `frames N` wait until that many frames have run, `down`/`move`/`up`/
// `cancel` touch every point listed at once, `back` presses Escape.
export async function touchScript(game, device, script) {
  // One session for the page's life: the touch screen remembers its fingers.
  if (!game.cdp) game.cdp = await game.page.context().newCDPSession(game.page);
  const cdp = game.cdp;
  const frames = (n) => game.page.evaluate((k) => window.roomclean.afterFrames(k), n);
  for (const raw of script.split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [command, ...args] = line.split(/\s+/);
    const numbers = args.map(Number);
    const points = [];
    for (let i = 0; i + 1 < numbers.length; i += 2) {
      const p = cssPoint(device, numbers[i], numbers[i + 1]);
      points.push({ x: p.x, y: p.y, id: i / 2, radiusX: 8, radiusY: 8, force: 1 });
    }
    if (command === 'wait') await frames(Math.round(numbers[0] * 60));
    else if (command === 'frames') await frames(numbers[0]);
    else if (command === 'down') await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
    else if (command === 'move') await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points });
    else if (command === 'up') await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    else if (command === 'cancel') await cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
    else if (command === 'back') await game.page.keyboard.press('Escape');
    else throw new Error('touchScript cannot play: ' + line);
  }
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
  await waitFor(game.page, () => window.roomclean.recording().trimEnd().endsWith('background'));
}

// The page shown or hidden, as the browser tells it when another tab or
// app comes in front.
export function setVisibility(game, state) {
  return game.page.evaluate((s) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}
