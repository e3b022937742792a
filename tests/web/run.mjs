#!/usr/bin/env node
// The browser tests: node tests/web/run.mjs --site DIR --harness JS --native BIN
// (bash scripts/web.sh test passes them). Each *.test.mjs here runs in turn,
// in one headless Chromium; the exit status is non-zero when any fails.
import fs from 'node:fs';
import path from 'node:path';
import { after } from 'node:test';
import { fileURLToPath } from 'node:url';

import { closeAll, configure, paths } from './fixture.mjs';

function option(name, fallback) {
  const at = process.argv.indexOf('--' + name);
  return at >= 0 && at + 1 < process.argv.length ? path.resolve(process.argv[at + 1]) : fallback;
}

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
configure({
  site: option('site', path.join(root, 'build-web/site')),
  harness: option('harness', path.join(root, 'build-web/roomclean-node.js')),
  native: option('native', path.join(root, 'build/roomclean')),
  resources: path.join(root, 'resources'),
});
if (!fs.existsSync(path.join(paths.site, 'index.html'))) {
  console.error('no site to test: bash scripts/web.sh build');
  process.exit(2);
}
after(closeAll);
const only = process.argv.find((a) => a.startsWith('--only='));
for (const file of fs.readdirSync(here).filter((f) => f.endsWith('.test.mjs')).sort())
  if (!only || file.includes(only.slice(7))) await import(path.join(here, file));
