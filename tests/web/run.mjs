#!/usr/bin/env node
// The browser tests: node tests/web/run.mjs --site DIR --harness JS --native BIN
//   [--engines chromium,webkit,firefox] [--only=NAME] [--name=PATTERN]
// (bash scripts/web.sh test passes the first three). Each engine runs every
// *.test.mjs here (those whose file name holds NAME with --only; the tests
// whose name matches PATTERN with --name) in a process of its own, the
// engines side by side (WEB_ENGINES_AT_ONCE=1: one after the other); at the
// end a table says which test passed, failed or was skipped in which
// engine, and the lock-step autoplay's traces of the engines are held
// against each other.
// The exit status is non-zero when any test failed in any engine.
// WEB_ENGINES=chromium,firefox chooses engines as --engines does.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after } from 'node:test';
import { fileURLToPath } from 'node:url';

import { kEngines, missingFor } from './engines.mjs';
import { closeAll, configure, paths } from './fixture.mjs';

function option(name, fallback) {
  const at = process.argv.indexOf('--' + name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const file = (name, fallback) => path.resolve(option(name, fallback));

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const only = process.argv.find((a) => a.startsWith('--only='));
const named = process.argv.find((a) => a.startsWith('--name='));
configure({
  site: file('site', path.join(root, 'build-web/site')),
  harness: file('harness', path.join(root, 'build-web/roomclean-node.js')),
  native: file('native', path.join(root, 'build/roomclean')),
  resources: path.join(root, 'resources'),
  out: option('out', null),
});
if (!fs.existsSync(path.join(paths.site, 'index.html'))) {
  console.error('no site to test: bash scripts/web.sh build');
  process.exit(2);
}

if (process.env.ROOMCLEAN_ENGINE) {
  // One engine's run, in a process of its own.
  after(closeAll);
  for (const name of fs.readdirSync(here).filter((f) => f.endsWith('.test.mjs')).sort())
    if (!only || name.includes(only.slice(7))) await import(path.join(here, name));
} else {
  const engines = (option('engines', process.env.WEB_ENGINES || kEngines.join(','))).split(',').filter((e) => e);
  const unknown = engines.filter((e) => !kEngines.includes(e));
  const missing = engines.map(missingFor).filter((m) => m);
  if (unknown.length > 0 || missing.length > 0) {
    console.error(unknown.length > 0 ? `no engine called ${unknown.join(', ')} (${kEngines.join(', ')})`
      : `missing: ${missing.join(', ')} (bash scripts/install-deps.sh web-test)`);
    process.exit(2);
  }
  const out = paths.out ? path.resolve(paths.out) : fs.mkdtempSync(path.join(os.tmpdir(), 'roomclean-web-tests-'));
  fs.mkdirSync(out, { recursive: true });
  const results = {};
  const times = {};
  let failed = false;
  // The engines run side by side (their tests wait on the game's frames far
  // more than they use the processor); each one's report is printed whole
  // once it is done. WEB_ENGINES_AT_ONCE=1 runs them one after the other,
  // their reports as they come.
  const atOnce = Math.max(1, Number(process.env.WEB_ENGINES_AT_ONCE) || engines.length);
  async function runEngine(name) {
    const table = path.join(out, `${name}-results.jsonl`);
    fs.rmSync(table, { force: true });
    fs.rmSync(path.join(out, `${name}-lockstep-trace.txt`), { force: true });
    const args = [...(named ? ['--test-name-pattern=' + named.slice(7)] : []), '--test-reporter=spec', '--test-reporter-destination=stdout',
      `--test-reporter=${path.join(here, 'reporter.mjs')}`, `--test-reporter-destination=${table}`,
      fileURLToPath(import.meta.url), '--site', paths.site, '--harness', paths.harness, '--native', paths.native, '--out', out];
    if (only) args.push(only);
    const head = `\n==== the browser tests in ${name} ====`;
    if (atOnce === 1) console.log(head);
    const begun = Date.now();
    const said = [];
    const status = await new Promise((resolve) => {
      const child = spawn(process.execPath, args, {
        stdio: atOnce === 1 ? 'inherit' : ['ignore', 'pipe', 'pipe'],
        env: { ...process.env, ROOMCLEAN_ENGINE: name },
      });
      if (atOnce !== 1) for (const stream of [child.stdout, child.stderr]) stream.on('data', (d) => said.push(d));
      child.on('close', (code, signal) => resolve(signal ? 1 : code));
    });
    if (atOnce !== 1) console.log(head + '\n' + Buffer.concat(said).toString());
    times[name] = (Date.now() - begun) / 1000;
    results[name] = fs.existsSync(table) ? fs.readFileSync(table, 'utf8').split('\n').filter((l) => l).map((l) => JSON.parse(l)) : [];
    if (status !== 0) failed = true;
    if (status !== 0 && !results[name].some((r) => r.result === 'fail'))
      results[name].push({ name: `(the run in ${name} stopped with status ${status})`, result: 'fail' });
  }
  const waiting = [...engines];
  await Promise.all(Array.from({ length: Math.min(atOnce, engines.length) }, async () => {
    while (waiting.length > 0) await runEngine(waiting.shift());
  }));

  // The lock-step autoplay in every engine draws the same frames: their
  // traces, kept by each run, are one and the same, byte for byte.
  const traces = engines.map((name) => [name, path.join(out, `${name}-lockstep-trace.txt`)]).filter(([, f]) => fs.existsSync(f));
  if (traces.length > 1) {
    const [first, firstFile] = traces[0];
    const reference = fs.readFileSync(firstFile);
    for (const [name, f] of traces.slice(1)) {
      const same = reference.equals(fs.readFileSync(f));
      if (!same) failed = true;
      console.log(`the lock-step autoplay's trace in ${name} ${same ? 'is' : 'is NOT'} byte for byte the one in ${first}`);
    }
  }

  const names = [];
  for (const name of engines) for (const r of results[name]) if (!names.includes(r.name)) names.push(r.name);
  const mark = { pass: 'pass', fail: 'FAIL', skip: '-' };
  const width = Math.max(...names.map((n) => n.length), 10);
  console.log('\n' + 'test'.padEnd(width) + engines.map((e) => '  ' + e.padEnd(8)).join(''));
  for (const n of names) {
    const cells = engines.map((e) => {
      const r = results[e].find((x) => x.name === n);
      return '  ' + (r ? mark[r.result] : '?').padEnd(8);
    });
    console.log(n.padEnd(width) + cells.join(''));
  }
  console.log('time'.padEnd(width) + engines.map((e) => '  ' + (times[e].toFixed(0) + ' s').padEnd(8)).join(''));
  if (!paths.out) fs.rmSync(out, { recursive: true, force: true });
  process.exit(failed ? 1 : 0);
}
