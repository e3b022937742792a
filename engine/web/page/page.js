// The page around the game: it fetches the files (the menus' first, each
// room's when the child picks it), starts the engine, turns the browser's
// touches, mouse, keys, history and visibility into the engine's input,
// plays the sounds through Web Audio, keeps the settings in localStorage,
// and steps the game on its clock.
//
// The engine steps whole frames of 1/60 s, as many as the real clock (times
// ?speed) says are due, so a browser run replays exactly in the harness.
// Input is queued as it arrives and handed over before the next frame; the
// engine never hears of it in the middle of one.
//
// Options (query parameters): ?autoplay (?autoplay=3,1: only those rooms,
// in that order), ?speed=K, ?seed=N, ?ads (the stand-in adverts, off
// without it), ?no-ads (none, even with ?ads),
// ?trace (the harness's trace lines on the console), ?record (the input as
// a harness script, offered for download), ?frames=N (run N frames as fast
// as they go, then hold still: a picture of that moment, for tests).
'use strict';

(() => {
  // Input records handed to the engine: [kind, a, b, n] then n (id, x, y).
  // The same numbers are in engine/web/face.cpp.
  const Kind = { Touch: 1, Back: 2, Background: 3, Foreground: 4, Resize: 5, ContextLost: 6, ContextRestored: 7, FilesArrived: 8, HoldInput: 9 };
  const Phase = { Began: 0, Moved: 1, Ended: 2, Cancelled: 3 };
  // What roomclean_frame answers.
  const Status = { Playing: 0, Ended: 1 };
  const kFrameSeconds = 1 / 60;
  const kAssets = '/assets/';

  const page = (window.roomclean = {
    status: 'loading',
    exitStatus: null,
    framesStepped: 0,
    filesLoaded: 0,
    offlineReady: false,
  });

  // ---- options ----

  const query = new URLSearchParams(location.search);
  function positive(text, fallback) {
    const v = Number(text);
    return Number.isFinite(v) && v > 0 && v <= 1000 ? v : fallback;
  }
  const options = {
    autoplay: query.has('autoplay'),
    rooms: /^\d{1,3}(,\d{1,3})*$/.test(query.get('autoplay') || '') ? query.get('autoplay') : null,
    speed: query.has('speed') ? positive(query.get('speed'), 1) : 1,
    seed: /^\d{1,10}$/.test(query.get('seed') || '') && Number(query.get('seed')) <= 4294967295 ? query.get('seed') : null,
    ads: query.has('ads'),
    noAds: query.has('no-ads'),
    trace: query.has('trace'),
    record: query.has('record'),
    hold: /^\d{1,9}$/.test(query.get('frames') || '') ? Number(query.get('frames')) : null,
  };
  if (query.has('speed') && options.speed !== positive(query.get('speed'), -1)) console.warn('roomclean: ?speed wants a number above 0 (up to 1000); playing at 1');
  if (query.has('seed') && options.seed === null) console.warn('roomclean: ?seed wants a whole number from 0 to 4294967295; ignored');

  // ---- elements ----

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const loadingFill = loading.querySelector('.fill');
  const turn = document.getElementById('turn');
  const end = document.getElementById('end');
  const recordingLink = document.getElementById('recording');
  const cannot = document.getElementById('cannot');

  // ---- files ----

  let catalogue = null; // files.json: the groups of files and their packs
  const present = new Set(); // names written into the engine's file system
  let engine = null; // the emscripten module once it runs
  const waiting = []; // files fetched before the engine's file system exists

  function showLoading(fraction) {
    loading.hidden = false;
    loadingFill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
  }

  async function fetchBytes(url, onProgress) {
    let lastError = null;
    for (let attempt = 0; attempt < 3; ++attempt) {
      try {
        const response = await fetch(url);
        if (!response.ok) throw new Error(url + ': ' + response.status);
        if (!response.body || !onProgress) return new Uint8Array(await response.arrayBuffer());
        const reader = response.body.getReader();
        const parts = [];
        let length = 0;
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          parts.push(value);
          length += value.length;
          onProgress(value.length);
        }
        const bytes = new Uint8Array(length);
        let at = 0;
        for (const part of parts) {
          bytes.set(part, at);
          at += part.length;
        }
        return bytes;
      } catch (error) {
        lastError = error;
        await new Promise((resolve) => setTimeout(resolve, 300 * (attempt + 1)));
      }
    }
    throw lastError;
  }

  // The engine and the list of files come gzipped, since a plain static
  // server sends every file as it is stored: the page unpacks them as they
  // arrive (a server or browser that unpacked one already is told by its
  // first bytes). A browser that cannot unpack gets them as they are.
  const kPacked = typeof DecompressionStream === 'function';
  const packed = (name) => (kPacked ? name + '.gz' : name);
  const isGzip = (bytes) => bytes.length >= 2 && bytes[0] === 0x1f && bytes[1] === 0x8b;
  async function unpack(bytes) {
    if (!isGzip(bytes)) return bytes;
    return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer());
  }
  async function unpackStream(body) {
    const reader = body.getReader();
    const head = await reader.read();
    const whole = new ReadableStream({
      start(controller) {
        if (head.done) controller.close();
        else controller.enqueue(head.value);
      },
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) controller.close();
        else controller.enqueue(value);
      },
    });
    return !head.done && isGzip(head.value) ? whole.pipeThrough(new DecompressionStream('gzip')) : whole;
  }

  function store(name, bytes) {
    if (!engine) {
      waiting.push([name, bytes]);
      return;
    }
    const path = kAssets + name;
    const folder = path.slice(0, path.lastIndexOf('/'));
    engine.FS.mkdirTree(folder);
    engine.FS.writeFile(path, bytes);
  }

  // A pack is a group's files one after the other (files.json says which
  // and how long): one answer from the network for the whole group. The
  // files already here are kept as they are.
  const missing = (pack) => pack && pack.files.some(([name]) => !present.has(name));
  async function loadPack(pack, onProgress) {
    if (!missing(pack)) return;
    let bytes;
    try {
      bytes = await fetchBytes(pack.url, onProgress);
    } catch (error) {
      // The engine reports each missing file the way it reports any other.
      console.warn('roomclean: could not fetch ' + pack.url + ' (' + error.message + ')');
      return;
    }
    let at = 0;
    for (const [name, size] of pack.files) {
      if (!present.has(name)) {
        store(name, bytes.subarray(at, at + size));
        present.add(name);
        page.filesLoaded += 1;
      }
      at += size;
    }
    pictures.fromPack(pack, bytes);
  }

  // The pictures at twice the size (2x/) come only to a screen dense enough
  // to show them, as the engine picks them (1.25 pixels a point or more), and
  // after the pictures themselves: the screen shows at once, sharpening when
  // the twins are in.
  let dense = false;
  const group = (name) => (catalogue && catalogue.groups[name]) || {};
  let twinsComing = Promise.resolve();
  function twinsAfter(names) {
    if (!dense) return;
    twinsComing = twinsComing.then(async () => {
      const packs = names.map((n) => group(n).twins).filter(missing);
      for (const pack of packs) await loadPack(pack, () => {});
      if (packs.length > 0) queue.push([Kind.FilesArrived, 0, 0, 0]);
    });
  }

  // A room's files and those every room shares (the first room picked
  // brings them), with the loading picture up when they take more than a
  // moment; their twins follow, and then, once, the service worker's
  // offline copy of everything else.
  async function loadGroup(name) {
    const names = [...(group(name).needs || []), name];
    const packs = names.map((n) => group(n).pack).filter(missing);
    if (packs.length > 0) {
      const total = packs.reduce((n, p) => n + p.bytes, 0);
      let received = 0;
      const timer = setTimeout(() => showLoading(received / total), 150);
      await Promise.all(packs.map((pack) => loadPack(pack, (n) => {
        received += n;
        if (!loading.hidden) showLoading(received / total);
      })));
      clearTimeout(timer);
      loading.hidden = true;
    }
    twinsAfter(names);
    twinsComing.then(cacheTheRest);
    // A picture of a moment is the same however fast the files came.
    if (options.hold !== null) await twinsComing;
  }

  // ---- pictures, decoded by the browser ----

  // The browser decodes a picture off the page's thread (createImageBitmap)
  // when the renderer first asks for it, and the renderer uploads it band by
  // band once it is decoded (engine/web/gl_renderer.cpp); where the browser
  // cannot, the engine decodes it itself. The pixels are the file's own:
  // neither premultiplied nor colour-managed, as the engine decodes them.
  const kDecode = { premultiplyAlpha: 'none', colorSpaceConversion: 'none' };
  const Picture = { Coming: 0, Ready: 1, ByEngine: 2, NoFile: 3 };
  // A decoded picture nobody asks for is let go after a while (it is
  // decoded again if it ever is).
  const kKeepDecodedMs = 20000;
  const pictures = {
    decoding: new Map(), // path -> { bitmap, failed, done: Promise, at }
    start(path, blob) {
      const entry = { bitmap: null, failed: false, done: null, at: 0 };
      entry.done = createImageBitmap(blob, kDecode).then(
        (bitmap) => {
          if (this.decoding.get(path) !== entry) return bitmap.close();
          entry.bitmap = bitmap;
          entry.at = performance.now();
          this.sweepSoon();
        },
        () => {
          entry.failed = true;
        },
      );
      this.decoding.set(path, entry);
      return entry;
    },
    // Pictures of packs that arrived, in order, waiting for their decoding
    // to start: a few between frames, since making each one's blob takes the
    // page's thread a moment, those the renderer asked for first.
    queued: new Map(), // path -> its bytes
    wanted: new Set(),
    fromPack(pack, bytes) {
      if (typeof createImageBitmap !== 'function') return;
      let at = 0;
      for (const [name, size] of pack.files) {
        const path = kAssets + name;
        if (name.endsWith('.png') && !this.decoding.has(path)) this.queued.set(path, bytes.subarray(at, at + size));
        at += size;
      }
      this.pumpSoon();
    },
    pumping: false,
    pumpSoon() {
      if (this.pumping || this.queued.size === 0) return;
      this.pumping = true;
      setTimeout(() => {
        this.pumping = false;
        const until = performance.now() + 3;
        for (const path of [...this.wanted, ...this.queued.keys()]) {
          this.decode(path);
          if (performance.now() > until) break;
        }
        this.pumpSoon();
      }, 0);
    },
    decode(path) {
      const entry = this.decoding.get(path);
      if (entry) return entry;
      let bytes = this.queued.get(path);
      this.queued.delete(path);
      this.wanted.delete(path);
      try {
        if (!bytes) bytes = engine.FS.readFile(path);
      } catch (error) {
        return null;
      }
      return this.start(path, new Blob([bytes], { type: 'image/png' }));
    },
    sweeping: null,
    sweepSoon() {
      // A picture of a moment keeps them: it must find each one decoded.
      if (this.sweeping || options.hold !== null) return;
      this.sweeping = setTimeout(() => {
        this.sweeping = null;
        const now = performance.now();
        for (const [path, entry] of this.decoding)
          if (entry.bitmap && now - entry.at > kKeepDecodedMs) this.done(path);
        if ([...this.decoding.values()].some((e) => e.bitmap)) this.sweepSoon();
      }, kKeepDecodedMs / 2);
    },
    decodedAll() {
      for (const path of [...this.queued.keys()]) this.decode(path);
      return Promise.all([...this.decoding.values()].map((e) => e.done));
    },
    pending() {
      return this.queued.size > 0 || [...this.decoding.values()].some((e) => !e.bitmap && !e.failed);
    },
    // What the renderer hears: Picture, and the size once decoded.
    state(path, widthAt, heightAt) {
      if (typeof createImageBitmap !== 'function') return Picture.ByEngine;
      if (this.queued.has(path)) {
        this.wanted.add(path);
        return Picture.Coming;
      }
      const entry = this.decode(path);
      if (!entry) return Picture.NoFile;
      if (entry.failed) return Picture.ByEngine;
      if (!entry.bitmap) return Picture.Coming;
      engine.HEAP32[widthAt >> 2] = entry.bitmap.width;
      engine.HEAP32[heightAt >> 2] = entry.bitmap.height;
      return Picture.Ready;
    },
    // Into the texture bound now: the rows from `from` on, `count` of them
    // (WebGL 2 takes a band of a picture; WebGL 1 takes it whole, at once).
    rows(path, gl, from, count) {
      const entry = this.decoding.get(path);
      const bitmap = entry && entry.bitmap;
      if (!bitmap) return -1;
      const banded = typeof WebGL2RenderingContext !== 'undefined' && gl instanceof WebGL2RenderingContext;
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
      if (!banded || (from === 0 && count >= bitmap.height)) {
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
        return bitmap.height - from;
      }
      if (from === 0) gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, bitmap.width, bitmap.height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      const n = Math.min(count, bitmap.height - from);
      gl.pixelStorei(gl.UNPACK_SKIP_ROWS, from);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, from, bitmap.width, n, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
      gl.pixelStorei(gl.UNPACK_SKIP_ROWS, 0);
      return n;
    },
    // The renderer has it (or decoded it itself): the decoded copy goes.
    done(path) {
      const entry = this.decoding.get(path);
      if (entry && entry.bitmap) entry.bitmap.close();
      this.decoding.delete(path);
    },
    // Once a pack's pictures are decoded (the title's, for its first picture).
    decoded(pack) {
      if (!pack) return Promise.resolve();
      const paths = pack.files.map(([name]) => kAssets + name).filter((path) => this.queued.has(path) || this.decoding.has(path));
      return Promise.all(paths.map((path) => this.decode(path).done));
    },
  };

  // ---- sound ----

  // Browsers play sound only after a gesture: the first touch arms the
  // sound (what the game plays from then on is kept) and the context is
  // resumed on the touch's end, which browsers count as the gesture. A loop
  // started before that waits for it; a one-off sound from before is dropped.
  class Sound {
    constructor() {
      this.context = null;
      this.armed = false;
      this.unlocked = false;
      this.paused = false;
      this.buffers = new Map(); // path -> Promise<AudioBuffer|null>
      this.voices = new Map(); // id -> {source, stopped}
      this.waitingLoops = [];
      this.started = 0; // sources started, for the tests
    }

    arm() {
      if (this.armed) return;
      this.armed = true;
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.context = new Context();
      for (const args of this.waitingLoops.splice(0)) this.play(...args);
    }

    unlock() {
      this.arm();
      if (!this.context || this.unlocked) return;
      this.unlocked = true;
      if (!this.paused) this.context.resume().catch(() => {});
    }

    buffer(path) {
      let promise = this.buffers.get(path);
      if (!promise) {
        let bytes = null;
        try {
          bytes = engine.FS.readFile(path);
        } catch (error) {
          bytes = null; // the engine has logged the missing file
        }
        promise = bytes
          ? this.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength)).catch(() => {
              console.warn('roomclean: ' + path.slice(kAssets.length) + ' does not decode as sound');
              return null;
            })
          : Promise.resolve(null);
        this.buffers.set(path, promise);
      }
      return promise;
    }

    play(id, path, loop, pitch, pan, gain) {
      if (!this.armed) {
        if (loop) this.waitingLoops.push([id, path, loop, pitch, pan, gain]);
        return;
      }
      if (!this.context) return;
      const voice = { source: null, stopped: false };
      this.voices.set(id, voice);
      this.buffer(path).then((buffer) => {
        if (!buffer || voice.stopped) {
          this.voices.delete(id);
          return;
        }
        const ctx = this.context;
        const source = ctx.createBufferSource();
        source.buffer = buffer;
        source.loop = loop;
        source.playbackRate.value = pitch > 0 ? pitch : 1;
        const level = ctx.createGain();
        level.gain.value = Math.max(0, gain);
        source.connect(level);
        if (ctx.createStereoPanner) {
          const panner = ctx.createStereoPanner();
          panner.pan.value = Math.max(-1, Math.min(1, pan));
          level.connect(panner);
          panner.connect(ctx.destination);
        } else {
          level.connect(ctx.destination);
        }
        source.onended = () => {
          if (this.voices.get(id) === voice) this.voices.delete(id);
        };
        voice.source = source;
        source.start(0);
        this.started += 1;
      });
    }

    stop(id) {
      this.waitingLoops = this.waitingLoops.filter((args) => args[0] !== id);
      const voice = this.voices.get(id);
      if (!voice) return;
      voice.stopped = true;
      if (voice.source) voice.source.stop();
      this.voices.delete(id);
    }

    stopAll() {
      this.waitingLoops = [];
      for (const id of Array.from(this.voices.keys())) this.stop(id);
    }

    pauseAll() {
      this.paused = true;
      if (this.context) this.context.suspend().catch(() => {});
    }

    resumeAll() {
      this.paused = false;
      if (this.context && this.unlocked) this.context.resume().catch(() => {});
    }

    get state() {
      return this.context ? this.context.state : 'none';
    }
  }
  const sound = (page.sound = new Sound());

  // ---- settings ----

  const kSettingsKey = 'roomclean.settings';
  const settings = {
    read() {
      try {
        return window.localStorage.getItem(kSettingsKey);
      } catch (error) {
        return null;
      }
    },
    write(text) {
      try {
        window.localStorage.setItem(kSettingsKey, text);
        return true;
      } catch (error) {
        return false;
      }
    },
  };

  // ---- input ----

  const queue = [];
  const fingers = new Map(); // Touch.identifier -> the engine's touch id
  let nextFinger = 1;
  let mouseDown = false;
  let firstGesture = true;
  const buffer = { width: 1, height: 1 };

  function toPixels(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    const sx = r.width > 0 ? buffer.width / r.width : 1;
    const sy = r.height > 0 ? buffer.height / r.height : 1;
    return [(clientX - r.left) * sx, (clientY - r.top) * sy];
  }

  function pushTouches(phase, list) {
    const record = [Kind.Touch, phase, 0, list.length];
    for (const [id, x, y] of list) record.push(id, x, y);
    queue.push(record);
  }

  function onTouch(phase, event) {
    event.preventDefault();
    const list = [];
    for (const t of Array.from(event.changedTouches)) {
      let id = fingers.get(t.identifier);
      if (phase === Phase.Began) {
        id = nextFinger++;
        fingers.set(t.identifier, id);
      } else if (id === undefined) {
        continue;
      }
      if (phase === Phase.Ended || phase === Phase.Cancelled) fingers.delete(t.identifier);
      list.push([id, ...toPixels(t.clientX, t.clientY)]);
    }
    if (list.length > 0) pushTouches(phase, list);
  }

  // The touch's end is the gesture browsers honour for sound, full screen
  // and history.
  function gesture() {
    sound.unlock();
    holdHistory();
    if (!firstGesture) return;
    firstGesture = false;
    const root = document.documentElement;
    const standalone = window.matchMedia && window.matchMedia('(display-mode: standalone)').matches;
    if (!standalone && root.requestFullscreen && !document.fullscreenElement) {
      root
        .requestFullscreen({ navigationUI: 'hide' })
        .then(() => {
          // Where the browser lets the page have Escape in full screen
          // (Chromium: held down, it still leaves), Escape stays the back key.
          if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(() => {});
          return screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape');
        })
        .catch(() => {});
    }
  }

  // Elsewhere (WebKit, Firefox) Escape in full screen only leaves it, and
  // the page hears no key: the child pressed the back key, so leaving full
  // screen (the page never ends it itself) is the back key, once (not again
  // when the browser also handed over the Escape), unless the page is
  // going to the background, which leaves full screen too.
  let lastBackKey = -Infinity;
  document.addEventListener('fullscreenchange', () => {
    if (document.fullscreenElement || page.status !== 'playing' || document.visibilityState === 'hidden') return;
    if (performance.now() - lastBackKey < 500) return;
    queue.push([Kind.Back, 0, 0, 0]);
  });

  canvas.addEventListener('touchstart', (e) => {
    sound.arm();
    onTouch(Phase.Began, e);
  }, { passive: false });
  canvas.addEventListener('touchmove', (e) => onTouch(Phase.Moved, e), { passive: false });
  canvas.addEventListener('touchend', (e) => {
    onTouch(Phase.Ended, e);
    gesture();
  }, { passive: false });
  canvas.addEventListener('touchcancel', (e) => onTouch(Phase.Cancelled, e), { passive: false });

  // The mouse (and a pen) is one finger; touches come through the touch events.
  canvas.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'touch' || e.button !== 0) return;
    e.preventDefault();
    sound.arm();
    mouseDown = true;
    canvas.setPointerCapture(e.pointerId);
    pushTouches(Phase.Began, [[0, ...toPixels(e.clientX, e.clientY)]]);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (e.pointerType === 'touch' || !mouseDown) return;
    pushTouches(Phase.Moved, [[0, ...toPixels(e.clientX, e.clientY)]]);
  });
  const mouseUp = (phase) => (e) => {
    if (e.pointerType === 'touch' || !mouseDown) return;
    mouseDown = false;
    pushTouches(phase, [[0, ...toPixels(e.clientX, e.clientY)]]);
    gesture();
  };
  canvas.addEventListener('pointerup', mouseUp(Phase.Ended));
  canvas.addEventListener('pointercancel', mouseUp(Phase.Cancelled));

  for (const name of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'])
    document.addEventListener(name, (e) => e.preventDefault(), { passive: false });

  // Escape or Backspace is the back key.
  window.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape' && e.key !== 'Backspace') return;
    e.preventDefault();
    sound.unlock();
    holdHistory();
    lastBackKey = performance.now();
    if (!e.repeat) queue.push([Kind.Back, 0, 0, 0]);
  });

  // The browser's Back (the phone's and the tablet's back gesture): one page
  // of history belongs to the game, and going back from it is the back key;
  // the page puts it back each time. WebKit (every iPhone and iPad browser)
  // skips a page of history pushed without a gesture, so the first is
  // pushed within the first touch (or key); once the child has touched the
  // game, WebKit keeps the ones pushed after each back.
  let holding = false;
  function holdHistory() {
    if (holding) return;
    holding = true;
    history.pushState({ roomclean: true }, '');
  }
  window.addEventListener('popstate', () => {
    if (!holding || page.status === 'ended') return;
    holding = false;
    queue.push([Kind.Back, 0, 0, 0]);
    holdHistory();
  });

  // ---- background: hidden, or held in portrait ----

  let away = false;
  function updateAway() {
    const portrait = window.innerHeight > window.innerWidth;
    turn.hidden = !portrait || page.status === 'ended' || page.status === 'cannot';
    const nowAway = document.visibilityState === 'hidden' || portrait;
    if (nowAway === away) return;
    away = nowAway;
    queue.push([away ? Kind.Background : Kind.Foreground, 0, 0, 0]);
    // The frame loop stops while hidden: the news goes in at once.
    if (engine && !inFrame) runFrame(0);
  }
  document.addEventListener('visibilitychange', updateAway);
  window.addEventListener('pagehide', updateAway);

  // ---- the drawing buffer follows the canvas at the device's pixel density ----

  function resize(width, height) {
    width = Math.max(1, Math.round(width));
    height = Math.max(1, Math.round(height));
    if (width === buffer.width && height === buffer.height) return;
    buffer.width = canvas.width = width;
    buffer.height = canvas.height = height;
    queue.push([Kind.Resize, width, height, 0]);
  }
  function measure() {
    const r = canvas.getBoundingClientRect();
    resize(r.width * devicePixelRatio, r.height * devicePixelRatio);
    updateAway();
  }
  if (window.ResizeObserver) {
    // The exact device pixels where the browser knows them (a fractional
    // pixel ratio rounds differently per edge), else the size times the ratio.
    const observer = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      const exact = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      const width = entry.contentRect.width * devicePixelRatio;
      const height = entry.contentRect.height * devicePixelRatio;
      if (exact && Math.abs(exact.inlineSize - width) <= 2 && Math.abs(exact.blockSize - height) <= 2) resize(exact.inlineSize, exact.blockSize);
      else resize(width, height);
      updateAway();
    });
    try {
      observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch (error) {
      observer.observe(canvas);
    }
  }
  window.addEventListener('resize', measure);
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    queue.push([Kind.ContextLost, 0, 0, 0]);
  });
  canvas.addEventListener('webglcontextrestored', () => queue.push([Kind.ContextRestored, 0, 0, 0]));

  // ---- the frame loop ----

  let inFrame = false;
  let eventBuffer = 0;
  let eventCapacity = 0;
  let owed = 0;
  let lastTime = 0;

  function writeEvents(records) {
    let length = 0;
    for (const r of records) length += r.length;
    if (length > eventCapacity) {
      if (eventBuffer) engine._free(eventBuffer);
      eventCapacity = Math.max(256, length * 2);
      eventBuffer = engine._malloc(eventCapacity * 8);
    }
    const heap = engine.HEAPF64;
    let at = eventBuffer / 8;
    for (const r of records) for (const v of r) heap[at++] = v;
  }

  // While the menus' files are still coming (just after the first picture
  // on a slow network), touches and keys wait for them, and are not lost.
  let holdInput = false;
  const isInput = (r) => r[0] === Kind.Touch || r[0] === Kind.Back;

  async function runFrame(steps) {
    inFrame = true;
    const records = holdInput ? queue.filter((r) => !isInput(r)) : queue.splice(0);
    if (holdInput) queue.splice(0, queue.length, ...queue.filter(isInput));
    writeEvents(records);
    let status = Status.Playing;
    try {
      status = await engine.ccall('roomclean_frame', 'number', ['number', 'number', 'number'], [steps, eventBuffer, records.length], { async: true });
    } finally {
      inFrame = false;
    }
    // The game's own count of frames, the trace's "f".
    page.framesStepped = engine.ccall('roomclean_frames', 'number', [], []);
    for (const waiter of frameWaiters.splice(0)) {
      if (page.framesStepped >= waiter.at || status === Status.Ended) waiter.resolve(page.framesStepped);
      else frameWaiters.push(waiter);
    }
    if (status === Status.Ended) finish();
    return status;
  }

  // For tests and tools: resolves once n more frames have run (or the game ended).
  const frameWaiters = [];
  page.afterFrames = (n) =>
    new Promise((resolve) => {
      if (page.status === 'ended') resolve(page.framesStepped);
      else frameWaiters.push({ at: page.framesStepped + Math.max(1, n), resolve });
    });

  function tick(now) {
    if (page.status === 'ended') return;
    requestAnimationFrame(tick);
    if (inFrame) return; // a room's files are on their way
    const seconds = Math.min(Math.max(0, (now - lastTime) / 1000), 0.25);
    lastTime = now;
    if (!away) owed += (seconds * options.speed) / kFrameSeconds;
    // A stall never turns into a burst of more than a few frames.
    const most = Math.max(4, Math.ceil(options.speed * 4));
    let steps = Math.floor(owed);
    owed -= steps;
    if (steps > most) steps = most;
    if (options.hold !== null) {
      // Every picture decoded by the browser before a frame may draw it.
      if (pictures.pending()) return;
      // As fast as the frames go, up to the moment asked for; then the
      // picture holds still, though the page's own events (a restored
      // context, a resize) still reach it and redraw it.
      steps = Math.min(options.hold - page.framesStepped, 120);
      if (steps <= 0) {
        page.status = 'held';
        if (!queue.some((r) => !isInput(r))) return;
        steps = 0;
      }
    }
    if (steps === 0 && (queue.length === 0 || (holdInput && queue.every(isInput)))) return;
    runFrame(steps).catch((error) => {
      console.error(error);
      page.status = 'ended';
    });
  }

  function finish() {
    page.status = 'ended';
    page.exitStatus = engine.ccall('roomclean_exit_status', 'number', [], []);
    turn.hidden = true;
    offerRecording();
    // The back key closed the game: leave the page as an app would close,
    // when there is a page to go back to; else offer to play again.
    if (!options.autoplay && history.length > 2) {
      history.go(-2);
      return;
    }
    end.hidden = false;
  }
  document.getElementById('again').addEventListener('click', () => location.reload());

  // ---- recording ----

  function recordingText() {
    if (!engine || !options.record) return '';
    try {
      return engine.FS.readFile('/recording.txt', { encoding: 'utf8' });
    } catch (error) {
      return '';
    }
  }
  page.recording = recordingText;
  page.hasFile = (name) => present.has(name);
  page.engineMemory = () => (engine ? engine.HEAPU8.length : 0);
  page.pictureBytes = () => (engine ? engine.ccall('roomclean_picture_bytes', 'number', [], []) : 0);
  // Pictures uploaded as the browser decoded them, and as the engine did.
  page.pictureUploads = () => {
    const count = (fromBrowser) => (engine ? engine.ccall('roomclean_pictures_uploaded', 'number', ['number'], [fromBrowser]) : 0);
    return { browser: count(1), engine: count(0) };
  };
  // What the engine's frames cost, screen by screen (bench/web/figures.mjs).
  page.costs = () => {
    const text = engine.ccall('roomclean_costs', 'number', [], []);
    const out = JSON.parse(engine.UTF8ToString(text));
    engine._free(text);
    return out;
  };
  // The button at the bottom right gives the recording as it is when pressed.
  function offerRecording() {
    if (!options.record) return;
    if (recordingLink.href) URL.revokeObjectURL(recordingLink.href);
    recordingLink.href = URL.createObjectURL(new Blob([recordingText()], { type: 'text/plain' }));
  }
  recordingLink.hidden = !options.record;
  recordingLink.addEventListener('click', offerRecording);

  // ---- what the engine asks of the page (engine/web/*.cpp) ----

  const bridge = {
    sound,
    settings,
    // Only a plain web address opens, in a new tab that cannot reach back
    // (the grown-up's answer was a touch a moment ago: the browser allows it).
    openURL(url) {
      if (!/^https?:\/\/[^\s]+$/.test(url)) return false;
      window.open(url, '_blank', 'noopener,noreferrer');
      return true;
    },
    loadGroup,
    pictures,
    // A picture of a moment (?frames) has every picture in full, at its
    // density, whatever the clock says.
    exactPictures: options.hold !== null,
  };

  // ---- start ----

  // The game is laid out for landscape; a phone held upright still has one.
  function launchFrame() {
    return { width: Math.max(buffer.width, buffer.height), height: Math.min(buffer.width, buffer.height) };
  }

  function launchArguments() {
    const args = ['--assets', kAssets.slice(0, -1)];
    const frame = launchFrame();
    args.push('--frame-size', frame.width + 'x' + frame.height);
    if (options.seed !== null) args.push('--seed', options.seed);
    if (options.ads) args.push('--ads');
    if (options.noAds) args.push('--no-ads');
    if (options.autoplay) args.push('--autoplay');
    if (options.trace) args.push('--trace', 'console');
    if (options.record) args.push('--record', '/recording.txt');
    if (options.autoplay && options.rooms) args.push('--', '--rooms', options.rooms);
    return args;
  }

  // The offline copy (the worker caches the page and the engine as it
  // installs, then every pack the page has not fetched) comes once the room
  // the child picked is up, and behind whatever the page fetches, so that
  // on a slow line it never holds up the room being played.
  let restAsked = false;
  function cacheTheRest() {
    if (restAsked) return;
    restAsked = true;
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker
      .register('sw.js')
      .then(() => navigator.serviceWorker.ready)
      .then((registration) => {
        // The twins only for a screen that shows them.
        const ask = () => registration.active && registration.active.postMessage({ cache: 'everything', twins: dense, packed: kPacked });
        navigator.serviceWorker.addEventListener('message', (e) => {
          if (e.data === 'cached-everything') page.offlineReady = true;
        });
        ask();
      })
      .catch((error) => console.warn('roomclean: no offline copy (' + error.message + ')'));
  }

  // Where the game cannot run, the page says so (a picture for the child,
  // one line for the grown-up) instead of a loading bar that never ends.
  function cannotRun(line) {
    page.status = 'cannot';
    loading.hidden = true;
    turn.hidden = true;
    if (line) document.getElementById('cannot-why').textContent = line;
    cannot.hidden = false;
  }

  // A context on a canvas of its own, let go at once: the game's canvas
  // keeps the kind of context the engine asks for.
  function drawsWebGL() {
    try {
      const probe = document.createElement('canvas');
      const gl = probe.getContext('webgl2') || probe.getContext('webgl');
      const loser = gl && gl.getExtension('WEBGL_lose_context');
      if (loser) loser.loseContext();
      return Boolean(gl);
    } catch (error) {
      return false;
    }
  }

  async function start() {
    if (!drawsWebGL()) {
      cannotRun(null);
      return;
    }
    measure();
    showLoading(0);
    catalogue = JSON.parse(new TextDecoder().decode(await unpack(await fetchBytes(packed('files.json')))));
    const frame = launchFrame();
    // As the engine picks them (TextureCache::densityFor).
    dense = page.dense = Math.max(frame.width / 1024, frame.height / 768) >= 1.25;
    const titlePack = group('title').pack;
    const engineTotal = (kPacked ? catalogue.packedEngineBytes : catalogue.engineBytes) || 1;
    let engineReceived = 0;
    let menusReceived = 0;
    const progress = () => showLoading((engineReceived + menusReceived) / (engineTotal + (titlePack ? titlePack.bytes : 0)));
    // The engine compiles as it arrives; the game starts once the title's
    // files are in as well.
    const wasm = fetch(packed('roomclean.wasm')).then(async (response) => {
      if (!response.ok || !response.body) throw new Error('roomclean.wasm: ' + response.status);
      const reader = response.body.getReader();
      const counted = new ReadableStream({
        async pull(controller) {
          const { done, value } = await reader.read();
          if (done) {
            controller.close();
            return;
          }
          engineReceived += value.length;
          progress();
          controller.enqueue(value);
        },
      });
      return new Response(await unpackStream(counted), { headers: { 'Content-Type': 'application/wasm' } });
    });
    const glue = (kPacked ? fetchBytes(packed('roomclean.js')).then(unpack) : Promise.resolve(null)).then(
      (text) =>
        new Promise((resolve, reject) => {
          const tag = document.createElement('script');
          tag.src = text ? URL.createObjectURL(new Blob([text], { type: 'text/javascript' })) : 'roomclean.js';
          tag.onload = resolve;
          tag.onerror = () => reject(new Error('roomclean.js did not load'));
          document.head.appendChild(tag);
        }),
    );
    let title = loadPack(titlePack, (n) => {
      menusReceived += n;
      progress();
    });
    // The title's pictures start decoding the moment they are in, beside
    // the engine's start.
    const titleDecoded = title.then(() => pictures.decoded(titlePack));
    // A picture of a moment (?frames) is the same picture however fast the
    // files came: everything the menus show is in before the first frame.
    if (options.hold !== null) {
      title = title.then(() => loadPack(group('menus').pack, () => {}));
      twinsAfter(['title', 'menus']);
      title = title.then(() => twinsComing);
    }
    await glue;

    const module = {
      arguments: launchArguments(),
      canvas,
      bridge,
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      instantiateWasm(imports, receive) {
        wasm
          .then((response) => WebAssembly.instantiateStreaming(response, imports))
          .then((result) => receive(result.instance, result.module))
          .catch((error) => {
            console.warn('roomclean: the engine did not start (' + error.message + ')');
            cannotRun('The game did not start here. Reloading the page may help.');
          });
        return {};
      },
      preRun: [
        (m) => {
          engine = m;
          for (const [name, bytes] of waiting.splice(0)) store(name, bytes);
          m.addRunDependency('the title\'s files');
          title.then(() => m.removeRunDependency('the title\'s files'));
        },
      ],
    };
    engine = await window.RoomClean(module);
    const launched = engine.ccall('roomclean_launched', 'number', [], []);
    if (!launched) {
      console.warn('roomclean: the game did not start');
      cannotRun(drawsWebGL() ? 'The game did not start here. Reloading the page may help.' : null);
      return;
    }
    page.status = 'playing';
    lastTime = performance.now();
    // The rest of the menus come after the first picture; until they are
    // in, touches wait, and so does the game's own player.
    holdInput = missing(group('menus').pack);
    if (holdInput) queue.push([Kind.HoldInput, 1, 0, 0]);
    // The title's pictures decoded by the browser, all at once, for the
    // first picture (for a picture of a moment, all it has).
    await (options.hold !== null ? pictures.decodedAll() : titleDecoded);
    await runFrame(0); // the first picture
    loading.hidden = true;
    page.firstFrameAt = performance.now();
    requestAnimationFrame(tick);
    await loadPack(group('menus').pack, () => {});
    if (holdInput) queue.push([Kind.HoldInput, 0, 0, 0]);
    holdInput = false;
    page.menusAt = performance.now();
    twinsAfter(['title', 'menus']);
  }

  start().catch((error) => {
    page.status = 'ended';
    console.warn('roomclean: ' + error.message);
  });
})();
