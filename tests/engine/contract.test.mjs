// What the host relies on: the methods, the exact JSON records, the tables.

import { test } from 'node:test';
import assert from 'node:assert/strict';

import { loadHost, engine } from './engine.mjs';
import { hand, pointing, rng, SHAPES } from './hands.mjs';
import { problems, glyphTableProblems } from './records.mjs';

test('the host has every method of the contract', () => {
  const host = loadHost();
  for (const name of ['configure', 'reset', 'update', 'tutorialReset', 'tutorialStep', 'glyphs', 'lightAdvice', 'bones']) {
    assert.equal(typeof host[name], 'function', name);
  }
});

test('every update reads as an EngineOutput, whatever the frames', () => {
  // A long random run through every shape, swipes on, with lost frames,
  // time gaps, time going backwards and malformed point lists.
  const random = rng(42);
  const { host } = engine({ swipes: true });
  const shapes = Object.keys(SHAPES);
  const odd = [[], [1, 2, 3], new Array(42).fill(NaN), new Array(42).fill('x'), new Array(43).fill(0.5), {}, 'points',
    new Array(42).fill(Infinity)];
  let t = 1000;
  let shape = 'open';
  for (let i = 0; i < 3000; i++) {
    if (random() < 0.03) shape = shapes[Math.floor(random() * shapes.length)];
    t += random() < 0.02 ? 700 : random() < 0.01 ? -50 : 33;
    const r = random();
    const points = r < 0.08 ? null : r < 0.1 ? odd[Math.floor(random() * odd.length)]
      : hand(shape, { x: 0.3 + 0.4 * random(), y: 0.5 + 0.2 * random(), roll: -90 + 180 * random(), yaw: 90 * random(),
        size: 0.05 + 0.25 * random(), noise: 0.04, random });
    const text = host.update(i % 2 ? 'present' : 'practice', points, 0.9, t);
    assert.deepEqual(problems(text, 'EngineOutput'), [], `frame ${i}: ${text}`);
  }
});

test('an output leaves out what is absent instead of writing null', () => {
  const out = JSON.parse(loadHost().update('present', null, 0, 1000));
  assert.deepEqual(Object.keys(out).sort(), ['enabled', 'events', 'laser', 'phase', 'shape', 'status']);
  assert.equal(out.shape, 'none');
  assert.equal(out.status, 'idle');
});

test('malformed points give status "error" and count as no hand', () => {
  const e = engine();
  for (const bad of [[1, 2], new Array(42).fill(NaN), 'hand', { length: 42 }]) {
    const out = e.update(bad, 1000);
    assert.equal(out.status, 'error');
    assert.equal(out.shape, 'none');
  }
  assert.equal(e.update(hand('open'), 1100).status, 'tracking');
});

test('an unknown instance gets no output and disturbs neither state', () => {
  const host = loadHost();
  assert.equal(host.update('slideshow', hand('open'), 0.9, 1000), null);
  host.configure('slideshow', 5, true);
  host.reset('slideshow');
  assert.deepEqual(problems(host.update('present', hand('open'), 0.9, 1000), 'EngineOutput'), []);
});

test('the two instances keep separate states and settings', () => {
  const e = engine();
  e.host.configure('practice', 1, false);
  const point = pointing('right');
  let present = [];
  let practice = [];
  for (let t = 1000; t < 1300; t += 33) {
    present = present.concat(e.update(point, t, 'present').events);
    practice = practice.concat(e.update(null, t, 'practice').events);
  }
  assert.deepEqual(present.map((ev) => ev.type), ['SWIPE_RIGHT']);
  assert.deepEqual(practice, []);
  // Level 1 needs a longer hold than these 300 ms; level 3 did not.
  for (let t = 2000; t < 2300; t += 33) practice = practice.concat(e.update(point, t, 'practice').events);
  assert.deepEqual(practice, []);
});

test('reset starts an instance afresh but keeps its settings', () => {
  const e = engine({ sensitivity: 3 });
  e.host.configure('present', 1, false);
  for (let t = 1000; t < 2000; t += 33) e.update(hand('three', { y: 0.8 }), t);
  for (let t = 2000; t < 2300; t += 33) e.update(hand('fist'), t);
  assert.equal(e.update(hand('fist'), 2300).enabled, false);
  e.host.reset('present');
  const out = e.update(null, 2400);
  assert.equal(out.enabled, true);
  assert.equal(out.shape, 'none');
  // Still level 1: a 300 ms point does not change the slide.
  const events = [];
  for (let t = 3000; t < 3300; t += 33) events.push(...e.update(pointing('left'), t).events);
  assert.deepEqual(events, []);
});

test('configure takes any sensitivity without failing', () => {
  for (const level of [0, 6, -3, 2.6, NaN, '4', null, undefined, 1e9]) {
    const host = loadHost();
    host.configure('present', level, 'yes');
    assert.deepEqual(problems(host.update('present', pointing('right'), 0.9, 1000), 'EngineOutput'), [], String(level));
  }
});

test('the glyph table has every pictogram the gesture list draws, as proper poses', () => {
  const text = loadHost().glyphs();
  assert.deepEqual(glyphTableProblems(text), []);
  const table = JSON.parse(text);
  for (const name of ['point-right', 'point-left', 'point-up', 'peace', 'fist', 'three', 'open']) {
    assert.ok(table[name], name);
    assert.ok(table[name].segs.length > 0, name);
    assert.ok(table[name].segs.every((s) => s.length === 2), `${name}: every segment is a pair`);
  }
  // The lit dots mark what the gesture is about: raised fingertips, or a fist's knuckles.
  const hot = (name) => table[name].dots.filter((d) => d.hot);
  assert.deepEqual(['point-right', 'point-left', 'point-up', 'peace', 'three', 'fist', 'open'].map((n) => hot(n).length),
    [1, 1, 1, 2, 3, 4, 0]);
  assert.ok(['point-right', 'point-left', 'point-up', 'peace', 'three'].every((n) => hot(n).every((d) => d.r === 'tip')));
  assert.ok(hot('fist').every((d) => d.r === 'knuckle'));
});

test('each pictogram reads as its pose', () => {
  const table = JSON.parse(loadHost().glyphs());
  const points = (name) => [...table[name].segs.flat(), ...table[name].dots.map((d) => d.p)];
  const extent = (name) => {
    const xs = points(name).map((p) => p.x);
    const ys = points(name).map((p) => p.y);
    return { minX: Math.min(...xs), maxX: Math.max(...xs), minY: Math.min(...ys), maxY: Math.max(...ys) };
  };
  const size = (name) => {
    const e = extent(name);
    return { w: e.maxX - e.minX, h: e.maxY - e.minY };
  };
  const hotTips = (name) => table[name].dots.filter((d) => d.hot).map((d) => d.p);

  // A fist is closed: nothing stands out of it, and no fingertip is drawn at all.
  assert.ok(size('fist').h < 1.3 * size('fist').w, 'the fist is about as tall as wide');
  assert.ok(table.fist.dots.every((d) => d.r !== 'tip'), 'the fist has no fingertip');
  assert.ok(hotTips('fist').every((p) => p.y > extent('fist').minY + 4), 'lit knuckles sit inside the fist, not atop it');
  // Raised fingers stand well above the fist's top, each lit at its end.
  const fistTop = extent('fist').minY;
  const fingerLength = 10;
  for (const name of ['point-up', 'peace', 'three']) {
    assert.ok(hotTips(name).every((p) => p.y < fistTop - fingerLength), name);
    assert.ok(Math.abs(extent(name).minY - Math.min(...hotTips(name).map((p) => p.y))) < 4, `${name}: lit at the top`);
  }
  // A raised finger has two sides, not a stick's one line.
  const fingerSpread = (name) => {
    const xs = table[name].segs.flat().filter((p) => p.y < fistTop - 5).map((p) => p.x);
    return Math.max(...xs) - Math.min(...xs);
  };
  assert.ok(fingerSpread('point-up') >= 3, 'the index finger has a width');
  // The open hand: fingers up, nothing lit, and the thumb out.
  assert.ok(extent('open').minY < fistTop - fingerLength);
  assert.ok(extent('open').minX < extent('point-up').minX - 3, 'the thumb stands out');
  // Pointing: the lit tip is the farthest point the way the hand points, the finger longer than the fist.
  assert.ok(extent('point-right').maxX - hotTips('point-right')[0].x < 4);
  assert.ok(hotTips('point-left')[0].x - extent('point-left').minX < 4);
  assert.ok(size('point-right').w > 1.4 * size('point-right').h);
  assert.ok(size('point-left').w > 1.4 * size('point-left').h);
});

test('bones are the 21 pairs of the hand skeleton', () => {
  const text = loadHost().bones();
  assert.deepEqual(problems(text, 'B'), []);
  const { bones } = JSON.parse(text);
  assert.equal(bones.length, 21);
  const joined = new Set(bones.flat());
  assert.equal(joined.size, 21, 'every point is joined');
  assert.ok(bones.every(([a, b]) => a >= 0 && a <= 20 && b >= 0 && b <= 20 && a !== b));
});

test('light advice has a text for every light class', () => {
  const advice = JSON.parse(loadHost().lightAdvice());
  assert.deepEqual(Object.keys(advice).sort(), ['bright', 'dark', 'flat', 'ok', 'unknown']);
  assert.ok(Object.values(advice).every((text) => typeof text === 'string' && text.length > 0));
});
