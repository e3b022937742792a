// The game plays itself through every room it lists in the browser, as
// --autoplay does natively, and what it did replays in the harness, in real
// time and in lock-step (?frames) in every engine.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { engine, nativeTrace, newContext, paths, test, traceLines } from './fixture.mjs';

const rooms = () => execFileSync(paths.native, ['--list-rooms'], { encoding: 'utf8' }).trim().split('\n').length;

test('the autoplay cleans every room in the browser and its recording replays in the harness', { engines: ['chromium'] }, async () => {
  const listed = rooms();
  const context = await newContext('tablet');
  try {
    const game = await context.openGame('autoplay&speed=40&seed=5&trace&record');
    await game.waitFor(() => window.roomclean.status === 'ended', null, 240000);
    const summary = game.messages.find((m) => m.text.startsWith('autoplay: '));
    assert.match(summary ? summary.text : '(no summary line)', new RegExp(`^autoplay: all ${listed} rooms cleaned in [\\d.]+ s of play \\(\\d+ frames\\)$`));
    assert.equal(await game.evaluate(() => window.roomclean.exitStatus), 0);
    assert.deepEqual(game.errors, []);

    // The recording is the input as the game heard it, cards, room files
    // and all: replayed natively it gives the browser's trace, byte for
    // byte, but for the player's own notes of its progress.
    const recording = await game.evaluate(() => window.roomclean.recording());
    // The page offers it for download, as it is when asked.
    const download = game.page.playwright.waitForEvent('download');
    await game.page.playwright.click('#recording');
    const saved = await (await download).path();
    assert.equal(fs.readFileSync(saved, 'utf8'), recording);
    const frame = await game.evaluate(() => {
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

// Frame after frame as fast as they go, each frame's files in before it
// runs: what the game does is the same whatever the engine and the
// machine's load. Each engine's trace is kept for run.mjs, which holds them
// against each other, byte for byte; and the run's recording replays in
// the native harness to the same trace.
test('the lock-step autoplay cleans every room, and its recording replays in the harness to the same trace', async () => {
  const context = await newContext('tablet');
  try {
    const game = await context.openGame('autoplay&seed=3&trace&record&frames=1000000');
    await game.waitFor(() => window.roomclean.status === 'ended', null, 600000);
    assert.equal(await game.evaluate(() => window.roomclean.exitStatus), 0);
    assert.deepEqual(game.errors, []);
    const lines = traceLines(game.messages);
    assert.ok(lines.some((l) => l.includes(`"text":"all ${rooms()} rooms cleaned in `)), 'the autoplay said it cleaned every room');
    if (paths.out) fs.writeFileSync(path.join(paths.out, `${engine}-lockstep-trace.txt`), lines.join('\n') + '\n');
    const recording = await game.evaluate(() => window.roomclean.recording());
    const native = nativeTrace(recording, ['--seed', '3', '--frame-size', '2048x1536']);
    assert.ok(native.length > 400, `${native.length} lines`);
    assert.deepEqual(lines.filter((l) => !l.includes('"tag":"autoplay"')), native);
  } finally {
    await context.close();
  }
});
