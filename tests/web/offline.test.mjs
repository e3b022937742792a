// After the first visit the game plays without the network: the service
// worker keeps the page, the engine and every file, so a room that was
// never opened online still opens. On the first visit the worker's copy
// waits until the room the child picked is up, so that it never competes
// with that room on a slow line.
import assert from 'node:assert/strict';

import { newContext, test, traceLines } from './fixture.mjs';

async function tapAll(game, points) {
  for (const [x, y] of points) {
    await game.tap(x, y);
    await game.frames(60);
  }
}

const kPlay = [539, 427];
const kWashroom = [291, 524];
const kClassroom = [249, 228];

test('a second load works offline, rooms and all', async () => {
  const context = await newContext('tablet');
  try {
    const game = await context.openGame('seed=1&trace&speed=4');
    await game.waitFor(() => window.roomclean.status === 'playing' && window.roomclean.menusAt > 0);
    await tapAll(game, [kPlay]);
    assert.deepEqual(await game.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length), 0,
      'no offline copy is fetched before a room is picked');
    await tapAll(game, [kClassroom]);
    await game.waitFor(() => window.roomclean.offlineReady, null, 120000);
    assert.ok(traceLines(game.messages).some((l) => l.includes('"ev":"scene","to":"ClassRoomView"')), 'the classroom opened');
    assert.ok(await game.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker controls the page');

    // The server answers nothing from here on: what the page gets is the worker's.
    context.offline(true);
    await game.reload();
    game.messages.length = 0;
    game.errors.length = 0;
    await game.waitFor(() => window.roomclean && window.roomclean.status === 'playing');
    await game.frames(60);
    await tapAll(game, [kPlay, kWashroom]);
    // The washroom, never opened online, its files from the worker's cache.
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
