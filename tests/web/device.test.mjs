// What a child's phone or tablet does around the game: sound after the
// first touch, settings kept across reloads, the device held upright, the
// back gesture, the page hidden.
import assert from 'node:assert/strict';

import { newContext, setVisibility, test, traceLines } from './fixture.mjs';

const kPlay = [539, 427]; // the title's play button

// The title takes its touches a moment after it appears.
async function titleReady(game) {
  await game.waitFor(() => window.roomclean && window.roomclean.status === 'playing');
  await game.frames(60);
}

const tap = (game, [x, y]) => game.tap(x, y);
const frames = (game, n) => game.frames(n);
const settingsStored = (game) => game.evaluate(() => localStorage.getItem('roomclean.settings'));

test('the sound starts with the first tap, what is played after it reaches the audio context, and the page asks for full screen', async () => {
  const context = await newContext('phone');
  try {
    // Headless, the browser may refuse full screen: the asking is what is seen.
    context.init(() => {
      window.fullScreenAsked = 0;
      Element.prototype.requestFullscreen = function () {
        window.fullScreenAsked += 1;
        return Promise.reject(new Error('not in this test'));
      };
    });
    const game = await context.openGame('seed=1');
    await game.waitFor(() => window.roomclean.status === 'playing');
    await frames(game, 30);
    assert.equal(await game.evaluate(() => window.roomclean.sound.state), 'none', 'no sound before a gesture');
    await tap(game, kPlay);
    // The play button's click, played on the touch's first frame.
    await game.waitFor(() => window.roomclean.sound.started > 0 && window.roomclean.sound.state === 'running');
    await tap(game, [100, 100]);
    assert.equal(await game.evaluate(() => window.fullScreenAsked), 1, 'asked on the first tap only');

    // What the engine asks of the sound: a loop plays until stopped, stop
    // all stops every voice, pause and resume hold and free the whole mix.
    const sound = (script) => game.evaluate(script);
    await sound(() => window.roomclean.sound.play(9001, '/assets/play_btn_click.mp3', true, 1.5, -0.5, 0.5));
    await sound(() => window.roomclean.sound.play(9002, '/assets/play_btn_click.mp3', false, 1, 0.5, 1));
    await game.waitFor(() => window.roomclean.sound.voices.get(9001) && window.roomclean.sound.voices.get(9001).source);
    const loop = await sound(() => {
      const s = window.roomclean.sound.voices.get(9001).source;
      return { loop: s.loop, rate: s.playbackRate.value };
    });
    assert.deepEqual(loop, { loop: true, rate: 1.5 });
    await sound(() => window.roomclean.sound.stop(9001));
    assert.equal(await sound(() => window.roomclean.sound.voices.has(9001)), false);
    await sound(() => window.roomclean.sound.pauseAll());
    await game.waitFor(() => window.roomclean.sound.state === 'suspended');
    await sound(() => window.roomclean.sound.resumeAll());
    await game.waitFor(() => window.roomclean.sound.state === 'running');
    await sound(() => window.roomclean.sound.stopAll());
    assert.equal(await sound(() => window.roomclean.sound.voices.size), 0);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('settings survive a reload, an odd entry costs only itself, and a damaged stored value reads as empty with a log line', async () => {
  const context = await newContext('tablet');
  const kLockedPlayground = [749, 545];
  const kWatch = [645, 294];
  // From the title: the locked playground's pop-up, its watch button, and
  // the reward taken (written back as false).
  const askForTheVideo = async (game) => {
    await tap(game, kPlay);
    await frames(game, 60);
    await tap(game, kLockedPlayground);
    await frames(game, 30);
    await tap(game, kWatch);
    await game.waitFor(() => JSON.parse(localStorage.getItem('roomclean.settings')).AllowApplovin === false);
  };
  const rewardEvents = (game) =>
    traceLines(game.messages).filter((l) => l.includes('"key":"AllowApplovin"')).map((l) => JSON.parse(l).value);
  try {
    // The reward video watched: the host writes the reward, the room
    // selection takes it; both land in the browser's storage.
    const game = await context.openGame('seed=1&trace&speed=4');
    await titleReady(game);
    await askForTheVideo(game);
    assert.deepEqual(rewardEvents(game), [true, false]);
    assert.deepEqual(JSON.parse(await settingsStored(game)), { AllowApplovin: false, rectads: false });

    // A reward the host wrote while the game was away is read after a
    // reload: asked for the video, the room selection finds it at once,
    // before the stand-in video has played.
    await game.evaluate(() => localStorage.setItem('roomclean.settings', '{"AllowApplovin":true,"rectads":false}'));
    game.messages.length = 0;
    await game.reload();
    await titleReady(game);
    // The title's own flush (the exit pop-up's flag) keeps what it did not set.
    assert.deepEqual(JSON.parse(await settingsStored(game)), { AllowApplovin: true, rectads: false });
    await askForTheVideo(game);
    assert.equal(rewardEvents(game)[0], false);

    // An entry the game cannot read (a key that is half a surrogate pair)
    // costs only itself, and a byte-order mark nothing: the reward is kept.
    game.messages.length = 0;
    await game.page.evaluate(() =>
      localStorage.setItem('roomclean.settings', '\uFEFF{"\\ud800":true,"AllowApplovin":true}'),
    );
    await game.page.reload();
    await titleReady(game);
    const odd = traceLines(game.messages).map((l) => JSON.parse(l)).find((e) => e.ev === 'log' && e.tag === 'settings');
    assert.ok(odd && /keys are not text/.test(odd.text), JSON.stringify(odd));
    assert.deepEqual(JSON.parse(await settingsStored(game)), { AllowApplovin: true, rectads: false });

    game.messages.length = 0;
    await game.evaluate(() => localStorage.setItem('roomclean.settings', '{"AllowApplovin":tru'));
    await game.reload();
    await titleReady(game);
    const said = traceLines(game.messages).map((l) => JSON.parse(l)).find((e) => e.ev === 'log' && e.tag === 'settings');
    assert.ok(said && /damaged .*read as empty/.test(said.text), JSON.stringify(said));
    assert.deepEqual(JSON.parse(await settingsStored(game)), { rectads: false }, 'the next flush writes it whole again');
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

test('held upright the game shows the turning picture and waits until it is turned', async () => {
  const context = await newContext('phone', { viewport: { width: 390, height: 844 } });
  try {
    const game = await context.openGame('seed=1&trace');
    await game.waitFor(() => window.roomclean.status === 'playing');
    assert.equal(await game.evaluate(() => !document.getElementById('turn').hidden), true);
    // A good while of display frames, and not one frame of the game.
    await game.evaluate(() => new Promise((resolve) => {
      let left = 60;
      const next = () => (--left === 0 ? resolve() : requestAnimationFrame(next));
      requestAnimationFrame(next);
    }));
    assert.equal(await game.evaluate(() => window.roomclean.framesStepped), 0);

    await game.resize({ width: 844, height: 390 });
    await frames(game, 30);
    assert.equal(await game.evaluate(() => !document.getElementById('turn').hidden), false);
    const size = await game.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    assert.deepEqual(size, [844 * 3, 390 * 3]);
    const events = traceLines(game.messages).map((l) => JSON.parse(l).ev);
    assert.ok(events.indexOf('stopAnimation') >= 0 && events.indexOf('startAnimation') > events.indexOf('stopAnimation'), events.join(' '));
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});

// The browser's own Back is the iPad's and the phone's back gesture. WebKit
// skips a page of history pushed without a gesture, and would leave the
// game: the game holds its page from within the first touch, and again
// after each back.
test('the browser\'s Back (the back gesture) and Escape are the back key each time, and at the title leave the game; a hidden page is the game in the background', async () => {
  const context = await newContext('tablet');
  try {
    const game = await context.openGame('seed=1&trace');
    await titleReady(game);
    const scenes = () => traceLines(game.messages).filter((l) => l.includes('"ev":"scene"')).map((l) => JSON.parse(l).to);
    const onTheGame = () => game.evaluate(() => location.pathname !== '/elsewhere.html' && Boolean(window.roomclean));
    const expected = ['Mainscreen'];
    // From the room selection back to the title: by the browser's Back,
    // twice, and by Escape.
    for (const how of ['Back', 'Back again', 'Escape']) {
      await tap(game, kPlay);
      await frames(game, 60);
      if (how === 'Escape') await game.key('Escape');
      else await game.back();
      assert.ok(await onTheGame(), `${how} from the room selection left the game`);
      await frames(game, 60);
      expected.push('LevelScreen', 'Mainscreen');
      assert.deepEqual(scenes(), expected, how);
    }

    // The page hidden (another app in front), then shown again: the game
    // goes to the background and comes back.
    await setVisibility(game, 'hidden');
    await setVisibility(game, 'visible');
    await frames(game, 10);
    const events = traceLines(game.messages).map((l) => JSON.parse(l).ev);
    assert.ok(events.includes('stopAnimation') && events.includes('startAnimation'), events.join(' '));
    assert.deepEqual(game.errors, []);

    // Back at the title closes the game, as an app closes: the browser goes
    // back to the page the child came from.
    await game.back();
    await game.waitFor(() => location.pathname === '/elsewhere.html', null, 30000);
  } finally {
    await context.close();
  }
});

// WebKit and Firefox end full screen on Escape and give the page no key:
// that Escape is still the back key, and only one.
test('Escape in full screen is the back key at the first press, once', async () => {
  const context = await newContext('tablet', { fullScreen: true });
  try {
    const game = await context.openGame('seed=1&trace');
    await titleReady(game);
    // The first tap asks for full screen (granted here in every engine).
    await tap(game, kPlay);
    await game.waitFor(() => document.fullscreenElement !== null, null, 30000);
    await frames(game, 60);
    const scenes = () => traceLines(game.messages).filter((l) => l.includes('"ev":"scene"')).map((l) => JSON.parse(l).to);
    assert.deepEqual(scenes(), ['Mainscreen', 'LevelScreen']);
    await game.key('Escape');
    for (let i = 0; i < 300 && scenes().length < 3; ++i) await frames(game, 10);
    await frames(game, 60);
    assert.deepEqual(scenes(), ['Mainscreen', 'LevelScreen', 'Mainscreen'], 'one back, from the room selection to the title');
    assert.equal(await game.evaluate(() => window.roomclean.status), 'playing', 'and not a second one, which closes the game');
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
  }
});
