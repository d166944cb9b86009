// Records the hand poses of one run through the practice course, phase by
// phase at 30 frames a second, into course-poses.json for the course scenario
// test. Run from this folder: node record-course.mjs
//
// The poses come from the engine tests' hand model with a little jitter; the
// laser phases place the index tip so that the engine's cursor lands on each
// of the three targets of step 2.

import { writeFileSync } from 'node:fs';

import { frames, hand, pointing, rng } from '../../engine/hands.mjs';

const random = rng(15);
const jitter = { noise: 0.01, random };
const TARGETS = [[0.8, 0.3], [0.66, 0.58], [0.86, 0.78]];
// The part of the camera window that spans the slide (the engine's reach).
const REACH = { x0: 0.15, x1: 0.85, y0: 0.12, y1: 0.72 };

const held = (shape, ms, opts = {}) => ({ ms, points: () => hand(shape, { ...jitter, ...opts }) });
const pointed = (side, ms) => ({ ms, points: () => pointing(side, jitter) });
const none = (ms) => ({ ms, points: null });

// An upright pointing hand whose index tip sits where the cursor shows
// target t.
function laserOn([cx, cy], ms) {
  const probe = hand('point', { x: 0.5, y: 0.7 });
  const tip = { x: 0.15 + (REACH.x1 - REACH.x0) * (1 - cx), y: REACH.y0 + (REACH.y1 - REACH.y0) * cy };
  const x = 0.5 + tip.x - probe[16];
  const y = 0.7 + tip.y - probe[17];
  return { ms, points: () => hand('point', { x, y, ...jitter }) };
}

const phases = [
  ['away', [none(300)]],
  ['hello', [held('open', 600)]],
  ['wrongWay', [pointed('left', 500), held('open', 700)]],
  ['next', [pointed('right', 500), held('open', 1500)]],
  ['laser', [laserOn(TARGETS[0], 600), laserOn(TARGETS[1], 600), laserOn(TARGETS[2], 600), held('open', 1500)]],
  ['spotlight', [held('peace', 2000), held('open', 1500)]],
  ['blackout', [held('fist', 1300), held('open', 500), held('fist', 1300), held('open', 1500)]],
  ['back', [pointed('left', 500), held('open', 1500)]],
  ['gesturesOff', [held('three', 900), held('open', 600)]],
  ['gesturesOn', [held('three', 900), held('open', 1800)]],
  // After the finish: a hand far from the camera, then none.
  ['far', [held('open', 800, { size: 0.05 })]],
  ['gone', [none(3000)]],
];

const round = (v) => Math.round(v * 10000) / 10000;
let start = 0;
const out = { fps: 30, phases: [] };
for (const [name, steps] of phases) {
  const seq = frames(steps, { fps: 30, start });
  start = seq.length ? seq[seq.length - 1].t + 1000 / 30 : start;
  out.phases.push({ name, frames: seq.map((f) => (f.points ? f.points.map(round) : null)) });
}
writeFileSync(new URL('./course-poses.json', import.meta.url), JSON.stringify(out) + '\n');
