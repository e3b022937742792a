#!/usr/bin/env node
// From how many pixels per point a picture looks sharper drawn from its 2x
// twin than from itself: node bench/twin_density.mjs [SCALE...]
// (after bash scripts/web.sh build, for the browser tests' packages).
//
// For each screen scale (pixels per design point), each room's and menu's
// background is drawn as the renderers draw it, with bilinear filtering
// and no mipmaps: the 1x picture stretched up, and the 2x twin shrunk
// down. Each is held against the art itself at that size (its SVG, from
// tools/assets/, rendered by rsvg-convert at exactly that many pixels);
// the figure is the mean difference of a channel (0..255). Where the
// twin's figure is the smaller, the twin looks closer to the art: the
// engine takes twins from there up (TextureCache::densityFor).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { decodePNG } from '../tests/web/fixture.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const resources = path.resolve(here, '../resources');
const scales = process.argv.slice(2).map(Number).filter((s) => s > 0);
const kScales = scales.length > 0 ? scales : [1.1, 1.2, 1.25, 1.3, 1.4, 1.5, 1.75];
const kPictures = ['main_bg.png', 'lvl_bg.png', 'wash_bg.png', 'play_bg.png', 'classBg.png', 'bed_bg.png'];

function channels(picture) {
  const out = new Float64Array(picture.width * picture.height * 3);
  for (let y = 0; y < picture.height; ++y)
    for (let x = 0; x < picture.width; ++x) out.set(picture.at(x, y), (y * picture.width + x) * 3);
  return { width: picture.width, height: picture.height, data: out };
}

// GL_LINEAR at the centre of each screen pixel, clamped at the edges.
function bilinear(src, width, height) {
  const out = new Float64Array(width * height * 3);
  const sx = src.width / width, sy = src.height / height;
  const at = (x, y, c) => src.data[(Math.min(src.height - 1, Math.max(0, y)) * src.width + Math.min(src.width - 1, Math.max(0, x))) * 3 + c];
  for (let y = 0; y < height; ++y) {
    const v = (y + 0.5) * sy - 0.5, y0 = Math.floor(v), fy = v - y0;
    for (let x = 0; x < width; ++x) {
      const u = (x + 0.5) * sx - 0.5, x0 = Math.floor(u), fx = u - x0;
      for (let c = 0; c < 3; ++c)
        out[(y * width + x) * 3 + c] = (at(x0, y0, c) * (1 - fx) + at(x0 + 1, y0, c) * fx) * (1 - fy) + (at(x0, y0 + 1, c) * (1 - fx) + at(x0 + 1, y0 + 1, c) * fx) * fy;
    }
  }
  return out;
}

const meanDifference = (a, b) => {
  let sum = 0;
  for (let i = 0; i < a.length; ++i) sum += Math.abs(a[i] - b[i]);
  return sum / a.length;
};

// The art at any size: its SVG, as tools/assets/gen_images.py writes it.
const svgDir = fs.mkdtempSync(path.join(os.tmpdir(), 'roomclean-twins-'));
process.on('exit', () => fs.rmSync(svgDir, { recursive: true, force: true }));
execFileSync('python3', ['-c', `
import sys, os
sys.path.insert(0, ${JSON.stringify(path.resolve(here, '../tools/assets'))})
import svgkit, art_common, art_title, art_menus, art_play, art_wash, art_class, art_bed, art_fx, art_standin
for name in sys.argv[1:]:
    open(os.path.join(${JSON.stringify(svgDir)}, name[:-4] + '.svg'), 'w').write(svgkit.build(name).svg())
`, ...kPictures]);
function art(name, width, height) {
  const file = path.join(svgDir, `${name}-${width}x${height}.png`);
  execFileSync('rsvg-convert', ['-w', String(width), '-h', String(height), '-o', file, path.join(svgDir, name.replace(/\.png$/, '.svg'))]);
  return channels(decodePNG(fs.readFileSync(file))).data;
}

const pictures = kPictures.filter((f) => fs.existsSync(path.join(resources, f)) && fs.existsSync(path.join(resources, '2x', f)))
  .map((f) => ({ name: f, one: channels(decodePNG(fs.readFileSync(path.join(resources, f)))), two: channels(decodePNG(fs.readFileSync(path.join(resources, '2x', f)))) }));
for (const scale of kScales) {
  let one = 0, two = 0;
  for (const p of pictures) {
    const width = Math.round(p.one.width * scale), height = Math.round(p.one.height * scale);
    const best = art(p.name, width, height);
    one += meanDifference(bilinear(p.one, width, height), best);
    two += meanDifference(bilinear(p.two, width, height), best);
  }
  one /= pictures.length;
  two /= pictures.length;
  console.log(`${scale.toFixed(2)} pixels a point: from the 1x pictures ${one.toFixed(2)}, from the 2x twins ${two.toFixed(2)} -> ${two < one ? 'the twins' : 'the pictures'}`);
}
