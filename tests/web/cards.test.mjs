// The stand-in host's grown-up check in the browser: a link out of the game
// opens in a new tab only after the right product is typed on the keys; a
// wrong one, or the close box, shuts the card with nothing opened.
import assert from 'node:assert/strict';

import { decodePNG, newContext, test, traceLines } from './fixture.mjs';

// The check's question comes from its own generator (std::mt19937), seeded
// by the page's Math.random, which the test fixes: the same question as the
// engine's QuestionSource (engine/run/grown_up_check.cpp) asks first.
function firstQuestion(seed) {
  const mt = new Uint32Array(624);
  mt[0] = seed >>> 0;
  for (let i = 1; i < 624; ++i) mt[i] = (Math.imul(1812433253, mt[i - 1] ^ (mt[i - 1] >>> 30)) + i) >>> 0;
  for (let k = 0; k < 624; ++k) {
    const y = (mt[k] & 0x80000000) | (mt[(k + 1) % 624] & 0x7fffffff);
    mt[k] = mt[(k + 397) % 624] ^ (y >>> 1) ^ (y & 1 ? 0x9908b0df : 0);
  }
  let y = mt[0];
  y ^= y >>> 11;
  y ^= (y << 7) & 0x9d2c5680;
  y ^= (y << 15) & 0xefc60000;
  y ^= y >>> 18;
  const pairs = [];
  for (let a = 2; a <= 9; ++a) for (let b = 2; b <= 9; ++b) if (a * b >= 10) pairs.push(a * b);
  return pairs[(y >>> 0) % pairs.length];
}

// The ten keys in phone order (1 2 3 / 4 5 6 / 7 8 9 / 0), on the card sheet.
function keyCentre(digit) {
  const row = digit === 0 ? 3 : Math.floor((digit - 1) / 3);
  const col = digit === 0 ? 1 : (digit - 1) % 3;
  return [560 + col * 112 + 50, 556 - row * 98 - 43];
}
const kClose = [866, 638];
const kMoreApps = [903, 90]; // on the title

async function openCheck(context, beforeTap = async () => {}) {
  // Math.random fixed: the question is known; the game's seed is ?seed's.
  context.init(() => {
    Math.random = () => 0.25;
  });
  const game = await context.openGame('seed=1&trace');
  await game.waitFor(() => window.roomclean.status === 'playing');
  await game.frames(60);
  await beforeTap(game);
  await game.tap(...kMoreApps);
  return game;
}

async function press(game, [x, y]) {
  await game.tap(x, y);
  await game.frames(5);
}

async function urlAsked(game) {
  for (let i = 0; i < 200 && !traceLines(game.messages).some((l) => l.includes('"ev":"url"')); ++i)
    await game.frames(1);
  assert.ok(traceLines(game.messages).some((l) => l.includes('"ev":"url"')), 'the game asked to open its store page');
  await game.frames(5);
}

// A new tab and a stand-in for the store: Chromium's (playwright's) routes
// and tabs; the others open it through the same window.open.
test('the right product on the keys opens the store page in a new tab', { engines: ['chromium'] }, async () => {
  const context = await newContext('phone');
  try {
    const game = await openCheck(context);
    await urlAsked(game);
    const answer = firstQuestion(Math.floor(0.25 * 4294967296));
    // The store stays off the network: the tab gets a page of ours.
    const tabs = game.page.playwright.context();
    await tabs.route('https://play.google.com/**', (route) => route.fulfill({ status: 200, contentType: 'text/html', body: 'store' }));
    const opened = tabs.waitForEvent('page', { timeout: 30000 });
    for (const digit of String(answer)) await press(game, keyCentre(Number(digit)));
    const tab = await opened;
    await tab.waitForLoadState();
    assert.match(tab.url(), /^https:\/\/play\.google\.com\/store\/apps\/developer/);
    assert.equal(await tab.evaluate(() => window.opener), null, 'the store page cannot reach back into the game');
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('a wrong product or the close box shuts the check with nothing opened', async () => {
  const context = await newContext('phone');
  try {
    const game = await openCheck(context);
    await urlAsked(game);
    await game.evaluate(() => {
      window.tabsOpened = 0;
      window.open = () => {
        window.tabsOpened += 1;
        return null;
      };
    });
    const answer = firstQuestion(Math.floor(0.25 * 4294967296));
    const wrong = answer === 99 ? 98 : answer + 1;
    for (const digit of String(wrong)) await press(game, keyCentre(Number(digit)));
    // The check is gone: the title takes touches again (its play button).
    await press(game, [539, 427]);
    await game.frames(30);
    assert.ok(traceLines(game.messages).some((l) => l.includes('"ev":"scene","to":"LevelScreen"')), 'the title heard the tap');

    // The room selection's own link, shut with the close box.
    game.messages.length = 0;
    await press(game, [973, 620]);
    await urlAsked(game);
    await press(game, kClose);
    await press(game, [291, 524]);
    await game.frames(60);
    assert.ok(traceLines(game.messages).some((l) => l.includes('"ev":"scene","to":"WashRoomView"')), 'the room selection heard the tap');
    assert.equal(await game.evaluate(() => window.tabsOpened), 0);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('a card dims the game behind it, and the game is drawn whole again once it closes', async () => {
  const context = await newContext('phone');
  try {
    // Brightness of a strip down the left edge, outside the card, where the
    // title is wall and floor.
    const edge = async (game) => {
      const shot = decodePNG(await game.screenshot());
      let sum = 0, n = 0;
      for (let y = 2; y < shot.height; y += 7)
        for (let x = 2; x < shot.width * 0.04; x += 5, ++n) sum += shot.at(x, y).reduce((a, b) => a + b, 0);
      return sum / n;
    };
    let title = 0;
    const game = await openCheck(context, async (g) => {
      title = await edge(g);
    });
    await urlAsked(game);
    const card = await edge(game);
    await press(game, kClose);
    await game.frames(10);
    const after = await edge(game);
    assert.ok(card < title * 0.6, `the card's backdrop dims the game: ${card.toFixed(0)} against ${title.toFixed(0)}`);
    assert.ok(Math.abs(after - title) < title * 0.1, `the title is back: ${after.toFixed(0)} against ${title.toFixed(0)}`);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

// The reward earned by the title's video button waits in the settings: the
// room selection's watch button finds it there, and the stand-in host plays
// no second video for it. (The host's doing, the same in every engine: one
// engine tells.)
test("the title's reward video opens the locked rooms, and the room selection plays no second one", { engines: ['chromium'] }, async () => {
  const context = await newContext('phone');
  try {
    const game = await context.openGame('seed=1&trace&speed=4');
    await game.waitFor(() => window.roomclean.status === 'playing');
    await game.frames(60);
    const events = (ev, field, value) => traceLines(game.messages).map((l) => JSON.parse(l)).filter((e) => e.ev === ev && e[field] === value);
    const reward = () => events('setBool', 'key', 'AllowApplovin');
    const until = async (what, predicate) => {
      for (let i = 0; i < 2000 && !predicate(); ++i) await game.frames(1);
      assert.ok(predicate(), what);
    };
    await press(game, [99, 90]); // the title's video button
    await until('the video earned the reward', () => reward().length === 1);
    await press(game, [539, 427]);
    await until('the room selection', () => events('scene', 'to', 'LevelScreen').length === 1);
    await game.frames(40);
    await press(game, [749, 545]); // the locked playground: its pop-up
    await game.frames(20);
    await press(game, [645, 294]); // watch
    await until('the room selection took the reward', () => reward().length === 2);
    assert.equal(events('host', 'method', 'ApplovinInterstitial').length, 2);
    // The rooms are open at once; a second video would have come up over
    // them and written its reward again as it ended.
    await game.frames(20);
    await press(game, [749, 545]);
    await until('the playground is open', () => events('scene', 'to', 'PlayGround').length === 1);
    await game.frames(240);
    assert.deepEqual(reward().map((e) => e.value), [true, false]);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});
