// The page as a child meets it: the title on a phone and on a tablet, crisp
// at the device's pixel density, with nothing wrong on the console.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { decodePNG, newContext, openGame, traceLines, waitFor } from './fixture.mjs';

for (const device of ['phone', 'tablet']) {
  test(`the page loads to the title on a ${device}`, async () => {
    const context = await newContext(device);
    try {
      const game = await openGame(context, 'trace&seed=1');
      await waitFor(game.page, () => window.roomclean.status === 'playing' && window.roomclean.framesStepped > 60);
      const size = await game.page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const box = canvas.getBoundingClientRect();
        return { width: canvas.width, height: canvas.height, css: [box.width, box.height], ratio: devicePixelRatio };
      });
      // One drawing-buffer pixel per device pixel: crisp, not blurred.
      assert.equal(size.width, Math.round(size.css[0] * size.ratio));
      assert.equal(size.height, Math.round(size.css[1] * size.ratio));
      assert.equal(await game.page.isHidden('#loading'), true, 'the loading picture is gone');
      assert.ok(traceLines(game.messages).some((l) => l.includes('"ev":"scene","to":"Mainscreen"')));
      // The title is drawn: the picture is anything but a black screen.
      const shot = decodePNG(await game.page.screenshot());
      let lit = 0;
      for (let y = 10; y < shot.height; y += 37)
        for (let x = 10; x < shot.width; x += 41) if (shot.at(x, y).some((v) => v > 40)) ++lit;
      assert.ok(lit > 100, `only ${lit} samples are lit`);
      assert.deepEqual(game.errors, []);
    } finally {
      await context.close();
    }
  });
}
