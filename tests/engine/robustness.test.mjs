// Real tracking is noisy: hands that move while the presenter talks, frames
// with the hand lost, gaps between frames, hands entering and leaving.

import { test } from 'node:test';
import assert from 'node:assert/strict';

import { engine, typesOf } from './engine.mjs';
import { between, frames, hand, pointing, rng } from './hands.mjs';

// A presenter talking with their hands: relaxed and open hands drifting
// about and turning, short fists, a finger raised for emphasis, every change
// passing through the poses in between, with jitter and lost frames.
function talking(seed, seconds) {
  const random = rng(seed);
  const out = [];
  let t = 1000;
  let shape = 'other';
  let x = 0.5, y = 0.65, vx = 0, vy = 0, roll = 0, yaw = 30;
  const moves = { other: 1, open: 1, fist: 0.5, point: 0.3 };
  // A talking fist is brief: never two in a row.
  const choose = () => {
    let r = random() * 2.8;
    for (const [s, w] of Object.entries(moves)) if ((r -= w) < 0) return s === 'fist' && shape === 'fist' ? 'other' : s;
    return 'other';
  };
  while (t < 1000 + seconds * 1000) {
    const next = choose();
    const hold = next === 'fist' ? 200 + 400 * random() : next === 'point' ? 300 + 600 * random() : 400 + 1200 * random();
    const steps = [{ ms: 150, from: shape, to: next }, { ms: hold, from: next, to: next }];
    shape = next;
    for (const step of steps)
      for (let elapsed = 0; elapsed < step.ms; elapsed += 33, t += 33) {
        vx = 0.9 * vx + 0.004 * random.normal();
        vy = 0.9 * vy + 0.003 * random.normal();
        x = Math.min(0.8, Math.max(0.2, x + vx));
        y = Math.min(0.85, Math.max(0.45, y + vy));
        roll = Math.max(-25, Math.min(25, roll + 2 * random.normal()));
        yaw = Math.max(0, Math.min(120, yaw + 4 * random.normal()));
        const pose = between(step.from, step.to, Math.min(1, elapsed / step.ms));
        out.push({ t, points: random() < 0.03 ? null : hand(pose, { x, y, roll, yaw, noise: 0.03, random }) });
      }
  }
  return out;
}

test('a hand that moves while the presenter talks makes no event', () => {
  for (const seed of [1, 2, 3, 4, 5, 6]) {
    const outs = engine().run(talking(seed, 60));
    assert.deepEqual(typesOf(outs), [], `seed ${seed}`);
    assert.ok(new Set(outs.map((o) => o.shape)).size >= 4, 'the shapes did change');
  }
});

test('frames lost at random do not repeat or lose a gesture', () => {
  const random = rng(11);
  const cases = [
    { pose: () => pointing('right', { noise: 0.03, random }), types: ['SWIPE_RIGHT'] },
    { pose: () => hand('fist', { noise: 0.03, random }), types: ['BLANK_TOGGLE'] }
  ];
  for (const { pose, types } of cases) {
    const seq = frames([{ ms: 3000, points: () => (random() < 0.15 ? null : pose()) }]);
    assert.deepEqual(typesOf(engine().run(seq)), types);
  }
});

test('a gap between frames restarts a hold, and time running backwards does no harm', () => {
  const fist = () => hand('fist');
  const cases = [
    { name: 'hold split by a 700 ms gap', seq: [...frames([{ ms: 600, points: fist }]),
      ...frames([{ ms: 600, points: fist }], { start: 2300 })], types: [] },
    { name: 'a full hold after the gap', seq: [...frames([{ ms: 600, points: fist }]),
      ...frames([{ ms: 1100, points: fist }], { start: 2300 })], types: ['BLANK_TOGGLE'] },
    { name: 'clock stepped back', seq: [...frames([{ ms: 600, points: fist }]),
      ...frames([{ ms: 1100, points: fist }], { start: 500 })], types: ['BLANK_TOGGLE'] }
  ];
  for (const { name, seq, types } of cases) assert.deepEqual(typesOf(engine().run(seq)), types, name);
});

test('slow and fast cameras both work', () => {
  for (const fps of [10, 15, 30, 60]) {
    const seq = frames([{ ms: 1000, points: () => pointing('left') }, { ms: 500, points: null },
      { ms: 1500, points: () => hand('fist') }], { fps });
    assert.deepEqual(typesOf(engine().run(seq)), ['SWIPE_LEFT', 'BLANK_TOGGLE'], `${fps} fps`);
  }
});

test('a hand partly out of the picture starts no hold', () => {
  const cases = [
    { name: 'fist at the bottom edge', points: () => hand('fist', { y: 1.08 }) },
    { name: 'point at the side edge', points: () => pointing('left', { x: 0.9 }) }
  ];
  for (const { name, points } of cases) {
    const outs = engine().run(frames([{ ms: 2000, points }]));
    assert.deepEqual(typesOf(outs), [], name);
  }
});

test('a hand entering the picture already pointing changes the slide once it is in', () => {
  const outs = engine().run(frames([
    { ms: 300, points: (f) => pointing('right', { x: 1.1 - 0.45 * f }) },
    { ms: 800, points: () => pointing('right', { x: 0.65 }) }
  ]));
  const fired = outs.filter((o) => o.events.length);
  assert.deepEqual(typesOf(outs), ['SWIPE_RIGHT']);
  assert.ok(fired[0].t >= 1300, `fired at ${fired[0].t}`);
});

test('status follows the hand: idle, tracking, cooldown after a change, idle when it has gone', () => {
  const outs = engine().run(frames([
    { ms: 200, points: null }, { ms: 300, points: () => hand('open') }, { ms: 600, points: () => pointing('right') },
    { ms: 700, points: () => hand('open') }, { ms: 100, points: null }, { ms: 500, points: null }
  ]));
  const statusAt = (t) => outs.find((o) => o.t >= t).status;
  assert.equal(statusAt(1000), 'idle');
  assert.equal(statusAt(1300), 'tracking');
  assert.equal(statusAt(1900), 'cooldown');
  assert.equal(statusAt(2300), 'tracking');
  assert.equal(statusAt(2850), 'tracking', 'a moment without the hand');
  assert.equal(statusAt(3200), 'idle');
  assert.equal(outs[outs.length - 1].shape, 'none');
});
