// Hand shape recognition over sizes, rotations, views and jitter.

import { test } from 'node:test';
import assert from 'node:assert/strict';

import { engine } from './engine.mjs';
import { hand, pointing, rng, SHAPES } from './hands.mjs';

// The shape reported after a few jittered frames of one pose.
function shapeAfter(pose, opts, seed) {
  const e = engine();
  const random = rng(seed);
  let out;
  for (let i = 0; i < 6; i++) out = e.update(hand(pose, { noise: 0.03, random, ...opts }), 1000 + 33 * i);
  return out.shape;
}

test('each shape reads the same at every size, roll, view and on either hand', () => {
  const misread = [];
  let seed = 1;
  for (const shape of Object.keys(SHAPES))
    for (const size of [0.07, 0.15, 0.28])
      for (const roll of [-25, 0, 25])
        for (const yaw of [0, 60, 90, 180])
          for (const left of [false, true]) {
            const got = shapeAfter(shape, { size, roll, yaw, left }, seed++);
            if (got !== shape) misread.push(`${shape} size ${size} roll ${roll} yaw ${yaw}${left ? ' left' : ''}: ${got}`);
          }
  assert.deepEqual(misread, []);
});

test('the signal shapes survive the hand tipping towards or away from the camera', () => {
  const misread = [];
  let seed = 500;
  for (const shape of ['open', 'fist', 'point', 'peace', 'three'])
    for (const pitch of [-25, 25])
      for (const yaw of [0, 90, 180]) {
        const got = shapeAfter(shape, { pitch, yaw }, seed++);
        if (got !== shape) misread.push(`${shape} pitch ${pitch} yaw ${yaw}: ${got}`);
      }
  assert.deepEqual(misread, []);
});

test('a finger pointing sideways is a point, whichever way and on either hand', () => {
  for (const side of ['right', 'left'])
    for (const left of [false, true])
      for (const yaw of [90, 180]) {
        const e = engine();
        let out;
        for (let i = 0; i < 3; i++) out = e.update(pointing(side, { left, yaw }), 1000 + 33 * i);
        assert.equal(out.shape, 'point', `${side} ${left} ${yaw}`);
      }
});

test('a relaxed hand seen from the side is not taken for a signal', () => {
  for (const yaw of [45, 60, 90, 120]) assert.equal(shapeAfter('other', { yaw }, yaw), 'other', `yaw ${yaw}`);
});

test('a shape counts once seen in two frames in a row; one odd frame changes nothing', () => {
  const e = engine();
  assert.equal(e.update(hand('open'), 1000).shape, 'none');
  assert.equal(e.update(hand('open'), 1033).shape, 'open');
  assert.equal(e.update(hand('fist'), 1066).shape, 'open');
  assert.equal(e.update(hand('open'), 1100).shape, 'open');
  assert.equal(e.update(hand('fist'), 1133).shape, 'open');
  assert.equal(e.update(hand('fist'), 1166).shape, 'fist');
});

test('scale follows the size of the hand in the picture', () => {
  const cases = [
    { size: 0.04, far: true },
    { size: 0.12 },
    { size: 0.2 },
    { size: 0.4, close: true }
  ];
  for (const { size, far, close } of cases) {
    const e = engine();
    let out;
    for (let i = 0; i < 8; i++) out = e.update(hand('open', { size, y: 0.5 + size }), 1000 + 33 * i);
    assert.ok(Math.abs(out.scale - size) < size * 0.1, `size ${size}: scale ${out.scale}`);
    assert.equal(out.scale < 0.06, !!far, `size ${size}`);
    assert.equal(out.scale > 0.3, !!close, `size ${size}`);
  }
});
