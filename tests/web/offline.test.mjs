// After the first visit the game plays without the network: the service
// worker keeps the page, the engine and every file, so a room that was
// never opened online still opens.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { cssPoint, newContext, openGame, traceLines, waitFor } from './fixture.mjs';

test('a second load works offline, rooms and all', async () => {
  const context = await newContext('tablet');
  try {
    const game = await openGame(context, 'seed=1&trace&speed=4');
    await waitFor(game.page, () => window.roomclean.status === 'playing');
    await waitFor(game.page, () => window.roomclean.offlineReady, null, 120000);
    assert.ok(await game.page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker controls the page');

    await context.setOffline(true);
    game.messages.length = 0;
    game.errors.length = 0;
    await game.page.reload();
    await waitFor(game.page, () => window.roomclean.status === 'playing');
    await game.page.evaluate(() => window.roomclean.afterFrames(60));
    for (const [x, y] of [[539, 427], [291, 524]]) {
      const p = cssPoint('tablet', x, y);
      await game.page.touchscreen.tap(p.x, p.y);
      await game.page.evaluate(() => window.roomclean.afterFrames(60));
    }
    // The washroom, its files from the worker's cache.
    await waitFor(game.page, () => window.roomclean.filesLoaded > 0 && document.getElementById('loading').hidden);
    await game.page.evaluate(() => window.roomclean.afterFrames(60));
    const lines = traceLines(game.messages);
    assert.ok(lines.some((l) => l.includes('"ev":"scene","to":"WashRoomView"')), 'the washroom opened');
    assert.deepEqual(lines.filter((l) => l.includes('"tag":"assets"')), [], 'every file of the room was there');
    assert.deepEqual(game.messages.filter((m) => m.text.includes('could not fetch')), []);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});
