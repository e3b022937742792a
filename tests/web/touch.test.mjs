// A child's fingers play a room: real touch events, a two-finger rub among
// them, reach the game as the harness delivers a script's touches.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import { freeze, listedRooms, nativeTrace, newContext, paths, scriptSections, setVisibility, test, touchScript, traceLines, whatHappened } from './fixture.mjs';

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
    const game = await context.openGame('seed=1&trace&record&speed=4');
    await game.waitFor(() => window.roomclean.status === 'playing');
    await touchScript(game, script, { browsers: true });
    await game.frames(30);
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
    const recording = await game.evaluate(() => window.roomclean.recording());
    // Each finger lands on its own (as on a phone); they move together.
    assert.match(recording, /^move \S+ \S+ \S+ \S+$/m, 'both fingers moved in one event');
    assert.deepEqual(browser, nativeTrace(recording, ['--seed', '1', '--frame-size', '2048x1536']));
  } finally {
    await context.close();
  }
});

test('a finger held down when the page is hidden is cancelled, as the harness cancels it', async () => {
  const full = fs.readFileSync(path.join(paths.resources, '../tests/scripts/washroom/full.txt'), 'utf8');
  const reach = scriptSections(full, ['reach']);
  const context = await newContext('tablet');
  try {
    const game = await context.openGame('seed=1&trace&record&speed=4');
    await game.waitFor(() => window.roomclean.status === 'playing');
    // Into the washroom, the bin called in, the first piece of junk picked up and on its way...
    await touchScript(game, reach + 'down 963 428\nup 963 428\nwait 1\ndown 276 117\nframes 2\nmove 595 104\nframes 2\n', { browsers: true });
    // ...when the child leaves the game, comes back, and the finger that
    // was down lifts over the bin: that touch ended with the leaving.
    await setVisibility(game, 'hidden');
    await setVisibility(game, 'visible');
    await game.frames(10);
    await touchScript(game, 'move 915 91\nframes 2\nup 915 91\nwait 1\n', { browsers: true });
    await freeze(game);
    const recording = await game.evaluate(() => window.roomclean.recording());
    assert.match(recording, /^cancel 595(\.0+)? 104(\.0+)?\nbackground$/m);
    const browser = traceLines(game.messages);
    assert.equal(browser.filter((l) => l.includes('"file":"dust.mp3"')).length, 0, 'nothing went into the bin');
    assert.deepEqual(browser, nativeTrace(recording, ['--seed', '1', '--frame-size', '2048x1536']));
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

// Any room may be a child's first, in any engine: in a fresh profile, the
// room's playthrough (tests/scripts/ROOM/full.txt) played by touch from the
// title (through the reward video where the room is locked) into the room
// and through its first stage. Every file it opens is there, and the
// touches as the game heard them replay in the harness to the same trace,
// byte for byte. (Each room's whole way to its end, with every file it
// opens, is the game's own player's: rooms.test.mjs.)
for (const room of listedRooms()) {
  test(`the ${room.short} picked first in a fresh profile plays by touch as in the harness`, async () => {
    const full = fs.readFileSync(path.join(paths.resources, `../tests/scripts/${room.short}/full.txt`), 'utf8');
    const sections = [...full.matchAll(/^# == (.+) ==$/gm)].map((m) => m[1]);
    assert.equal(sections[0], 'reach');
    const script = scriptSections(full, sections.slice(0, 2)) + 'wait 1\n';
    const context = await newContext('tablet');
    try {
      const game = await context.openGame('seed=1&trace&record&speed=4&no-ads');
      await game.waitFor(() => window.roomclean.status === 'playing');
      await touchScript(game, script);
      await freeze(game);
      const lines = traceLines(game.messages);
      assert.ok(lines.some((l) => l.includes(`"ev":"scene","to":"${room.name}"`)), 'the room opened');
      assert.ok(lines.some((l) => l.includes('"ev":"sound","file":"completion.mp3"')), `its ${sections[1]} is done`);
      assert.deepEqual(lines.filter((l) => l.includes('"tag":"assets"')), [], 'every file the room opened was there');
      const recording = await game.evaluate(() => window.roomclean.recording());
      assert.deepEqual(lines, nativeTrace(recording, ['--seed', '1', '--frame-size', '2048x1536']));
      assert.deepEqual(game.errors, []);
    } finally {
      await context.close();
    }
  });
}
