// Chromium alone, through playwright-core and its DevTools protocol: for the
// benchmarks, which slow the processor and the network down (CDP) and read
// the page's metrics. The browser tests use fixture.mjs, which runs each
// test in every engine.
import { serve } from '../../engine/web/tools/serve.mjs';
import { launchChromium } from './engines.mjs';
import { devices as sizes, paths } from './fixture.mjs';

export { configure, paths } from './fixture.mjs';

let server = null;
let browser = null;
let origin = null;

export async function site() {
  if (!server) {
    server = await serve(paths.site, 0, '127.0.0.1');
    origin = `http://127.0.0.1:${server.address().port}/`;
  }
  return origin;
}

export async function theBrowser() {
  if (!browser) browser = await launchChromium();
  return browser;
}

export async function closeAll() {
  if (browser) await browser.close();
  if (server) await new Promise((resolve) => server.close(resolve));
  browser = server = null;
}

// A playwright context of the phone or the tablet of fixture.mjs.
export async function newContext(device, extra = {}) {
  const d = sizes[device];
  return (await theBrowser()).newContext({ viewport: d.viewport, deviceScaleFactor: d.scale, isMobile: d.touch, hasTouch: d.touch, ...extra });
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
