// Open-hand sweeps, when switched on, and the summary that coaches them.

import { test } from 'node:test';
import assert from 'node:assert/strict';

import { engine, eventsOf, typesOf } from './engine.mjs';
import { frames, hand, rng } from './hands.mjs';

// A hand of `shape` moving from (x0, y0) to (x1, y1) in `ms`, after and
// before a still moment.
function sweep({ shape = 'open', x0 = 0.75, x1 = 0.3, y0 = 0.65, y1 = y0, ms = 300, seed = 1 } = {}) {
  const random = rng(seed);
  const at = (x, y) => hand(shape, { x, y, noise: 0.02, random });
  return [
    { ms: 300, points: () => at(x0, y0) },
    { ms, points: (f) => at(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f) },
    { ms: 300, points: () => at(x1, y1) }
  ];
}

test('with swipes off, a sweep does nothing and is not summarised', () => {
  const outs = engine().run(frames(sweep()));
  assert.deepEqual(typesOf(outs), []);
  assert.ok(outs.every((o) => o.motion === undefined));
});

test('a quick open-hand sweep changes the slide, towards the presenter\'s right for next', () => {
  const cases = [
    { name: 'to smaller x', x0: 0.75, x1: 0.3, types: ['SWIPE_RIGHT'] },
    { name: 'to larger x', x0: 0.3, x1: 0.75, types: ['SWIPE_LEFT'] },
    { name: 'a relaxed hand', shape: 'other', x0: 0.3, x1: 0.75, types: ['SWIPE_LEFT'] },
    { name: 'slightly slanted', x0: 0.75, x1: 0.3, y1: 0.55, types: ['SWIPE_RIGHT'] }
  ];
  for (const { name, types, ...opts } of cases) {
    const outs = engine({ swipes: true }).run(frames(sweep(opts)));
    assert.deepEqual(typesOf(outs), types, name);
    assert.equal(eventsOf(outs)[0].kind, 'palm', name);
    const last = outs[outs.length - 1];
    assert.equal(last.motion.kind, 'palm', name);
    assert.equal(last.motion.reason, '', name);
  }
});

test('the hand coming back after a sweep does not swipe the other way', () => {
  const steps = [...sweep({ x0: 0.75, x1: 0.3 }), { ms: 250, points: (f) => hand('open', { x: 0.3 + 0.45 * f }) }];
  assert.deepEqual(typesOf(engine({ swipes: true }).run(frames(steps))), ['SWIPE_RIGHT']);
});

test('a sweep that is not taken says why', () => {
  const random = rng(4);
  const jumpy = sweep({ ms: 400 });
  jumpy[1] = { ms: 400, points: (f) => (f > 0.3 && f < 0.5 ? null : hand('open', { x: 0.75 - 0.45 * f, random })) };
  const cases = [
    { name: 'slow', steps: sweep({ ms: 1500 }), reason: 'slow' },
    { name: 'short', steps: sweep({ x0: 0.6, x1: 0.48, ms: 120 }), reason: 'short' },
    { name: 'vertical', steps: sweep({ x0: 0.6, x1: 0.4, y0: 0.45, y1: 0.85, ms: 300 }), reason: 'vertical' },
    { name: 'fist', steps: sweep({ shape: 'fist' }), reason: 'closed hand' },
    { name: 'point', steps: sweep({ shape: 'point' }), reason: 'closed hand' },
    { name: 'hand lost on the way', steps: jumpy, reason: 'jumpy' }
  ];
  for (const { name, steps, reason } of cases) {
    const outs = engine({ swipes: true }).run(frames(steps));
    assert.deepEqual(typesOf(outs), [], name);
    const last = outs[outs.length - 1];
    assert.ok(last.motion, name);
    assert.deepEqual([last.motion.kind, last.motion.reason], ['palm', reason], name);
  }
});

test('a sweep summary fades after a while; small movements make none', () => {
  const outs = engine({ swipes: true }).run(frames([...sweep(), { ms: 2000, points: () => hand('open', { x: 0.3 }) }]));
  assert.equal(outs[outs.length - 1].motion, undefined);
  const fidget = engine({ swipes: true }).run(frames(sweep({ x0: 0.5, x1: 0.46, ms: 100 })));
  assert.ok(fidget.every((o) => o.motion === undefined));
});

test('no sweep is taken while gestures are off', () => {
  const steps = [{ ms: 800, points: () => hand('three', { y: 0.75 }) }, { ms: 300, points: () => hand('other') }, ...sweep()];
  const outs = engine({ swipes: true }).run(frames(steps));
  assert.deepEqual(typesOf(outs), ['GESTURES_OFF']);
  assert.equal(outs[outs.length - 1].motion, undefined);
});
