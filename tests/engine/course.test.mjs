// The seven-slide practice course, stepped the way the Practice Zone steps it.

import { test } from 'node:test';
import assert from 'node:assert/strict';

import { loadHost } from './engine.mjs';
import { problems } from './records.mjs';

// A course driven frame by frame: `step` sends one frame's events and pointer
// state, `idle` sends empty frames for a while.
function course() {
  const host = loadHost();
  const start = JSON.parse(host.tutorialReset());
  let now = 10000;
  const c = {
    host,
    start,
    step(events = [], { laser = false, spot = false, laserHits = 0, dt = 33 } = {}) {
      now += dt;
      const text = host.tutorialStep(JSON.stringify({ events: events.map((type) => ({ type })), laser, spot, laserHits, now }));
      assert.deepEqual(problems(text, 'TutorialState'), []);
      return JSON.parse(text);
    },
    idle(ms, opts) {
      let st;
      for (let t = 0; t < ms; t += 33) st = c.step([], opts);
      return st;
    }
  };
  return c;
}

test('a fresh course is on slide 1 with its hint and nothing done', () => {
  const { start } = course();
  assert.deepEqual({ ...start, hint: '' }, { slide: 1, celebrate: false, wrongWay: false, laserDone: false,
    spotDone: false, blankDone: false, backDone: false, pauseDone: false, off: false, blank: false, hint: '', done: false });
  assert.match(start.hint, /right/);
});

test('the whole course, slide by slide', () => {
  const c = course();
  const hints = new Set([c.start.hint]);
  const finish = (st, slide) => {
    assert.equal(st.celebrate, true, `slide ${slide} celebrates`);
    assert.equal(st.slide, slide, 'the finished slide stays a moment');
    const next = c.idle(1300);
    assert.equal(next.slide, slide + 1);
    assert.equal(next.celebrate, false);
    hints.add(next.hint);
    return next;
  };

  let st = c.step(['SWIPE_LEFT']);
  assert.equal(st.wrongWay, true);
  assert.equal(c.step().wrongWay, false, 'wrongWay is a moment, not a state');
  st = finish(c.step(['SWIPE_RIGHT']), 1);

  st = c.idle(500, { laser: true, laserHits: 2 });
  assert.equal(st.laserDone, false);
  st = finish(c.step([], { laser: true, laserHits: 3 }), 2);
  assert.equal(st.laserDone, true);

  st = c.idle(1000, { spot: true });
  assert.equal(st.spotDone, false);
  let frames = 0;
  while (!st.spotDone && frames++ < 100) st = c.step([], { spot: true });
  assert.ok(frames >= 14 && frames <= 17, `spotlight shown for 1.5 s in all: ${frames} more frames`);
  st = finish(st, 3);

  st = c.step(['BLANK_TOGGLE']);
  assert.equal(st.blank, true);
  assert.equal(st.blankDone, false);
  assert.equal(c.idle(300).slide, 4);
  st = finish(c.step(['BLANK_TOGGLE']), 4);
  assert.equal(st.blank, false);
  assert.equal(st.blankDone, true);

  st = c.step(['SWIPE_RIGHT']);
  assert.deepEqual([st.slide, st.wrongWay, st.backDone], [5, false, false]);
  st = finish(c.step(['SWIPE_LEFT']), 5);
  assert.equal(st.backDone, true);

  st = c.step(['GESTURES_OFF']);
  assert.deepEqual([st.off, st.pauseDone], [true, false]);
  st = c.step(['GESTURES_ON']);
  assert.deepEqual([st.off, st.pauseDone, st.celebrate], [false, true, true]);
  st = c.idle(1300);
  assert.deepEqual([st.slide, st.done], [7, true]);
  assert.deepEqual([st.laserDone, st.spotDone, st.blankDone, st.backDone, st.pauseDone], [true, true, true, true, true]);
  hints.add(st.hint);
  assert.equal(hints.size, 7, 'every slide has its own hint');

  // Nothing moves on past the finale.
  st = c.step(['SWIPE_RIGHT', 'BLANK_TOGGLE']);
  assert.deepEqual([st.slide, st.done, st.celebrate], [7, true, false]);
});

test('the finale celebrates once, on arrival', () => {
  const c = course();
  let celebrations = 0;
  const script = [['SWIPE_RIGHT'], null, ['BLANK_TOGGLE'], ['BLANK_TOGGLE'], ['SWIPE_LEFT'], ['GESTURES_OFF'], ['GESTURES_ON']];
  script.forEach((events, i) => {
    if (i === 1) c.step([], { laserHits: 3 });
    else if (events) events.forEach((e) => c.step([e]));
    if (i === 1) {
      c.idle(1300);
      c.idle(1600, { spot: true });
    }
    for (let t = 0; t < 1400; t += 33) celebrations += c.step().celebrate ? 1 : 0;
  });
  const st = c.idle(3000);
  assert.equal(st.done, true);
  assert.equal(celebrations, 1, 'only the arrival on the finale, among empty frames');
});

test('gestures done twice, or while the slide is moving on, count once', () => {
  const c = course();
  let st = c.step(['SWIPE_RIGHT', 'SWIPE_RIGHT']);
  assert.equal(st.celebrate, true);
  st = c.step(['SWIPE_RIGHT']);
  assert.equal(st.celebrate, false);
  st = c.idle(1300);
  assert.equal(st.slide, 2, 'one slide on, not two');
});

test('the off switch is followed on every slide, but finishes only its own', () => {
  const c = course();
  let st = c.step(['GESTURES_OFF']);
  assert.equal(st.off, true);
  st = c.step(['GESTURES_ON']);
  assert.deepEqual([st.off, st.pauseDone, st.celebrate, st.slide], [false, false, false, 1]);
});

test('time away from the course does not count as spotlight time', () => {
  const c = course();
  c.step(['SWIPE_RIGHT']);
  c.idle(1300);
  c.step([], { laserHits: 3 });
  c.idle(1300);
  let st = c.step([], { spot: true });
  st = c.step([], { spot: true, dt: 5000 });
  assert.equal(st.spotDone, false);
});

test('a step argument that cannot be read changes nothing and repeats no celebration', () => {
  for (const bad of ['', 'not json', 'null', '42', '"text"', JSON.stringify({ events: 'SWIPE_RIGHT' })]) {
    const c = course();
    assert.equal(c.step(['SWIPE_RIGHT']).celebrate, true);
    const text = c.host.tutorialStep(bad);
    assert.deepEqual(problems(text, 'TutorialState'), [], bad);
    assert.deepEqual([JSON.parse(text).slide, JSON.parse(text).celebrate], [1, false], bad);
    assert.equal(c.idle(1300).slide, 2, bad);
  }
});

test('a reset starts the course over', () => {
  const c = course();
  c.step(['SWIPE_RIGHT']);
  c.idle(1300);
  assert.equal(c.step().slide, 2);
  assert.deepEqual(JSON.parse(c.host.tutorialReset()), c.start);
});
