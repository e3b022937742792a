// The browser draws what the window draws: a picture of a moment in the
// browser matches the native renderer's picture of the same moment (the
// software renderer behind the harness's screenshots) within a small
// tolerance (the two smooth and round the edges of scaled pictures each
// their own way).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { decodePNG, engine, newContext, paths, test } from './fixture.mjs';

// How far two pictures are apart: the mean difference of a channel (0..255)
// and the share of pixels off by more than a quarter in some channel.
function compare(a, b) {
  assert.equal(a.width, b.width);
  assert.equal(a.height, b.height);
  let sum = 0, far = 0;
  for (let y = 0; y < a.height; ++y)
    for (let x = 0; x < a.width; ++x) {
      const p = a.at(x, y), q = b.at(x, y);
      const d = [0, 1, 2].map((i) => Math.abs(p[i] - q[i]));
      sum += d[0] + d[1] + d[2];
      if (Math.max(...d) > 64) ++far;
    }
  return { mean: sum / (a.width * a.height * 3), far: far / (a.width * a.height) };
}

function nativePicture(script, args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'roomclean-picture-'));
  try {
    const shot = path.join(dir, 'shot.png');
    const file = path.join(dir, 'script.txt');
    fs.writeFileSync(file, script.replace('SHOT', shot));
    execFileSync(paths.native, ['--headless', '--script', file, ...args], { stdio: 'ignore' });
    return decodePNG(fs.readFileSync(shot));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The autoplay's input up to frame n, as a script: the native autoplay
// recorded, its waits cut at that frame.
function autoplayUpTo(n) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'roomclean-picture-'));
  try {
    const file = path.join(dir, 'autoplay.txt');
    execFileSync(paths.native, ['--headless', '--autoplay', '--seed', '1', '--record', file], { stdio: 'ignore' });
    const out = [];
    let at = 0;
    for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
      const [command, value] = line.split(' ');
      const frames = command === 'wait' ? Math.round(Number(value) * 60) : command === 'frames' ? Number(value) : 0;
      if (at + frames >= n) {
        out.push(`frames ${n - at}`);
        break;
      }
      at += frames;
      out.push(line);
    }
    return out.join('\n') + '\nscreenshot SHOT\n';
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The autoplay shows no card before its first room is clean, so up to then
// the browser's autoplay and the harness's play the same frames.
const moments = [
  { name: 'the title', query: 'seed=1&frames=90', script: () => 'frames 90\nscreenshot SHOT\n' },
  { name: 'the fade to the room selection', query: 'seed=1&autoplay&frames=100', script: () => autoplayUpTo(100) },
  { name: 'the washroom at play', query: 'seed=1&autoplay&frames=700', script: () => autoplayUpTo(700) },
  { name: 'the star shower over the clean washroom', query: 'seed=1&autoplay&frames=3300', script: () => autoplayUpTo(3300) },
];

// The browser decodes the pictures itself; where it cannot (no
// createImageBitmap), the engine does, and the pictures look the same.
const decoders = [
  { name: '', moments },
  { name: ', its pictures decoded by the engine', moments: moments.slice(0, 3), withoutBrowserDecoder: true },
];

for (const decoder of decoders)
for (const moment of decoder.moments) {
  test(`${moment.name} in the browser looks as the native renderer draws it${decoder.name}`, async () => {
    const context = await newContext('tablet');
    if (decoder.withoutBrowserDecoder) context.init(() => delete window.createImageBitmap);
    try {
      const game = await context.openGame(moment.query);
      await game.waitFor(() => window.roomclean.status === 'held');
      const browser = decodePNG(await game.screenshot());
      const native = nativePicture(moment.script(), ['--seed', '1', '--frame-size', `${browser.width}x${browser.height}`]);
      const apart = compare(browser, native);
      console.log(`${moment.name}${decoder.name} in ${engine}: mean ${apart.mean.toFixed(2)}, far ${(apart.far * 100).toFixed(2)} %`);
      assert.ok(apart.mean < 4 && apart.far < 0.01, JSON.stringify(apart));
      // Which decoder gave the pictures: all the browser's where it has one.
      const uploads = await game.evaluate(() => window.roomclean.pictureUploads());
      if (decoder.withoutBrowserDecoder) assert.ok(uploads.browser === 0 && uploads.engine > 0, JSON.stringify(uploads));
      else assert.ok(uploads.browser > 0 && uploads.engine === 0, JSON.stringify(uploads));
      assert.deepEqual(game.errors, []);
    } finally {
      await context.close();
    }
  });
}
