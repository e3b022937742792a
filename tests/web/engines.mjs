// The three browser engines the tests drive, behind one small interface, so
// that a test is written once and runs in each (fixture.mjs builds on it):
//
//   chromium  Debian's chromium, headless, through playwright-core (CDP).
//   webkit    WebKitGTK's MiniBrowser (the engine of every iPhone and iPad
//             browser) through Debian's WebKitWebDriver (W3C WebDriver over
//             HTTP, spoken here in a few lines), in a window on an Xvfb.
//   firefox   Debian's firefox-esr over WebDriver BiDi through puppeteer-core,
//             in a window on an Xvfb (headless it has no WebGL here), its
//             sound going to a PulseAudio null sink.
//
// openEngine(name) gives { name, newPage(device) }; a page has:
//   goto(url), reload(), back()           the browser's own navigation
//   evaluate(fn, arg)                     fn(arg) in the page, awaited, its result
//   tap({x, y}), click({x, y})            a trusted tap (WebKit's driver sends
//                                         it as a mouse) and a mouse click, CSS px
//   touch(type, points)                   touchstart/move/end/cancel of
//                                         {id, x, y}: the browser's own touches
//                                         in Chromium (each waits for a drawn
//                                         frame), made by the page elsewhere
//   pageTouch(type, points)               the same made by the page, in every engine
//   key(name)                             a key press ('Escape')
//   screenshot()                          the view's pixels, a PNG Buffer
//   resize({width, height})               the view's size in CSS px
//   close()
// Nothing else of an engine leaks out: the console is kept by the page
// itself (fixture.mjs puts the keeper in), since WebDriver classic cannot
// read it.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

export const kEngines = ['chromium', 'webkit', 'firefox'];

const kMiniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

function onPath(names) {
  for (const dir of (process.env.PATH || '').split(':'))
    for (const name of names) if (fs.existsSync(path.join(dir, name))) return path.join(dir, name);
  return null;
}

// What each engine needs on this machine, or null when it is all there.
export function missingFor(name) {
  if (name === 'chromium') return process.env.CHROMIUM || onPath(['chromium', 'chromium-browser']) ? null : 'chromium';
  if (name === 'webkit') return onPath(['WebKitWebDriver']) && fs.existsSync(kMiniBrowser) ? null : 'webkit2gtk-driver';
  if (name === 'firefox') return onPath(['firefox-esr']) ? null : 'firefox-esr';
  return 'an engine called ' + name;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const started = []; // the processes started here, ended by closeEngines()
const folders = []; // and the folders made for them
// Whatever way the tests end, no display, sound server or driver outlives them.
process.on('exit', () => {
  for (const child of started) if (child.exitCode === null) child.kill();
  for (const dir of folders) fs.rmSync(dir, { recursive: true, force: true });
});
for (const signal of ['SIGINT', 'SIGTERM']) process.once(signal, () => process.exit(128 + (signal === 'SIGINT' ? 2 : 15)));

function start(command, args, env = {}) {
  const child = spawn(command, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'ignore', 'pipe'] });
  let said = '';
  child.stderr.on('data', (d) => {
    said = (said + d).slice(-4000);
  });
  child.said = () => said;
  started.push(child);
  return child;
}

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// ---- a display and a sound server of our own, for the windowed engines ----

let display = null;
async function theDisplay() {
  if (display) return display;
  // Room for the tablet at twice its size with the window's toolbar.
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '2640x1800x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  started.push(xvfb);
  const number = await new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', (d) => {
      text += d;
      if (text.includes('\n')) resolve(text.trim());
    });
    xvfb.on('exit', () => reject(new Error('Xvfb did not start (apt-get install xvfb)')));
  });
  display = ':' + number;
  return display;
}

let pulse = null;
async function theSoundServer() {
  if (pulse) return pulse;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'roomclean-pulse-'));
  folders.push(dir);
  const socket = path.join(dir, 'native');
  start('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--disable-shm=true', '--load=module-null-sink',
    `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`], { HOME: dir, XDG_RUNTIME_DIR: dir });
  for (let i = 0; i < 100 && !fs.existsSync(socket); ++i) await sleep(50);
  pulse = 'unix:' + socket;
  return pulse;
}

export async function closeEngines() {
  for (const close of closers.splice(0).reverse()) await close().catch(() => {});
  for (const child of started.splice(0)) if (child.exitCode === null) child.kill();
  display = pulse = null;
  opened.clear();
}
const closers = [];
const opened = new Map();

export async function openEngine(name) {
  if (!opened.has(name)) {
    const make = { chromium: chromiumEngine, webkit: webkitEngine, firefox: firefoxEngine }[name];
    if (!make) throw new Error('no engine called ' + name + ' (' + kEngines.join(', ') + ')');
    opened.set(name, make());
  }
  return opened.get(name);
}

// ---- Chromium ----

// Debian's chromium (CHROMIUM names another), headless, through playwright.
export async function launchChromium() {
  const { chromium } = await import('playwright-core');
  return chromium.launch({
    executablePath: process.env.CHROMIUM || onPath(['chromium', 'chromium-browser']),
    headless: true,
    // Off the network and without a GPU, as on a build machine.
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
}

async function chromiumEngine() {
  const browser = await launchChromium();
  closers.push(() => browser.close());
  return {
    name: 'chromium',
    async newPage(device) {
      const context = await browser.newContext({
        viewport: device.viewport,
        deviceScaleFactor: device.scale,
        isMobile: device.touch,
        hasTouch: device.touch,
      });
      const page = await context.newPage();
      let cdp = null;
      return {
        playwright: page,
        goto: (url) => page.goto(url).then(() => {}),
        reload: () => page.reload().then(() => {}),
        back: () => page.goBack().then(() => {}),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        tap: ({ x, y }) => page.touchscreen.tap(x, y),
        click: ({ x, y }) => page.mouse.click(x, y),
        pageTouch: (type, points) => page.evaluate(pageTouch, [type, points]),
        async touch(type, points) {
          // One session for the page's life: the touch screen remembers its fingers.
          if (!cdp) cdp = await context.newCDPSession(page);
          const kind = { touchstart: 'touchStart', touchmove: 'touchMove', touchend: 'touchEnd', touchcancel: 'touchCancel' }[type];
          const ending = type === 'touchend' || type === 'touchcancel';
          const touchPoints = ending ? [] : points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 8, radiusY: 8, force: 1 }));
          await cdp.send('Input.dispatchTouchEvent', { type: kind, touchPoints });
        },
        key: (name) => page.keyboard.press(name),
        screenshot: () => page.screenshot(),
        resize: (size) => page.setViewportSize(size),
        close: () => context.close(),
      };
    },
  };
}

// ---- touches made by the page, where the driver has none ----

// The page dispatches TouchEvents at the canvas as a touch screen would:
// WebKit makes its touches with document.createTouch (new Touch() is an
// illegal constructor there, as in Safari) and takes lists, not arrays.
// Untrusted, they reach the game's own touch handlers but count as no
// gesture: taps that must be one go through tap().
function pageTouch([type, points]) {
  const canvas = document.getElementById('canvas');
  const live = window.__testFingers || (window.__testFingers = new Map());
  const make = (p) => {
    try {
      return new Touch({ identifier: p.id, target: canvas, clientX: p.x, clientY: p.y, pageX: p.x, pageY: p.y,
        screenX: p.x, screenY: p.y, radiusX: 8, radiusY: 8, force: 1 });
    } catch (error) {
      return document.createTouch(window, canvas, p.id, p.x, p.y, p.x, p.y);
    }
  };
  const list = (touches) => (document.createTouchList ? document.createTouchList(...touches) : touches);
  let changed;
  if (type === 'touchend' || type === 'touchcancel') {
    changed = Array.from(live.values());
    live.clear();
  } else {
    changed = points.map(make);
    for (const t of changed) live.set(t.identifier, t);
  }
  const touches = Array.from(live.values());
  canvas.dispatchEvent(new TouchEvent(type, { bubbles: true, cancelable: true, touches: list(touches),
    targetTouches: list(touches), changedTouches: list(changed) }));
}

// ---- WebKit: W3C WebDriver over HTTP ----

async function webkitEngine() {
  const screen = await theDisplay();
  return {
    name: 'webkit',
    async newPage(device) {
      // One driver, one MiniBrowser and a fresh profile a page; the device's
      // pixel ratio is GTK's scale. A browser that does not come up within a
      // minute (it happened once on a machine under heavy load) is left for
      // another driver and browser, twice at most.
      let driver = null;
      let base = '';
      let session = '';
      const call = async (method, where, body, timeout) => {
        const response = await fetch(base + session + where, {
          method,
          headers: { 'Content-Type': 'application/json' },
          body: method === 'POST' ? JSON.stringify(body || {}) : undefined,
          signal: timeout ? AbortSignal.timeout(timeout) : undefined,
        });
        const answer = await response.json();
        if (answer.value && answer.value.error) throw new Error(`WebDriver ${where}: ${answer.value.error}: ${answer.value.message}`);
        return answer.value;
      };
      let created = null;
      for (let attempt = 0; attempt < 3 && !created; ++attempt) {
        if (driver) driver.kill();
        const port = await freePort();
        driver = start('WebKitWebDriver', ['--port=' + port], { DISPLAY: screen, GDK_SCALE: String(device.scale) });
        base = `http://127.0.0.1:${port}`;
        for (let i = 0; i < 100 && !created; ++i) {
          try {
            created = await call('POST', '/session', {
              capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: kMiniBrowser, args: ['--automation'] } } },
            }, 60000);
          } catch (error) {
            if (driver.exitCode !== null || error.name === 'TimeoutError') break;
            await sleep(100); // not listening yet
          }
        }
      }
      if (!created) throw new Error('WebKitWebDriver gave no browser: ' + driver.said());
      session = '/session/' + created.sessionId;
      // No script of the tests waits longer in the page (frames() gives up
      // after a minute), so a script that never answers is told in time.
      await call('POST', '/timeouts', { script: 180000, pageLoad: 120000 });
      const evaluate = async (fn, arg) => {
        const script = `const done = arguments[arguments.length - 1];
          Promise.resolve().then(() => (${fn})(arguments[0]))
            .then((value) => done({ value: value === undefined ? null : value }), (e) => done({ error: String(e && e.stack || e) }));`;
        const out = await call('POST', '/execute/async', { script, args: [arg === undefined ? null : arg] });
        if (out && out.error) throw new Error(out.error);
        return out ? out.value : null;
      };
      // The window's size for a view of the device's size: the toolbar
      // above the view is measured, not guessed.
      const resize = async ({ width, height }) => {
        await call('POST', '/window/rect', { width, height });
        const inner = await evaluate(() => [innerWidth, innerHeight]);
        if (inner[0] !== width || inner[1] !== height)
          await call('POST', '/window/rect', { width: 2 * width - inner[0], height: 2 * height - inner[1] });
      };
      const pointer = (type, { x, y }) =>
        call('POST', '/actions', {
          actions: [{ type: 'pointer', id: 'finger', parameters: { pointerType: type }, actions: [
            { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
            { type: 'pointerDown', button: 0 },
            { type: 'pointerUp', button: 0 },
          ] }],
        });
      const kKeys = { Escape: '\uE00C', Backspace: '\uE003' };
      await call('POST', '/url', { url: 'about:blank' });
      await resize(device.viewport);
      return {
        goto: (url) => call('POST', '/url', { url }),
        reload: () => call('POST', '/refresh'),
        back: () => call('POST', '/back'),
        evaluate,
        tap: (p) => pointer('touch', p),
        click: (p) => pointer('mouse', p),
        touch: (type, points) => evaluate(pageTouch, [type, points]),
        pageTouch: (type, points) => evaluate(pageTouch, [type, points]),
        key: (name) =>
          call('POST', '/actions', {
            actions: [{ type: 'key', id: 'keys', actions: [{ type: 'keyDown', value: kKeys[name] || name }, { type: 'keyUp', value: kKeys[name] || name }] }],
          }),
        screenshot: async () => Buffer.from(await call('GET', '/screenshot'), 'base64'),
        resize,
        async close() {
          await call('DELETE', '').catch(() => {});
          driver.kill();
        },
      };
    },
  };
}

// ---- Firefox: WebDriver BiDi through puppeteer-core ----

async function firefoxEngine() {
  const [{ default: puppeteer }, screen, sound] = await Promise.all([import('puppeteer-core'), theDisplay(), theSoundServer()]);
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: onPath(['firefox-esr']),
    headless: false,
    env: { ...process.env, DISPLAY: screen, PULSE_SERVER: sound },
    extraPrefsFirefox: {
      // Touch events as on a touch screen (this machine has none).
      'dom.w3c_touch_events.enabled': 1,
      // Off the network: no updates, no studies, no reports.
      'app.update.enabled': false,
      'browser.safebrowsing.malware.enabled': false,
      'browser.safebrowsing.phishing.enabled': false,
      'datareporting.policy.dataSubmissionEnabled': false,
      'network.captive-portal-service.enabled': false,
    },
  });
  closers.push(() => browser.close());
  return {
    name: 'firefox',
    async newPage(device) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ ...device.viewport, deviceScaleFactor: device.scale, hasTouch: device.touch, isMobile: device.touch });
      return {
        goto: (url) => page.goto(url).then(() => {}),
        reload: () => page.reload().then(() => {}),
        // Going back within the page is no navigation to wait for.
        back: () => page.goBack({ timeout: 2000 }).catch(() => {}),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        tap: ({ x, y }) => page.touchscreen.tap(x, y),
        click: ({ x, y }) => page.mouse.click(x, y),
        touch: (type, points) => page.evaluate(pageTouch, [type, points]),
        pageTouch: (type, points) => page.evaluate(pageTouch, [type, points]),
        key: (name) => page.keyboard.press(name),
        screenshot: async () => Buffer.from(await page.screenshot()),
        resize: (size) => page.setViewport({ ...size, deviceScaleFactor: device.scale, hasTouch: device.touch, isMobile: device.touch }),
        close: () => context.close(),
      };
    },
  };
}
