// Any room may be a child's first: in a fresh profile (nothing fetched or
// cached before), each room picked first comes with everything it opens:
// its own pictures, those every room shares (the settings gear, the tool
// panel, the dustbin, the tools, the hint arrows, the exit pop-up) and
// every praise voice the room's end may pick. The game's own player plays
// the room to its star shower; a file that did not come is reported by the
// engine as missing ("tag":"assets").
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import { newContext, paths, test, traceLines } from './fixture.mjs';

const catalogue = JSON.parse(fs.readFileSync(path.join(paths.site, 'files.json'), 'utf8'));
// The voices the settings panel praises a clean room with, one at random.
const kPraise = ['excellent.mp3', 'great.mp3', 'fantastic.mp3', 'very_nice.mp3', 'well_done.mp3', 'awesome.mp3', 'correct.mp3'];

// Which files a room opens is the game's, the same in every engine: one
// engine tells (each engine plays each room picked first by touch in
// touch.test.mjs).
for (const room of catalogue.rooms) {
  test(`room ${room.number} (${room.name}) picked first in a fresh profile has all its files`, { engines: ['chromium'] }, async () => {
    // A dense phone: the 2x twins come too.
    const context = await newContext('phone');
    try {
      const game = await context.openGame(`autoplay=${room.number}&speed=8&seed=${room.number}&trace&no-ads`);
      await game.waitFor(() => window.roomclean.status === 'ended', null, 240000);
      const lines = traceLines(game.messages);
      assert.ok(lines.some((l) => l.includes(`"ev":"scene","to":"${room.name}"`)), 'the room opened');
      assert.deepEqual(lines.filter((l) => l.includes('"tag":"assets"')), [], 'every file the room opened was there');
      assert.equal(await game.evaluate(() => window.roomclean.exitStatus), 0, 'the room was cleaned to its end');
      const voices = await game.evaluate((names) => names.filter((n) => !window.roomclean.hasFile(n)), kPraise);
      assert.deepEqual(voices, [], 'every praise voice is at hand');
      assert.deepEqual(game.messages.filter((m) => m.text.includes('could not fetch')), []);
      assert.deepEqual(game.errors, []);
    } finally {
      await context.close();
    }
  });
}
