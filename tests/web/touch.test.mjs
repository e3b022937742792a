// A child's fingers play a room: real touch events, a two-finger rub among
// them, reach the game as the harness delivers a script's touches.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import { freeze, nativeTrace, newContext, openGame, paths, scriptSections, touchScript, traceLines, waitFor, whatHappened } from './fixture.mjs';

// The washroom from the title through its first stage and the first rub of
// its second (two spots of brush dirt), that rub done with two fingers: the
// second one rubs beside the first.
function washroomWithTwoFingers() {
  const full = fs.readFileSync(path.join(paths.resources, '../tests/scripts/washroom/full.txt'), 'utf8');
  const part = scriptSections(full, ['reach', 'stage 1', 'stage 2']);
  const lines = part.split('\n');
  const rubStart = lines.findIndex((l) => l.startsWith('# brushDirt[4]'));
  const rubEnd = lines.findIndex((l, i) => i > rubStart && l.startsWith('# brushDirt[1]'));
  assert.ok(rubStart > 0 && rubEnd > rubStart, 'the washroom script has its rub sections');
  for (let i = rubStart - 2; i < rubEnd; ++i) {
    const m = lines[i].match(/^(down|move) (\S+) (\S+)$/);
    if (m) lines[i] = `${m[1]} ${m[2]} ${m[3]} ${Number(m[2]) - 300} ${Number(m[3]) + 200}`;
  }
  const [lastX, lastY] = lines[rubEnd - 2].split(' ').slice(1, 3);
  return [...lines.slice(0, rubEnd), `up ${lastX} ${lastY}`, 'wait 1'].join('\n') + '\n';
}

test('touches, a two-finger rub among them, play the washroom as the harness plays the same script', async () => {
  const script = washroomWithTwoFingers();
  assert.match(script, /^move 940 173 640 373$/m);
  const context = await newContext('tablet');
  try {
    const game = await openGame(context, 'seed=1&trace&record&speed=4');
    await waitFor(game.page, () => window.roomclean.status === 'playing');
    await touchScript(game, 'tablet', script);
    await game.page.evaluate(() => window.roomclean.afterFrames(30));
    await freeze(game);
    assert.deepEqual(game.errors, []);

    const browser = traceLines(game.messages);
    assert.ok(browser.some((l) => l.includes('"ev":"sound","file":"completion.mp3"')), 'the first stage is done');
    assert.ok(browser.some((l) => l.includes('"ev":"sound","file":"rub.mp3"')), 'the fingers rubbed');
    // Scene switches, host calls and sounds come as the harness gives them
    // for the same script and seed...
    const harness = nativeTrace(script, ['--seed', '1', '--frame-size', '2048x1536']);
    assert.deepEqual(whatHappened(browser), whatHappened(harness));
    // ...and the touches as the game heard them replay to the same trace,
    // byte for byte.
    const recording = await game.page.evaluate(() => window.roomclean.recording());
    // Each finger lands on its own (as on a phone); they move together.
    assert.match(recording, /^move \S+ \S+ \S+ \S+$/m, 'both fingers moved in one event');
    assert.deepEqual(browser, nativeTrace(recording, ['--seed', '1', '--frame-size', '2048x1536']));
  } finally {
    await context.close();
  }
});
