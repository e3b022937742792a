#!/usr/bin/env node
// Lays out the browser site in one folder: the page (index.html and what it
// loads), the engine (roomclean.js/.wasm, linked there), the resources in
// one pack per group under packs/, the icons, the service worker stamped
// with this build's version, and files.json: the groups, their packs and
// the files in each.
//
// The groups come from playing the autoplay through the node harness and
// noting which files are opened where, with each room in turn the child's
// first (a child may pick any room first): "title" is what the first
// picture and the title need until the child's first touch, "menus" what
// the other menu screens open (the page fetches it right after the first
// frame), "rooms" what more than one room opens (the kit: panel, bin,
// arrows, the settings panel and the exit pop-up, the praise voices) and
// each room's group what only that room opens. A room's files come with the
// "rooms" group when the child picks it. A file that a room opens in some
// runs and not in others (chosen at random, like a praise voice) may be
// wanted in any room: it goes with "rooms". A picture's 2x twin goes with
// its picture (the page fetches twins only for a screen dense enough to show
// them); any other file the autoplay never opens (the stand-in cards'
// pictures) goes with the menus.
//
// Then every file opened in other runs (all the rooms in the room
// selection's order and in the reverse order) is checked against what the
// page would have fetched by then: the build fails on a file the game can
// open that no pack brings in time.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));

function option(name) {
  const at = process.argv.indexOf('--' + name);
  if (at < 0 || at + 1 >= process.argv.length) {
    console.error(`make_site.mjs: --${name} is needed`);
    process.exit(2);
  }
  return path.resolve(process.argv[at + 1]);
}

const harness = option('harness');
const resources = option('resources');
const page = option('page');
const icons = option('icons');
const engine = option('engine');
const site = option('site');

// The rooms, as the game lists them (`--list-rooms`: number, the class of
// the room's layer, open or locked, short name; one room a line).
function rooms() {
  const listing = execFileSync(process.execPath, ['--no-experimental-fetch', harness, '--list-rooms'], { encoding: 'utf8' });
  const list = [];
  for (const line of listing.split('\n').filter((l) => l !== '')) {
    const m = /^(\d+) (\S+) (open|locked) \S+$/.exec(line);
    if (!m) throw new Error(`${harness} --list-rooms: cannot read "${line}"`);
    list.push({ number: m[1], name: m[2] });
  }
  if (list.length === 0) throw new Error(harness + ' --list-rooms lists no rooms');
  return list;
}

function listFiles(dir, prefix = '') {
  const out = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const name = prefix + entry.name;
    if (entry.isDirectory()) out.push(...listFiles(path.join(dir, entry.name), name + '/'));
    else if (entry.isFile()) out.push(name);
  }
  return out.sort();
}

// One autoplay through the node harness: the resources it opened, in
// order, each with the screen it was opened for: "title" until anything
// happens after frame 0, a room's class from the moment its making begins
// until the next menu screen is made, "menus" the rest.
function tracedRun(args) {
  const out = execFileSync(process.execPath, ['--no-experimental-fetch', '--require', path.join(here, 'track_opens.cjs'), harness,
    '--headless', '--autoplay', '--assets', resources, ...args], { maxBuffer: 1 << 28, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  const opens = [];
  let screen = 'title';
  let making = false; // between a room's "@room" and its scene switch
  for (const line of out.split('\n')) {
    if (screen === 'title' && line.startsWith('{') && !line.includes('"f":0,')) screen = 'menus';
    if (line.startsWith('@room ')) {
      screen = line.slice(6);
      making = true;
    } else if (line.startsWith('@open ')) {
      const file = line.slice(6);
      if (file.startsWith(resources + '/')) opens.push({ file: file.slice(resources.length + 1), screen });
    } else if (line.includes('"ev":"scene"')) {
      // A menu screen's switch: what follows is the menus' (a room's own
      // switch ends its making and what follows is still the room's).
      if (!making && screen !== 'title') screen = 'menus';
      making = false;
    }
  }
  return opens;
}

const autoplayRuns = (list, seeds, frame = '1024x768') =>
  seeds.map((seed) => ['--seed', String(seed), '--frame-size', frame, '--', '--rooms', list.join(',')]);

// Which files each group holds, from runs with each room first: at a
// phone's and a tablet's frame size (the engine may pick pictures by
// density), and at several seeds (each plays other praise voices).
function groups(all, roomList) {
  const names = roomList.map((r) => r.name);
  const title = new Set(), menus = new Set(), shared = new Set();
  const seen = {}, always = {};
  for (const room of roomList) {
    const runs = autoplayRuns([room.number], [1, 2, 3, 4, 5, 6, 7]).concat(autoplayRuns([room.number], [1], '2048x1536'));
    for (const args of runs) {
      const inRoom = new Set();
      for (const { file, screen } of tracedRun(args)) {
        if (screen === 'title') title.add(file);
        else if (screen === 'menus') menus.add(file);
        else if (screen === room.name) inRoom.add(file);
      }
      seen[room.name] = new Set([...(seen[room.name] || []), ...inRoom]);
      always[room.name] = always[room.name] ? new Set([...always[room.name]].filter((f) => inRoom.has(f))) : inRoom;
    }
  }
  for (const name of names)
    for (const f of seen[name]) if (!always[name].has(f) || names.some((other) => other !== name && seen[other].has(f))) shared.add(f);
  const result = { title, menus, rooms: shared };
  for (const name of names) result[name] = new Set([...seen[name]].filter((f) => !shared.has(f)));
  // A picture's twin at twice the size (2x/) is read when it is first drawn,
  // which the harness never does: it goes where its picture goes.
  // Anything else the autoplay never opens (the stand-in cards' pictures,
  // which the harness never shows) may be wanted on any screen: it goes
  // with the menus, which are in right after the first picture.
  const opened = new Set(Object.values(result).flatMap((s) => [...s]));
  for (const f of all.filter((f) => !opened.has(f))) {
    const twinOf = f.startsWith('2x/') ? f.slice(3) : null;
    const homes = Object.keys(result).filter((g) => twinOf !== null && result[g].has(twinOf));
    for (const g of homes.length > 0 ? homes : ['menus']) result[g].add(f);
  }
  // Each file in the first group the page fetches that has it.
  const order = Object.keys(result);
  order.forEach((g, i) => {
    for (const later of order.slice(i + 1)) for (const f of result[g]) result[later].delete(f);
  });
  return Object.fromEntries(Object.entries(result).map(([k, v]) => [k, [...v].sort()]));
}

// The groups the page has fetched by the time the screen opens its files:
// the title's first, the menus' before the first touch is let through, a
// room's with the groups it needs when the child picks it (and they stay).
function checkGroups(catalogue, all, roomList) {
  const home = new Map();
  const problems = [];
  for (const [group, g] of Object.entries(catalogue.groups))
    for (const pack of [g.pack, g.twins])
      for (const [file] of pack ? pack.files : []) {
        if (home.has(file)) problems.push(`${file} is in the packs of ${home.get(file)} and of ${group}`);
        home.set(file, group);
      }
  for (const f of all) if (!home.has(f)) problems.push(`${f} is in no pack`);
  const list = roomList.map((r) => r.number);
  for (const args of [autoplayRuns(list, [1])[0], autoplayRuns([...list].reverse(), [2])[0], autoplayRuns(list, [3], '2048x1536')[0]]) {
    const fetched = new Set(['title']);
    for (const { file, screen } of tracedRun(args)) {
      if (screen === 'menus') fetched.add('menus');
      else if (screen !== 'title') for (const g of [...(catalogue.groups[screen].needs || []), screen]) fetched.add(g);
      if (!fetched.has(home.get(file)))
        problems.push(`${file}, opened in ${screen} (autoplay ${args.join(' ')}), is in the ${home.get(file)} pack, not fetched by then`);
    }
  }
  if (problems.length > 0) {
    console.error('make_site.mjs: the packs do not bring every file in time:\n  ' + [...new Set(problems)].join('\n  '));
    process.exit(1);
  }
}

function copy(from, to) {
  fs.mkdirSync(path.dirname(to), { recursive: true });
  fs.copyFileSync(from, to);
}

const assets = listFiles(resources);
for (const old of ['assets', 'packs']) fs.rmSync(path.join(site, old), { recursive: true, force: true });
for (const f of ['index.html', 'page.js', 'page.css', 'manifest.webmanifest']) copy(path.join(page, f), path.join(site, f));
copy(path.join(icons, 'scalable/apps/com.brimwellstudio.roomclean.svg'), path.join(site, 'icon.svg'));
copy(path.join(icons, '192x192/apps/com.brimwellstudio.roomclean.png'), path.join(site, 'icon-192.png'));
copy(path.join(icons, '512x512/apps/com.brimwellstudio.roomclean.png'), path.join(site, 'icon-512.png'));

// Each group comes as one file (a pack: its files one after the other), so
// a phone on a slow network waits for one answer, not for dozens; the 2x
// twins come in a pack of their own, after.
function pack(name, files) {
  if (files.length === 0) return null;
  const url = `packs/${name}.pack`;
  const parts = files.map((f) => fs.readFileSync(path.join(resources, f)));
  fs.mkdirSync(path.join(site, 'packs'), { recursive: true });
  fs.writeFileSync(path.join(site, url), Buffer.concat(parts));
  return { url, bytes: parts.reduce((n, p) => n + p.length, 0), files: files.map((f, i) => [f, parts[i].length]) };
}
const roomList = rooms();
const catalogue = { engineBytes: fs.statSync(engine).size, rooms: roomList, groups: {} };
for (const [group, files] of Object.entries(groups(assets, roomList))) {
  const safe = group.replace(/[^A-Za-z0-9_-]/g, '_');
  catalogue.groups[group] = {
    pack: pack(safe, files.filter((f) => !f.startsWith('2x/'))),
    twins: pack(safe + '-2x', files.filter((f) => f.startsWith('2x/'))),
  };
}
for (const room of roomList) catalogue.groups[room.name].needs = ['rooms'];
checkGroups(catalogue, assets, roomList);
// The engine and the list of files gzipped as well, for the page to unpack
// (a plain static server compresses nothing).
const gzip = (file) => {
  const packed = zlib.gzipSync(fs.readFileSync(path.join(site, file)), { level: 9 });
  fs.writeFileSync(path.join(site, file + '.gz'), packed);
  return packed.length;
};
for (const file of ['roomclean.js', 'page.js']) gzip(file);
catalogue.packedEngineBytes = gzip('roomclean.wasm');
fs.writeFileSync(path.join(site, 'files.json'), JSON.stringify(catalogue));
gzip('files.json');

// The version changes whenever any file of the site does.
const hash = createHash('sha256');
for (const f of listFiles(site).filter((f) => f !== 'sw.js')) {
  hash.update(f + '\0');
  hash.update(fs.readFileSync(path.join(site, f)));
}
const version = hash.digest('hex').slice(0, 16);
fs.writeFileSync(path.join(site, 'sw.js'), fs.readFileSync(path.join(page, 'sw.js'), 'utf8').replace('@VERSION@', version));

const sizes = Object.entries(catalogue.groups)
  .map(([k, g]) => `${k} ${g.pack ? g.pack.files.length : 0}+${g.twins ? g.twins.files.length : 0}`)
  .join(', ');
console.log(`site ${version} in ${site}: ${assets.length} files in packs (${sizes})`);
