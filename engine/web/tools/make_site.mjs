#!/usr/bin/env node
// Lays out the browser site in one folder: the page (index.html and what it
// loads), the engine (roomclean.js/.wasm, linked there), the resources in
// one pack per group under packs/, the icons, the service worker stamped
// with this build's version, and files.json: the groups, their packs and
// the files in each.
//
// The groups come from playing the autoplay through the node harness and
// noting which files are opened where: "title" is what the first picture
// and the title need until the child's first touch, a room's group every
// file opened while it was being made or played, "menus" everything
// else (the page fetches it right after the first frame). A picture's 2x
// twin goes with its picture (the page fetches twins only for a screen
// dense enough to show them); any other file the autoplay never opens
// (the stand-in cards' pictures) goes with the menus.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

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
function roomNames() {
  const listing = execFileSync(process.execPath, ['--no-experimental-fetch', harness, '--list-rooms'], { encoding: 'utf8' });
  const names = [];
  for (const line of listing.split('\n').filter((l) => l !== '')) {
    const m = /^\d+ (\S+) (open|locked) \S+$/.exec(line);
    if (!m) throw new Error(`${harness} --list-rooms: cannot read "${line}"`);
    names.push(m[1]);
  }
  if (names.length === 0) throw new Error(harness + ' --list-rooms lists no rooms');
  return names;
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

// Which files each room opens, at a phone's and a tablet's frame size (the
// engine may pick pictures by density): from the moment its making begins
// until the next screen's does. Everything else is the menus'.
function groups(all) {
  const rooms = roomNames();
  const result = { title: new Set(), menus: new Set() };
  for (const room of rooms) result[room] = new Set();
  // Several seeds: each plays other praise voices.
  const runs = [1, 2, 3, 4, 5, 6].map((seed) => [String(seed), '1024x768']).concat([['1', '2048x1536']]);
  for (const [seed, frame] of runs) {
    const out = execFileSync(process.execPath, ['--no-experimental-fetch', '--require', path.join(here, 'track_opens.cjs'), harness,
      '--headless', '--autoplay', '--seed', seed, '--frame-size', frame, '--assets', resources], { maxBuffer: 1 << 28, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    // The title's first picture and all it needs until the child's first
    // touch: what is opened before anything happens after frame 0.
    let owner = result.title;
    let making = false; // between a room's "@room" and its scene switch
    for (const line of out.split('\n')) {
      if (owner === result.title && line.startsWith('{') && !line.includes('"f":0,')) owner = result.menus;
      if (line.startsWith('@room ')) {
        owner = result[line.slice(6)] || result.menus;
        making = true;
      } else if (line.startsWith('@open ')) {
        const file = line.slice(6);
        if (file.startsWith(resources + '/')) owner.add(file.slice(resources.length + 1));
      } else if (line.includes('"ev":"scene"')) {
        // A menu screen's switch: what follows is the menus' (a room's own
        // switch ends its making and what follows is still the room's).
        if (!making && owner !== result.title) owner = result.menus;
        making = false;
      }
    }
  }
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
  for (const f of result.title) result.menus.delete(f);
  for (const room of rooms) for (const f of [...result.title, ...result.menus]) result[room].delete(f);
  return Object.fromEntries(Object.entries(result).map(([k, v]) => [k, [...v].sort()]));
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
const catalogue = { engineBytes: fs.statSync(engine).size, groups: {} };
for (const [group, files] of Object.entries(groups(assets))) {
  const safe = group.replace(/[^A-Za-z0-9_-]/g, '_');
  catalogue.groups[group] = {
    pack: pack(safe, files.filter((f) => !f.startsWith('2x/'))),
    twins: pack(safe + '-2x', files.filter((f) => f.startsWith('2x/'))),
  };
}
fs.writeFileSync(path.join(site, 'files.json'), JSON.stringify(catalogue));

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
