// The page as a child meets it: the title on a phone and on a tablet, crisp
// at the device's pixel density, with nothing wrong on the console.
import assert from 'node:assert/strict';

import { decodePNG, newContext, test, traceLines } from './fixture.mjs';

// The page, the engine and the list of files come gzipped and the page
// unpacks them; a browser that cannot (no DecompressionStream) takes them
// as they are.
const loads = [
  { device: 'phone', name: '' },
  { device: 'tablet', name: '' },
  { device: 'phone', name: ', in a browser that cannot unpack gzip', unpacked: true },
];

for (const { device, name, unpacked } of loads) {
  test(`the page loads to the title on a ${device}${name}`, async () => {
    const context = await newContext(device);
    if (unpacked) context.init(() => delete window.DecompressionStream);
    try {
      const game = await context.openGame('trace&seed=1');
      await game.waitFor(() => window.roomclean.status === 'playing' && window.roomclean.framesStepped > 60);
      const size = await game.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const box = canvas.getBoundingClientRect();
        return { width: canvas.width, height: canvas.height, css: [box.width, box.height], ratio: devicePixelRatio };
      });
      // One drawing-buffer pixel per device pixel: crisp, not blurred.
      assert.equal(size.width, Math.round(size.css[0] * size.ratio));
      assert.equal(size.height, Math.round(size.css[1] * size.ratio));
      assert.equal(await game.evaluate(() => document.getElementById('loading').hidden), true, 'the loading picture is gone');
      assert.ok(traceLines(game.messages).some((l) => l.includes('"ev":"scene","to":"Mainscreen"')));
      // The title is drawn: the picture is anything but a black screen.
      const shot = decodePNG(await game.screenshot());
      let lit = 0;
      for (let y = 10; y < shot.height; y += 37)
        for (let x = 10; x < shot.width; x += 41) if (shot.at(x, y).some((v) => v > 40)) ++lit;
      assert.ok(lit > 100, `only ${lit} samples are lit`);
      const fetched = await game.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.slice(1)));
      for (const file of ['page.js', 'roomclean.js', 'roomclean.wasm', 'files.json'])
        assert.ok(fetched.includes(unpacked ? file : file + '.gz'), `${file} ${unpacked ? 'as it is' : 'gzipped'}: ${fetched.join(' ')}`);
      assert.deepEqual(game.errors, []);
    } finally {
      await context.close();
    }
  });
}

test('without WebGL 2 the game draws with WebGL 1', async () => {
  const context = await newContext('tablet');
  try {
    context.init(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
      };
    });
    const game = await context.openGame('seed=1&frames=90');
    await game.waitFor(() => window.roomclean.status === 'held');
    assert.ok(game.messages.some((m) => m.text === 'web: drawing with WebGL 1'), 'the fallback is said');
    const shot = decodePNG(await game.screenshot());
    const centre = shot.at(Math.floor(shot.width / 2), Math.floor(shot.height / 2));
    assert.ok(centre.some((v) => v > 40), 'the title is drawn');
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('without WebGL the page shows a picture and a line for the grown-up instead of loading for ever', async () => {
  const context = await newContext('tablet');
  try {
    context.init(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
      };
    });
    const game = await context.openGame('seed=1');
    await game.waitFor(() => window.roomclean.status === 'cannot');
    const shown = () =>
      game.evaluate(() => {
        const visible = (e) => Boolean(e) && !e.closest('[hidden]') && e.getBoundingClientRect().height > 0;
        const alert = document.querySelector('[role=alert]');
        return {
          line: visible(alert) ? alert.textContent.trim() : null,
          picture: visible(document.querySelector('#cannot svg')),
          loading: visible(document.getElementById('loading')),
        };
      });
    const seen = await shown();
    assert.match(seen.line || '(no line shown)', /^[^\n]*WebGL[^\n]*$/, 'one line that names what is missing');
    assert.deepEqual([seen.picture, seen.loading], [true, false], 'a picture, and no loading bar');
    // A tap changes nothing and breaks nothing.
    await game.tap(539, 427);
    assert.deepEqual(await shown(), seen);
    assert.equal(await game.evaluate(() => window.roomclean.status), 'cannot');
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('with ?record the button that saves the recording draws its arrow, with no letter that a font may lack', async () => {
  const context = await newContext('phone');
  try {
    const game = await context.openGame('seed=1&record');
    await game.waitFor(() => window.roomclean.status === 'playing');
    const button = await game.evaluate(() => {
      const link = document.getElementById('recording');
      const box = link.getBoundingClientRect();
      const picture = link.querySelector('svg').getBoundingClientRect();
      return { text: link.textContent.trim(), label: link.getAttribute('aria-label'), box: [box.width, box.height], picture: [picture.width, picture.height] };
    });
    assert.equal(button.text, '');
    assert.ok(button.label);
    assert.ok(button.box[0] > 20 && button.box[1] > 20 && button.picture[0] > 10 && button.picture[1] > 10, JSON.stringify(button));
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('the page neither scrolls, zooms, selects nor opens a long-press menu, and can go on a home screen', async () => {
  const context = await newContext('phone');
  try {
    const game = await context.openGame('seed=1');
    await game.waitFor(() => window.roomclean.status === 'playing');
    const page = await game.evaluate(() => {
      const style = getComputedStyle(document.body);
      const canvas = getComputedStyle(document.getElementById('canvas'));
      return {
        viewport: document.querySelector('meta[name=viewport]').content,
        touchAction: canvas.touchAction,
        userSelect: style.userSelect || style.webkitUserSelect,
        overscroll: getComputedStyle(document.documentElement).overscrollBehaviorY,
        overflow: style.overflow,
        scrollable: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth,
        menuPrevented: !document.getElementById('canvas').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })),
        manifest: document.querySelector('link[rel=manifest]').href,
      };
    });
    assert.match(page.viewport, /user-scalable=no/);
    assert.match(page.viewport, /maximum-scale=1/);
    assert.equal(page.touchAction, 'none');
    assert.equal(page.userSelect, 'none');
    assert.equal(page.overscroll, 'none');
    assert.equal(page.overflow, 'hidden');
    assert.equal(page.scrollable, false);
    assert.equal(page.menuPrevented, true);
    const manifest = await (await fetch(page.manifest)).json();
    assert.equal(manifest.display, 'fullscreen');
    assert.equal(manifest.orientation, 'landscape');
    for (const icon of manifest.icons) {
      const response = await fetch(new URL(icon.src, page.manifest).href);
      assert.equal(response.status, 200, icon.src);
    }
    assert.ok(manifest.icons.some((i) => i.sizes === '512x512'));
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('in a desktop browser the mouse is one finger', async () => {
  const context = await newContext('desktop');
  try {
    const game = await context.openGame('seed=1&trace');
    await game.waitFor(() => window.roomclean.status === 'playing');
    await game.frames(60);
    await game.click(539, 427);
    await game.frames(60);
    assert.ok(traceLines(game.messages).some((l) => l.includes('"ev":"scene","to":"LevelScreen"')), 'the click pressed the play button');
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('a lost WebGL context comes back with every picture', async () => {
  const context = await newContext('tablet');
  try {
    // A title held still, so that what the restored context draws can be
    // held against what was there, however long the machine takes.
    const game = await context.openGame('seed=1&frames=90');
    await game.waitFor(() => window.roomclean.status === 'held');
    const before = decodePNG(await game.screenshot());
    const farSamples = (after) => {
      let far = 0, samples = 0;
      for (let y = 5; y < after.height; y += 23)
        for (let x = 5; x < after.width; x += 29, ++samples) {
          const p = before.at(x, y), q = after.at(x, y);
          if (Math.max(...[0, 1, 2].map((i) => Math.abs(p[i] - q[i]))) > 64) ++far;
        }
      return { far, samples };
    };
    await game.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
      window.lostGl = gl;
      window.loser = gl.getExtension('WEBGL_lose_context');
      window.loser.loseContext();
    });
    await game.waitFor(() => window.lostGl.isContextLost());
    await game.evaluate(() => window.loser.restoreContext());
    // The same picture comes back: every picture uploaded again and drawn.
    let seen = null;
    for (let tries = 0; tries < 300; ++tries) {
      seen = farSamples(decodePNG(await game.screenshot()));
      if (seen.far === 0) break;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.equal(seen.far, 0, `${seen.far} of ${seen.samples} samples differ from the picture before the loss`);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});
