// The gestures as timed sequences of hand poses.

import { test } from 'node:test';
import assert from 'node:assert/strict';

import { engine, eventsOf, typesOf } from './engine.mjs';
import { between, frames, hand, pointing, rng } from './hands.mjs';

const RULES = { 1: { hold: 450, angle: 20 }, 2: { hold: 280, angle: 28 }, 3: { hold: 150, angle: 35 },
  4: { hold: 90, angle: 40 }, 5: { hold: 40, angle: 45 } };

// A pose held still with fresh jitter every frame.
function held(pose, opts = {}, seed = 1) {
  const random = rng(seed);
  return () => hand(pose, { noise: 0.03, random, ...opts });
}

function heldPoint(side, opts = {}, seed = 1) {
  const random = rng(seed);
  return () => pointing(side, { noise: 0.03, random, ...opts });
}

const away = { ms: 500, points: null };

test('a sideways point changes the slide after the hold of its sensitivity level', () => {
  for (const level of [1, 2, 3, 4, 5]) {
    const e = engine({ sensitivity: level });
    const seq = frames([{ ms: 1000, points: heldPoint('right', {}, level) }], { fps: 60, start: 1000 });
    const events = eventsOf(e.run(seq));
    assert.equal(events.length, 1, `level ${level}`);
    const took = events[0].t - 1000;
    assert.ok(took >= RULES[level].hold && took <= RULES[level].hold + 50, `level ${level}: fired after ${took} ms`);
  }
});

test('the point must be within the level\'s angle of sideways, above or below', () => {
  for (const level of [1, 2, 3, 4, 5])
    for (const sign of [1, -1])
      for (const [extra, fires] of [[-7, true], [7, false]]) {
        const tilt = sign * (RULES[level].angle + extra);
        const e = engine({ sensitivity: level });
        const seq = frames([{ ms: 1500, points: heldPoint('left', { tilt }) }]);
        assert.deepEqual(typesOf(e.run(seq)), fires ? ['SWIPE_LEFT'] : [], `level ${level} tilt ${tilt}`);
      }
});

test('right is the presenter\'s right: pointing towards smaller x goes to the next slide', () => {
  const cases = [
    { side: 'right', type: 'SWIPE_RIGHT', dir: 1 },
    { side: 'left', type: 'SWIPE_LEFT', dir: -1 }
  ];
  for (const { side, type, dir } of cases)
    for (const left of [false, true]) {
      const outs = engine().run(frames([{ ms: 600, points: heldPoint(side, { left }) }]));
      assert.deepEqual(typesOf(outs), [type]);
      assert.deepEqual(eventsOf(outs)[0].kind, 'point');
      assert.ok(outs.filter((o) => o.aim).every((o) => o.aim.dir === dir));
    }
});

test('near and far hands, turned a little, point the same', () => {
  for (const size of [0.06, 0.15, 0.28])
    for (const yaw of [60, 90, 150])
      for (const tilt of [-15, 15]) {
        const outs = engine().run(frames([{ ms: 600, points: heldPoint('left', { size, yaw, tilt }, size * 100 + yaw) }]));
        assert.deepEqual(typesOf(outs), ['SWIPE_LEFT'], `size ${size} yaw ${yaw} tilt ${tilt}`);
      }
});

test('holding the point fires once; leaving the pose and pointing again fires again', () => {
  const cases = [
    { name: 'held 3 s', steps: [{ ms: 3000, points: heldPoint('right') }], events: 1 },
    { name: 'open hand between', steps: [{ ms: 600, points: heldPoint('right') }, { ms: 300, points: held('open') },
      { ms: 600, points: heldPoint('right') }], events: 2 },
    { name: 'hand out of view between', steps: [{ ms: 600, points: heldPoint('right') }, away,
      { ms: 600, points: heldPoint('right') }], events: 2 },
    { name: 'pointed up between', steps: [{ ms: 600, points: heldPoint('right') },
      { ms: 300, points: held('point', { roll: 0, yaw: 90 }) }, { ms: 600, points: heldPoint('right') }], events: 2 },
    { name: 'right then left', steps: [{ ms: 800, points: heldPoint('right') }, { ms: 800, points: heldPoint('left') }],
      events: 2 }
  ];
  for (const { name, steps, events } of cases) {
    assert.equal(eventsOf(engine().run(frames(steps))).length, events, name);
  }
});

test('jitter at the edge of the angle does not fire a held point twice', () => {
  const random = rng(9);
  const seq = frames([{ ms: 4000, points: () => pointing('left', { tilt: 30 + 10 * random(), noise: 0.04, random }) }]);
  assert.deepEqual(typesOf(engine().run(seq)), ['SWIPE_LEFT']);
});

test('aim shows the hold filling up, then fired, and goes when the point ends', () => {
  const outs = engine({ sensitivity: 1 }).run(frames([
    { ms: 800, points: heldPoint('right') },
    { ms: 300, points: held('open') }
  ]));
  const aims = outs.filter((o) => o.aim).map((o) => o.aim);
  const firing = outs.findIndex((o) => o.events.length);
  assert.ok(aims.length > 5);
  for (let i = 1; i < aims.length; i++) assert.ok(aims[i].progress >= aims[i - 1].progress);
  assert.ok(aims.some((a) => a.progress > 0 && a.progress < 1 && !a.fired));
  assert.deepEqual(outs[firing].aim, { dir: 1, progress: 1, fired: true });
  assert.equal(outs[firing].status, 'cooldown');
  assert.equal(outs[outs.length - 1].aim, undefined);
  assert.equal(outs[outs.length - 1].status, 'tracking');
});

test('a pointing hand on the move does not change the slide', () => {
  const random = rng(3);
  const seq = frames([{ ms: 1500, points: (f) => pointing('right', { x: 0.2 + 0.6 * f, y: 0.5 + 0.1 * Math.sin(f * 9),
    noise: 0.02, random }) }]);
  const outs = engine().run(seq);
  assert.ok(outs.some((o) => o.shape === 'point'));
  assert.deepEqual(typesOf(outs), []);
});

test('the laser dot sits on the fingertip, seen as in a mirror', () => {
  const e = engine();
  const at = (x, y) => {
    let out;
    for (let i = 0; i < 12; i++) out = e.update(hand('point', { x, y }), (e.t = (e.t || 1000) + 33));
    return out;
  };
  const middle = at(0.5, 0.7);
  assert.equal(middle.laser, true);
  assert.equal(middle.shape, 'point');
  const towardsRight = at(0.35, 0.7); // the presenter's right: smaller x in the camera
  const higher = at(0.35, 0.55);
  assert.ok(towardsRight.cursor.x > middle.cursor.x + 0.1, 'moves right on the screen');
  assert.ok(Math.abs(towardsRight.cursor.y - middle.cursor.y) < 0.02);
  assert.ok(higher.cursor.y < towardsRight.cursor.y - 0.1, 'moves up');
  for (const out of [middle, towardsRight, higher]) {
    assert.ok(out.cursor.x >= 0 && out.cursor.x <= 1 && out.cursor.y >= 0 && out.cursor.y <= 1);
    assert.equal(out.aim, undefined);
  }
});

test('the laser is on only for an index finger up', () => {
  const cases = [
    { name: 'index up', points: held('point'), laser: true },
    { name: 'index leaning 30 degrees', points: held('point', { roll: 30, yaw: 90 }), laser: true },
    { name: 'index sideways', points: heldPoint('right'), laser: false },
    { name: 'peace', points: held('peace'), laser: false },
    { name: 'open', points: held('open'), laser: false },
    { name: 'fist', points: held('fist'), laser: false }
  ];
  for (const { name, points, laser } of cases) {
    const outs = engine().run(frames([{ ms: 400, points }]));
    const last = outs[outs.length - 1];
    assert.equal(last.laser, laser, name);
    assert.equal(last.cursor !== undefined, laser, name);
  }
});

test('the laser dot holds still under jitter and through a lost frame', () => {
  const e = engine();
  const random = rng(5);
  const seq = frames([{ ms: 1000, points: () => hand('point', { noise: 0.03, random }) }]);
  seq[20].points = null;
  const outs = e.run(seq).slice(10);
  assert.ok(outs.every((o) => o.laser && o.cursor));
  const xs = outs.map((o) => o.cursor.x);
  const ys = outs.map((o) => o.cursor.y);
  assert.ok(Math.max(...xs) - Math.min(...xs) < 0.015, `x spread ${Math.max(...xs) - Math.min(...xs)}`);
  assert.ok(Math.max(...ys) - Math.min(...ys) < 0.015, `y spread ${Math.max(...ys) - Math.min(...ys)}`);
});

test('a peace sign shows the spotlight between the two fingertips', () => {
  const outs = engine().run(frames([{ ms: 400, points: held('peace', { x: 0.4 }) }]));
  const last = outs[outs.length - 1];
  assert.equal(last.shape, 'peace');
  assert.ok(last.spot);
  assert.equal(last.laser, false);
  const point = engine().run(frames([{ ms: 400, points: held('point', { x: 0.4 }) }]));
  // The spot sits a little towards the middle finger from where the index dot is.
  assert.ok(Math.abs(last.spot.x - point[point.length - 1].cursor.x) < 0.1);
});

test('peace, then a fist, locks the spotlight where it was; the fist does not black the screen', () => {
  for (const ms of [60, 200, 500]) {
    const outs = engine().run(frames([
      { ms: 500, points: held('peace', { x: 0.4, y: 0.75 }) },
      { ms, points: (f) => hand(between('peace', 'fist', f), { x: 0.4, y: 0.75 }) },
      { ms: 2000, points: held('fist', { x: 0.4, y: 0.75 }) }
    ]));
    assert.deepEqual(typesOf(outs), ['SPOT_LOCK'], `closing in ${ms} ms`);
    const steadySpot = outs[12].spot;
    const lock = eventsOf(outs)[0];
    assert.ok(Math.hypot(lock.at.x - steadySpot.x, lock.at.y - steadySpot.y) < 0.02, `closing in ${ms} ms`);
    const last = outs[outs.length - 1];
    assert.deepEqual(last.locked, lock.at);
    assert.equal(last.spot, undefined);
  }
});

test('a locked spotlight goes with a fist, then an open hand', () => {
  const lock = [{ ms: 400, points: held('peace') }, { ms: 300, points: held('fist') }];
  const cases = [
    { name: 'fist, then open', steps: [...lock, { ms: 300, points: held('other') }, { ms: 300, points: held('fist') },
      { ms: 300, points: held('open') }], types: ['SPOT_LOCK', 'SPOT_UNLOCK'] },
    { name: 'the locking fist opened', steps: [...lock, { ms: 500, points: held('open') }], types: ['SPOT_LOCK'] },
    { name: 'hand away, back as a fist, then open', steps: [...lock, away, { ms: 300, points: held('fist') },
      { ms: 300, points: held('open') }], types: ['SPOT_LOCK', 'SPOT_UNLOCK'] },
    { name: 'open too late after the fist', steps: [...lock, { ms: 300, points: held('other') },
      { ms: 300, points: held('fist') }, { ms: 1500, points: held('other') }, { ms: 300, points: held('open') }],
    types: ['SPOT_LOCK'] },
    { name: 'fist held to black out instead', steps: [...lock, { ms: 300, points: held('other') },
      { ms: 1300, points: held('fist') }, { ms: 300, points: held('open') }], types: ['SPOT_LOCK', 'BLANK_TOGGLE'] }
  ];
  for (const { name, steps, types } of cases) {
    const outs = engine().run(frames(steps));
    assert.deepEqual(typesOf(outs), types, name);
    assert.equal(outs[outs.length - 1].locked !== undefined, !types.includes('SPOT_UNLOCK'), name);
  }
});

test('a fist held 1 second toggles the black screen, once per fist', () => {
  const cases = [
    { name: 'held 1.2 s', steps: [{ ms: 1200, points: held('fist') }], count: 1 },
    { name: 'held 0.9 s', steps: [{ ms: 900, points: held('fist') }], count: 0 },
    { name: 'held 4 s', steps: [{ ms: 4000, points: held('fist') }], count: 1 },
    { name: 'twice', steps: [{ ms: 1200, points: held('fist') }, { ms: 300, points: held('open') },
      { ms: 1200, points: held('fist') }], count: 2 },
    { name: 'through a lost frame', steps: [{ ms: 500, points: held('fist') }, { ms: 40, points: null },
      { ms: 700, points: held('fist') }], count: 1 },
    { name: 'waved about', steps: [{ ms: 3000, points: (f) => hand('fist', { x: 0.5 + 0.2 * Math.sin(f * 20) }) }],
      count: 0 }
  ];
  for (const { name, steps, count } of cases) {
    const outs = engine().run(frames(steps));
    assert.deepEqual(typesOf(outs), new Array(count).fill('BLANK_TOGGLE'), name);
  }
  const outs = engine().run(frames([{ ms: 1200, points: held('fist') }]));
  const toggle = eventsOf(outs)[0];
  assert.ok(toggle.t - 1000 >= 1000 && toggle.t - 1000 <= 1100, `after ${toggle.t - 1000} ms`);
});

const threeUp = (seed) => held('three', { y: 0.75 }, seed);

test('three fingers up for a moment, then down, switch gestures off and the same again on', () => {
  const outs = engine().run(frames([
    { ms: 800, points: threeUp(1) }, { ms: 300, points: held('fist') },
    // Off: none of these do anything.
    { ms: 800, points: heldPoint('right') }, { ms: 300, points: held('open') }, { ms: 1500, points: held('fist') },
    { ms: 500, points: held('peace') }, { ms: 500, points: held('point') },
    { ms: 800, points: threeUp(2) }, { ms: 300, points: held('open') },
    { ms: 800, points: heldPoint('right') }
  ]));
  assert.deepEqual(typesOf(outs), ['GESTURES_OFF', 'GESTURES_ON', 'SWIPE_RIGHT']);
  const off = outs.filter((o) => !o.enabled);
  assert.ok(off.length > 100);
  for (const o of off) {
    assert.equal(o.laser, false);
    assert.equal(o.cursor, undefined);
    assert.equal(o.spot, undefined);
    assert.equal(o.aim, undefined);
    assert.equal(o.status, 'idle');
  }
  assert.ok(off.some((o) => o.shape === 'peace'), 'the shape is still reported');
});

test('the gestures switch needs the hold, fingers up, and the lowering', () => {
  const cases = [
    { name: 'held 0.4 s', steps: [{ ms: 400, points: threeUp(1) }, { ms: 300, points: held('open') }], types: [] },
    { name: 'still held', steps: [{ ms: 3000, points: threeUp(1) }], types: [] },
    { name: 'lowered out of view', steps: [{ ms: 800, points: threeUp(1) }, away], types: ['GESTURES_OFF'] },
    { name: 'sideways', steps: [{ ms: 800, points: held('three', { roll: 90, yaw: 90 }) }, { ms: 300, points: held('open') }],
      types: [] },
    { name: 'through a lost frame', steps: [{ ms: 400, points: threeUp(1) }, { ms: 40, points: null },
      { ms: 400, points: threeUp(2) }, { ms: 300, points: held('open') }], types: ['GESTURES_OFF'] }
  ];
  for (const { name, steps, types } of cases) assert.deepEqual(typesOf(engine().run(frames(steps))), types, name);
});

test('switching gestures off drops a locked spotlight', () => {
  const outs = engine().run(frames([
    { ms: 400, points: held('peace') }, { ms: 300, points: held('fist') },
    { ms: 800, points: threeUp(1) }, { ms: 300, points: held('open') },
    { ms: 800, points: threeUp(2) }, { ms: 300, points: held('open') }
  ]));
  assert.deepEqual(typesOf(outs), ['SPOT_LOCK', 'GESTURES_OFF', 'GESTURES_ON']);
  assert.equal(outs[outs.length - 1].locked, undefined);
});

// A hand changing from one shape to the next over `ms`, through the poses in between.
const closing = (from, to, ms = 200) => ({ ms, points: (f) => hand(between(from, to, f), { y: 0.75 }) });

test('hands passing naturally between shapes do what the shapes say, and no more', () => {
  const cases = [
    { name: 'peace closed into a fist', steps: [{ ms: 500, points: held('peace', { y: 0.75 }) }, closing('peace', 'fist'),
      { ms: 400, points: held('fist', { y: 0.75 }) }], types: ['SPOT_LOCK'] },
    // The ring finger folds first, so the hand passes through a peace sign.
    { name: 'three fingers lowered into a fist, twice', steps: [{ ms: 800, points: threeUp(1) }, closing('three', 'peace', 150),
      closing('peace', 'fist'), { ms: 400, points: held('fist', { y: 0.75 }) }, closing('fist', 'three'),
      { ms: 800, points: threeUp(2) }, closing('three', 'peace', 150), closing('peace', 'fist'),
      { ms: 400, points: held('fist', { y: 0.75 }) }], types: ['GESTURES_OFF', 'GESTURES_ON'] },
    { name: 'a fist opening slowly', steps: [{ ms: 500, points: held('fist', { y: 0.75 }) }, closing('fist', 'open', 600),
      { ms: 400, points: held('open', { y: 0.75 }) }], types: [] },
    { name: 'a point pulled back to a fist', steps: [{ ms: 400, points: held('point', { y: 0.75 }) },
      closing('point', 'fist'), { ms: 1200, points: held('fist', { y: 0.75 }) }], types: ['BLANK_TOGGLE'] }
  ];
  for (const { name, steps, types } of cases) assert.deepEqual(typesOf(engine().run(frames(steps))), types, name);
});
