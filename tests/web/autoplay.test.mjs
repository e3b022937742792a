// The game plays itself through every room it lists in the browser, as
// --autoplay does natively, and what it did replays in the harness.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';

import { nativeTrace, newContext, openGame, paths, traceLines, waitFor } from './fixture.mjs';

test('the autoplay cleans every room in the browser and its recording replays in the harness', async () => {
  const rooms = execFileSync(paths.native, ['--list-rooms'], { encoding: 'utf8' }).trim().split('\n').length;
  const context = await newContext('tablet');
  try {
    const game = await openGame(context, 'autoplay&speed=40&seed=5&trace&record');
    await waitFor(game.page, () => window.roomclean.status === 'ended', null, 240000);
    const summary = game.messages.find((m) => m.text.startsWith('autoplay: '));
    assert.match(summary ? summary.text : '(no summary line)', new RegExp(`^autoplay: all ${rooms} rooms cleaned in [\\d.]+ s of play \\(\\d+ frames\\)$`));
    assert.equal(await game.page.evaluate(() => window.roomclean.exitStatus), 0);
    assert.deepEqual(game.errors, []);

    // The recording is the input as the game heard it, cards, room files
    // and all: replayed natively it gives the browser's trace, byte for
    // byte, but for the player's own notes of its progress.
    const recording = await game.page.evaluate(() => window.roomclean.recording());
    // The page offers it for download, as it is when asked.
    const download = game.page.waitForEvent('download');
    await game.page.click('#recording');
    const saved = await (await download).path();
    assert.equal((await import('node:fs')).readFileSync(saved, 'utf8'), recording);
    const frame = await game.page.evaluate(() => {
      const c = document.getElementById('canvas');
      return `${Math.max(c.width, c.height)}x${Math.min(c.width, c.height)}`;
    });
    const browser = traceLines(game.messages).filter((l) => !l.includes('"tag":"autoplay"'));
    const native = nativeTrace(recording, ['--seed', '5', '--frame-size', frame]);
    assert.ok(native.length > 300);
    assert.deepEqual(browser, native);
  } finally {
    await context.close();
  }
});
