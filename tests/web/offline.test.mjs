// After the first visit the game plays without the network: the service
// worker keeps the page, the engine and every file, so a room that was
// never opened online still opens.
import assert from 'node:assert/strict';

import { newContext, test, traceLines } from './fixture.mjs';

test('a second load works offline, rooms and all', async () => {
  const context = await newContext('tablet');
  try {
    const game = await context.openGame('seed=1&trace&speed=4');
    await game.waitFor(() => window.roomclean.status === 'playing');
    await game.waitFor(() => window.roomclean.offlineReady, null, 120000);
    assert.ok(await game.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker controls the page');

    // The server answers nothing from here on: what the page gets is the worker's.
    context.offline(true);
    await game.reload();
    game.messages.length = 0;
    game.errors.length = 0;
    await game.waitFor(() => window.roomclean && window.roomclean.status === 'playing');
    await game.frames(60);
    for (const [x, y] of [[539, 427], [291, 524]]) {
      await game.tap(x, y);
      await game.frames(60);
    }
    // The washroom, its files from the worker's cache.
    await game.waitFor(() => window.roomclean.filesLoaded > 0 && document.getElementById('loading').hidden);
    await game.frames(60);
    const lines = traceLines(game.messages);
    assert.ok(lines.some((l) => l.includes('"ev":"scene","to":"WashRoomView"')), 'the washroom opened');
    assert.deepEqual(lines.filter((l) => l.includes('"tag":"assets"')), [], 'every file of the room was there');
    assert.deepEqual(game.messages.filter((m) => m.text.includes('could not fetch')), []);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});
