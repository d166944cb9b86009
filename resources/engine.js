// Korvani gesture engine.
//
// Turns 21 hand points a frame into what the presenter meant: slide changes,
// laser, spotlight, black screen and the gestures on/off switch. It also keeps
// the practice course and serves the pictograms, the skeleton and the light
// advice. Plain script: it defines one global, KorvaniHost, and needs nothing
// from its host, so a desktop application and a browser extension can both
// load it as it is.
//
// Conventions. Hand points come as 42 numbers x0, y0 … x20, y20: fractions of a
// 4:3 camera window, origin top-left, y down, as the camera sees the presenter
// (not mirrored). Geometry is done in "height units" (x × 4/3, y), where
// distances and angles are true. Points handed back are fractions of the
// drawing surface, mirrored, so a finger moved to the presenter's right moves
// the dot to the right of the screen they face. Every result is JSON text.

var KorvaniHost = (function () {
  "use strict";

  // How long and how flat a sideways point must be, per sensitivity level
  // (1 "Deliberate" … 5 "Instant"). Level 3 is what the Settings page promises.
  var POINT_RULES = {
    1: { holdMs: 450, maxAngle: 20 },
    2: { holdMs: 280, maxAngle: 28 },
    3: { holdMs: 150, maxAngle: 35 },
    4: { holdMs: 90, maxAngle: 40 },
    5: { holdMs: 40, maxAngle: 45 }
  };
  var DEFAULT_LEVEL = 3;

  var ASPECT = 4 / 3; // camera window width over height

  var TIMING = {
    lostGraceMs: 300, // a hand missing this briefly is the same hand, still posing
    gapMs: 500, // a longer silence between frames restarts every hold
    confirmFrames: 2, // a shape counts once seen in this many frames in a row
    speedWindowMs: 150, // palm speed is measured over this much past
    cooldownMs: 500, // after a slide change, no other one this soon
    fistHoldMs: 1000, // fist held this long toggles the black screen
    lockWindowMs: 700, // a fist this soon after a peace sign locks the spotlight …
    lockPeaceMs: 250, // … when the peace sign was held this long, not passed through
    unlockWindowMs: 1000, // an open hand this soon after a fist removes it
    threeHoldMs: 600, // three fingers held this long, then lowered, switch gestures
    lockLookBackMs: 120, // the spotlight locks where it was before the fingers closed
    motionKeepMs: 1500 // a sweep summary stays this long
  };

  var POSE = {
    steadySpeed: 2.0, // palm sizes per second; a faster hand is moving, not posing
    angleRelease: 10, // degrees past the level's angle before a fired point stops counting
    laserEnter: 55, // degrees above horizontal where the index becomes the laser
    laserStay: 48, // … and stops being it
    threeUpAngle: 40, // "three fingers up": index at least this far above horizontal
    edgeOutside: 2 // a hand with more points outside the picture is only partly in view
  };

  // A finger is extended when its tip is `ext` times farther from the wrist
  // than its knuckle and it bends less than BEND_MAX degrees between knuckle
  // and tip (a half-bent finger seen from the side reaches far but is
  // curved); it is folded when the tip is nearer than `fold` times; anything
  // between is half bent. Each threshold has a band of hysteresis against
  // jitter.
  var FINGERS = [
    { mcp: 5, pip: 6, tip: 8, ext: 1.62, fold: 1.22 },
    { mcp: 9, pip: 10, tip: 12, ext: 1.62, fold: 1.22 },
    { mcp: 13, pip: 14, tip: 16, ext: 1.6, fold: 1.22 },
    { mcp: 17, pip: 18, tip: 20, ext: 1.55, fold: 1.22 }
  ];
  var FINGER_BAND = 0.06;
  var BEND_MAX = 35;
  var BEND_BAND = 5;

  // Finger states (index, middle, ring, little: 1 extended, 0 folded, - half)
  // to shape codes; every other combination is "other".
  var SHAPE_CODES = {
    "1111": "open",
    "1110": "three",
    "1100": "peace",
    "1000": "point",
    "0000": "fist"
  };

  // Sweeps, in camera widths and widths per second.
  var SWEEP = {
    startSpeed: 0.3, // horizontal speed that starts a stroke
    keepSpeed: 0.15, // a stroke ends when the hand slows below this
    speedWindowMs: 100,
    ignoreBelow: 0.08, // shorter strokes are fidgets, not sweeps
    minDistance: 0.25, // about a third of the camera view
    minSpeed: 0.8, // at the quickest moment of the stroke
    maxSlope: 0.7, // tan of 35 degrees: steeper is not sideways
    maxGapMs: 150, // a longer hole in the frames makes the stroke unreliable
    maxMs: 1200,
    blockMs: 400, // after a swipe, no other one this soon …
    returnBlockMs: 800 // … nor one the other way (the hand coming back)
  };

  // The part of the camera window that spans the whole screen for the laser
  // and the spotlight, so the edges of the slide are in comfortable reach.
  var REACH = { x0: 0.15, x1: 0.85, y0: 0.12, y1: 0.72 };

  // Jitter filter for the pointer (a "one euro" filter): steady at rest,
  // quick when the hand moves fast.
  var FILTER = { minCutoff: 1.2, beta: 3, derivCutoff: 1 };

  var PALM_CENTRE = [0, 5, 9, 13, 17];
  var INDEX_SMOOTHING = 0.5; // share of a new frame in the index direction

  var BONES = [[0, 1], [1, 2], [2, 3], [3, 4], [0, 5], [5, 6], [6, 7], [7, 8], [5, 9], [9, 10], [10, 11],
    [11, 12], [9, 13], [13, 14], [14, 15], [15, 16], [13, 17], [17, 18], [18, 19], [19, 20], [0, 17]];

  var LIGHT_ADVICE = {
    ok: "Lighting looks good.",
    dark: "Too dark for reliable tracking. Face a window or turn on a lamp in front of you.",
    bright: "Very bright. If a window is behind you, turn around so the light is on your hand.",
    flat: "The picture looks washed out. Check that nothing is covering the camera.",
    unknown: "Waiting for the camera\u2026"
  };

  // ---------------------------------------------------------------- helpers

  function clamp(v, lo, hi) { return v < lo ? lo : v > hi ? hi : v; }

  function round4(v) { return Math.round(v * 10000) / 10000; }

  function pt(x, y) { return { x: round4(x), y: round4(y) }; }

  function dist(a, b) { return Math.hypot(a.x - b.x, a.y - b.y); }

  function degrees(rad) { return rad * 180 / Math.PI; }

  // The angle in degrees between the directions a→b and c→d.
  function angleBetween(a, b, c, d) {
    var turn = Math.abs(Math.atan2(b.y - a.y, b.x - a.x) - Math.atan2(d.y - c.y, d.x - c.x));
    return degrees(turn > Math.PI ? 2 * Math.PI - turn : turn);
  }

  // 42 finite numbers as 21 points in height units, or null.
  function readPoints(raw) {
    if (!raw || typeof raw.length !== "number" || raw.length !== 42) return null;
    var out = new Array(21);
    for (var i = 0; i < 21; i++) {
      var x = Number(raw[2 * i]);
      var y = Number(raw[2 * i + 1]);
      if (!isFinite(x) || !isFinite(y)) return null;
      out[i] = { x: x * ASPECT, y: y };
    }
    return out;
  }

  // A camera point (height units) as a fraction of the drawing surface.
  function toSurface(p) {
    var fx = (p.x / ASPECT - REACH.x0) / (REACH.x1 - REACH.x0);
    var fy = (p.y - REACH.y0) / (REACH.y1 - REACH.y0);
    return { x: clamp(1 - fx, 0, 1), y: clamp(fy, 0, 1) };
  }

  function levelRules(level) { return POINT_RULES[level] || POINT_RULES[DEFAULT_LEVEL]; }

  function readLevel(value) {
    var n = Math.round(Number(value));
    return isFinite(n) ? clamp(n, 1, 5) : DEFAULT_LEVEL;
  }

  // ------------------------------------------------------------ hand shape

  // Everything the rules need from one frame's points.
  function measure(p) {
    var palm = 0;
    for (var k = 0; k < FINGERS.length; k++) palm += dist(p[0], p[FINGERS[k].mcp]);
    palm /= FINGERS.length;

    var cx = 0;
    var cy = 0;
    for (var c = 0; c < PALM_CENTRE.length; c++) {
      cx += p[PALM_CENTRE[c]].x;
      cy += p[PALM_CENTRE[c]].y;
    }

    var reach = FINGERS.map(function (f) {
      var base = dist(p[0], p[f.mcp]);
      return base > 0 ? dist(p[0], p[f.tip]) / base : 0;
    });
    var bend = FINGERS.map(function (f) {
      return angleBetween(p[f.mcp], p[f.pip], p[f.pip], p[f.tip]);
    });

    var outside = 0;
    for (var i = 0; i < 21; i++) {
      var fx = p[i].x / ASPECT;
      if (fx < 0 || fx > 1 || p[i].y < 0 || p[i].y > 1) outside++;
    }

    var dx = p[8].x - p[5].x;
    var dy = p[8].y - p[5].y;
    var length = Math.hypot(dx, dy) || 1;

    return {
      points: p,
      palm: palm,
      centre: { x: cx / PALM_CENTRE.length, y: cy / PALM_CENTRE.length },
      reach: reach,
      bend: bend,
      index: { x: dx / length, y: dy / length },
      inView: outside <= POSE.edgeOutside
    };
  }

  // "ext", "half" or "fold" for each finger, sticky within the bands.
  function fingerStates(reach, bend, previous) {
    return FINGERS.map(function (f, i) {
      var was = previous ? previous[i] : "half";
      var r = reach[i];
      var extAt = f.ext + (was === "ext" ? -FINGER_BAND : FINGER_BAND);
      var bendAt = BEND_MAX + (was === "ext" ? BEND_BAND : -BEND_BAND);
      var foldAt = f.fold + (was === "fold" ? FINGER_BAND : -FINGER_BAND);
      if (r >= extAt && bend[i] <= bendAt) return "ext";
      if (r <= foldAt) return "fold";
      return "half";
    });
  }

  // The shape code from the four fingers (index, middle, ring, little). The
  // fingers a pose keeps down must be clearly folded, so a relaxed hand is
  // never taken for a signal. The thumb is left out: seen from the side it
  // cannot be told in from out, and a fist must read as a fist from every side.
  function shapeOf(f) {
    var code = f.map(function (s) { return s === "ext" ? "1" : s === "fold" ? "0" : "-"; }).join("");
    return SHAPE_CODES[code] || "other";
  }

  // ------------------------------------------------------ pointer smoothing

  function lowPass(prev, value, alpha) { return prev + alpha * (value - prev); }

  function alphaFor(cutoff, dtSec) {
    var tau = 1 / (2 * Math.PI * cutoff);
    return 1 / (1 + tau / dtSec);
  }

  // Smooths a surface point; a null filter starts over at the value.
  function smooth(filter, value, now) {
    if (!filter) return { at: value, speed: 0, t: now };
    var dtSec = Math.max((now - filter.t) / 1000, 0.001);
    var rawSpeed = dist(value, filter.at) / dtSec;
    var speed = lowPass(filter.speed, rawSpeed, alphaFor(FILTER.derivCutoff, dtSec));
    var a = alphaFor(FILTER.minCutoff + FILTER.beta * speed, dtSec);
    return {
      at: { x: lowPass(filter.at.x, value.x, a), y: lowPass(filter.at.y, value.y, a) },
      speed: speed,
      t: now
    };
  }

  // ---------------------------------------------------------- gesture state

  function newState(settings) {
    return {
      level: settings.level,
      swipes: settings.swipes,
      enabled: true,
      lastNow: null,
      seenAt: null, // time of the last frame with a hand
      fingers: null,
      index: null, // smoothed direction of the index finger, a unit vector
      indexUp: 0, // … its degrees above horizontal
      indexSide: 1, // … and its side: 1 the presenter's right, -1 the left
      measures: null,
      shape: "none", // the confirmed shape
      rawShape: "none",
      candidate: null,
      candidateFrames: 0,
      samples: [], // recent palm positions: {t, x, y, palm, shape}
      scale: null,
      point: null, // {dir, since, fired}
      cooldownUntil: -Infinity,
      laser: false,
      cursor: null, // filter state
      spot: null, // filter state
      peaceSince: null, // when the current peace sign began
      peaceAt: -Infinity, // the last time a peace sign was held long enough to lock
      peaceSpots: [], // {t, at} while the raw shape is a peace sign
      locked: null,
      unlockArmed: false,
      fist: null, // {holdSince, unlock, done}
      unlockUntil: -Infinity,
      three: null, // {since, armed}
      stroke: null,
      motion: null, // {value, until}
      swipeBlockUntil: -Infinity,
      returnBlock: null // {dir, until}
    };
  }

  // Holds measure time since they began; after a silence they begin again.
  function restartHolds(st, now) {
    if (st.point && !st.point.fired) st.point.since = now;
    if (st.fist) st.fist.holdSince = now;
    if (st.three && !st.three.armed) st.three.since = now;
    st.samples = [];
    st.stroke = null;
  }

  function palmSpeed(st, now) {
    var s = st.samples;
    if (s.length < 2) return 0;
    var last = s[s.length - 1];
    var ref = null;
    for (var i = s.length - 2; i >= 0; i--) {
      ref = s[i];
      if (now - s[i].t >= TIMING.speedWindowMs) break;
    }
    var dt = (last.t - ref.t) / 1000;
    if (dt <= 0 || last.palm <= 0) return 0;
    return Math.hypot(last.x - ref.x, last.y - ref.y) / last.palm / dt;
  }

  // The index direction, smoothed over a few frames so that jitter at the
  // fingertip does not throw a point out of its angle: degrees above
  // horizontal, and the side it points to (towards smaller x is the
  // presenter's right: the next slide, 1; the other side -1).
  function aimIndex(st, m, fresh) {
    var d = st.index;
    st.index = fresh || !d ? m.index
      : { x: lowPass(d.x, m.index.x, INDEX_SMOOTHING), y: lowPass(d.y, m.index.y, INDEX_SMOOTHING) };
    st.indexUp = degrees(Math.atan2(-st.index.y, Math.abs(st.index.x)));
    st.indexSide = st.index.x < 0 ? 1 : -1;
  }

  // A frame with a hand: measure it and settle the shape.
  function see(st, pts, now) {
    var m = measure(pts);
    var fresh = st.fingers === null;
    st.fingers = fingerStates(m.reach, m.bend, st.fingers);
    st.measures = m;
    st.seenAt = now;
    st.rawShape = shapeOf(st.fingers);

    st.samples.push({ t: now, x: m.centre.x, y: m.centre.y, palm: m.palm, shape: st.rawShape });
    // Enough past for the longest stroke and the moment before it began.
    while (st.samples.length > 2 && now - st.samples[0].t > SWEEP.maxMs + SWEEP.speedWindowMs * 2) st.samples.shift();

    st.scale = st.scale === null || fresh ? m.palm : lowPass(st.scale, m.palm, 0.3);
    aimIndex(st, m, fresh);

    if (st.rawShape === st.candidate) st.candidateFrames++;
    else {
      st.candidate = st.rawShape;
      st.candidateFrames = 1;
    }
    return st.candidateFrames >= TIMING.confirmFrames ? st.candidate : st.shape;
  }

  // The hand is gone for good: every pose it held has ended.
  function forgetHand(st) {
    st.fingers = null;
    st.index = null;
    st.measures = null;
    st.rawShape = "none";
    st.candidate = null;
    st.candidateFrames = 0;
    st.scale = null;
    st.samples = [];
    st.cursor = null;
    st.spot = null;
    st.peaceSince = null;
    st.peaceSpots = [];
  }

  function emit(events, type, kind, at) {
    var e = { type: type };
    if (kind) e.kind = kind;
    if (at) e.at = pt(at.x, at.y);
    events.push(e);
  }

  // Leaving one confirmed shape for another (or for "none").
  function changeShape(st, next, now, events) {
    var prev = st.shape;
    st.shape = next;

    if (prev === "three" && st.three) {
      if (st.three.armed) {
        st.enabled = !st.enabled;
        emit(events, st.enabled ? "GESTURES_ON" : "GESTURES_OFF", "three");
        if (!st.enabled) switchedOff(st);
        else st.cooldownUntil = now + TIMING.cooldownMs;
      }
      st.three = null;
    }
    if (next === "three") st.three = { since: now, armed: false };

    if (!st.enabled) return;

    if (prev === "fist" && st.fist) {
      if (st.fist.unlock && !st.fist.done) st.unlockUntil = now + TIMING.unlockWindowMs;
      st.fist = null;
    }
    if (st.locked && next !== "fist") st.unlockArmed = true;

    if (next === "fist") {
      st.unlockUntil = -Infinity;
      // unlock: this fist may remove a locked spotlight; done: it has acted.
      st.fist = { holdSince: now, unlock: false, done: false };
      if (now - st.peaceAt <= TIMING.lockWindowMs) {
        var at = lockPosition(st);
        if (at) {
          st.locked = at;
          st.unlockArmed = false;
          st.fist.done = true;
          emit(events, "SPOT_LOCK", "fist", at);
        }
      } else if (st.locked && st.unlockArmed) {
        st.fist.unlock = true;
      }
      st.peaceSpots = [];
      st.peaceAt = -Infinity;
    }
    if (next === "open" && st.locked && now <= st.unlockUntil) {
      emit(events, "SPOT_UNLOCK", "open", st.locked);
      st.locked = null;
      st.unlockUntil = -Infinity;
    }
    if (next !== "point") st.point = null;
  }

  function switchedOff(st) {
    st.point = null;
    st.fist = null;
    st.laser = false;
    st.cursor = null;
    st.spot = null;
    st.locked = null;
    st.unlockUntil = -Infinity;
    st.peaceSpots = [];
    st.peaceSince = null;
    st.peaceAt = -Infinity;
    st.stroke = null;
    st.motion = null;
  }

  // Where the spotlight was just before the fingers started to close.
  function lockPosition(st) {
    var spots = st.peaceSpots;
    if (!spots.length) return st.spot ? st.spot.at : null;
    var cutoff = spots[spots.length - 1].t - TIMING.lockLookBackMs;
    for (var i = spots.length - 1; i >= 0; i--) {
      if (spots[i].t <= cutoff) return spots[i].at;
    }
    return spots[0].at;
  }

  function threeFingers(st, m, now) {
    if (!st.three || st.three.armed) return;
    if (st.indexUp < POSE.threeUpAngle || !m.inView) st.three.since = now;
    else if (now - st.three.since >= TIMING.threeHoldMs) st.three.armed = true;
  }

  function laserPointer(st, m, now) {
    var up = st.shape === "point" && st.indexUp >= (st.laser ? POSE.laserStay : POSE.laserEnter);
    st.laser = up;
    if (!up) {
      st.cursor = null;
      return;
    }
    st.cursor = smooth(st.cursor, toSurface(m.points[8]), now);
  }

  function pointing(st, m, steady, now, events) {
    var rules = levelRules(st.level);
    var p = st.point;
    // Once fired, the point is left only well past the angle, so jitter at the
    // edge cannot fire it twice.
    var limit = rules.maxAngle + (p && p.fired ? POSE.angleRelease : 0);
    var sideways = st.shape === "point" && Math.abs(st.indexUp) <= limit;
    if (!sideways || (p && p.dir !== st.indexSide)) {
      st.point = null;
      if (!sideways) return;
    }
    if (!st.point) st.point = { dir: st.indexSide, since: now, fired: false };
    p = st.point;
    if (p.fired) return;
    if (!steady || !m.inView) {
      p.since = now;
      return;
    }
    if (now - p.since >= rules.holdMs && now >= st.cooldownUntil) {
      p.fired = true;
      st.cooldownUntil = now + TIMING.cooldownMs;
      emit(events, p.dir >= 1 ? "SWIPE_RIGHT" : "SWIPE_LEFT", "point");
    }
  }

  function spotlight(st, m, now) {
    var peace = st.shape === "peace";
    if (st.rawShape === "peace") {
      var tips = { x: (m.points[8].x + m.points[12].x) / 2, y: (m.points[8].y + m.points[12].y) / 2 };
      var at = toSurface(tips);
      st.spot = smooth(peace ? st.spot : null, at, now);
      st.peaceSpots.push({ t: now, at: st.spot.at });
      while (st.peaceSpots.length > 1 && now - st.peaceSpots[0].t > TIMING.lockWindowMs) st.peaceSpots.shift();
    }
    if (!peace) st.peaceSince = null;
    else if (st.peaceSince === null) st.peaceSince = now;
    else if (now - st.peaceSince >= TIMING.lockPeaceMs) st.peaceAt = now;
    if (!peace && st.shape !== "fist") st.spot = null;
  }

  function fistHold(st, m, steady, now, events) {
    var f = st.fist;
    if (!f || f.done) return;
    if (!steady || !m.inView) f.holdSince = now;
    else if (now - f.holdSince >= TIMING.fistHoldMs) {
      f.done = true;
      emit(events, "BLANK_TOGGLE", "fist");
    }
  }

  // ------------------------------------------------------------- sweeps

  function horizontalVelocity(samples, now) {
    var last = samples[samples.length - 1];
    for (var i = samples.length - 2; i >= 0; i--) {
      if (now - samples[i].t >= SWEEP.speedWindowMs || i === 0) {
        var dt = (last.t - samples[i].t) / 1000;
        return dt > 0 ? (last.x - samples[i].x) / ASPECT / dt : 0;
      }
    }
    return 0;
  }

  function verdict(stroke) {
    var dx = stroke.x - stroke.x0;
    var dy = (stroke.y - stroke.y0) / ASPECT; // camera widths, like dx
    var dir = dx < 0 ? 1 : -1; // towards the presenter's right: next
    var speed = stroke.peak;
    var closed = stroke.closedFrames * 2 > stroke.frames;
    var reason = "";
    if (stroke.jumpy) reason = "jumpy";
    else if (Math.abs(dy) > Math.abs(dx) * SWEEP.maxSlope) reason = "vertical";
    else if (closed) reason = "closed hand";
    else if (speed < SWEEP.minSpeed) reason = "slow";
    else if (Math.abs(dx) < SWEEP.minDistance) reason = "short";
    return { dir: dir, speed: speed, reason: reason, distance: Math.abs(dx) };
  }

  function summarise(st, v, now) {
    st.motion = { value: { dir: v.dir, speed: round4(v.speed), kind: "palm", reason: v.reason },
      until: now + TIMING.motionKeepMs };
  }

  function blocked(st, dir, now) {
    if (now < st.swipeBlockUntil) return true;
    return !!(st.returnBlock && st.returnBlock.dir !== dir && now < st.returnBlock.until);
  }

  function isClosed(shape) { return shape === "fist" || shape === "point"; }

  // Open-hand sweeps; only while swipes are switched on. A stroke is one
  // continuous sideways movement; it changes the slide as soon as it
  // qualifies, and says why it did not when it ends without qualifying.
  function sweeps(st, now, handHere, lost, events) {
    if (st.motion && now > st.motion.until) st.motion = null;
    var s = st.stroke;
    if (!handHere) {
      // A short hole in a stroke makes it jumpy; leaving the picture ends it.
      if (s && lost) s.missing = true;
      else if (s) endStroke(st, now);
      return;
    }
    var samples = st.samples;
    var last = samples[samples.length - 1];
    var v = samples.length >= 2 ? horizontalVelocity(samples, now) : 0;
    var sign = v < 0 ? -1 : 1;

    if (s) {
      if (s.missing || now - s.t > SWEEP.maxGapMs) s.jumpy = true;
      s.missing = false;
      if (Math.abs(v) >= SWEEP.keepSpeed && sign === s.sign && now - s.t0 <= SWEEP.maxMs) {
        extendStroke(st, s, last, Math.abs(v), events);
        return;
      }
      endStroke(st, now);
    }
    if (Math.abs(v) >= SWEEP.startSpeed) {
      // The stroke began where the hand was a moment ago.
      var from = samples[Math.max(0, samples.length - 3)];
      st.stroke = { x0: from.x, y0: from.y, t0: from.t, x: last.x, y: last.y, t: now, sign: sign,
        peak: Math.abs(v), frames: 1, closedFrames: isClosed(last.shape) ? 1 : 0, jumpy: false, missing: false,
        fired: false };
    }
  }

  function extendStroke(st, s, sample, speed, events) {
    var now = sample.t;
    s.x = sample.x;
    s.y = sample.y;
    s.t = now;
    s.peak = Math.max(s.peak, speed);
    s.frames++;
    if (isClosed(sample.shape)) s.closedFrames++;
    var sofar = verdict(s);
    if (s.fired || sofar.reason !== "" || blocked(st, sofar.dir, now)) return;
    s.fired = true;
    summarise(st, sofar, now);
    emit(events, sofar.dir >= 1 ? "SWIPE_RIGHT" : "SWIPE_LEFT", "palm");
    st.swipeBlockUntil = now + SWEEP.blockMs;
    st.returnBlock = { dir: sofar.dir, until: now + SWEEP.returnBlockMs };
  }

  function endStroke(st, now) {
    var s = st.stroke;
    st.stroke = null;
    if (s.fired) return;
    var v = verdict(s);
    if (v.distance < SWEEP.ignoreBelow || blocked(st, v.dir, now)) return;
    summarise(st, v, now);
  }

  // ------------------------------------------------------------- one frame

  function update(st, rawPoints, now) {
    var events = [];
    var invalid = false;
    var pts = null;
    if (rawPoints !== null && rawPoints !== undefined) {
      pts = readPoints(rawPoints);
      invalid = pts === null;
    }
    now = Number(now);
    if (!isFinite(now)) now = st.lastNow === null ? 0 : st.lastNow;
    if (st.lastNow !== null && (now - st.lastNow > TIMING.gapMs || now < st.lastNow)) restartHolds(st, now);
    st.lastNow = now;

    var lost = false;
    if (pts) {
      var next = see(st, pts, now);
      if (next !== st.shape) changeShape(st, next, now, events);
    } else if (st.seenAt !== null && now - st.seenAt <= TIMING.lostGraceMs) {
      lost = true; // a missed frame or two: everything stays as it was
    } else if (st.shape !== "none" || st.fingers) {
      changeShape(st, "none", now, events);
      forgetHand(st);
      st.seenAt = null;
    }

    var m = pts ? st.measures : null;
    if (m) {
      var steady = palmSpeed(st, now) < POSE.steadySpeed;
      threeFingers(st, m, now);
      if (st.enabled) {
        laserPointer(st, m, now);
        pointing(st, m, steady, now, events);
        spotlight(st, m, now);
        fistHold(st, m, steady, now, events);
      }
    } else if (!lost) {
      st.laser = false;
      st.point = null;
    }
    if (st.enabled && st.swipes) sweeps(st, now, !!pts, lost, events);

    return output(st, events, invalid, lost, now);
  }

  function phaseOf(st, lost) {
    if (!st.enabled) return st.three && st.three.armed ? "three-armed" : "off";
    if (st.shape === "none") return "none";
    if (lost) return "lost";
    if (st.three) return st.three.armed ? "three-armed" : "three";
    if (st.point) return st.point.fired ? "fired" : "aiming";
    if (st.laser) return "laser";
    if (st.fist) return st.fist.done ? "fist-done" : "fist";
    if (st.spot) return "spot";
    if (st.stroke) return "sweep";
    return "ready";
  }

  function statusOf(st, invalid, now) {
    if (invalid) return "error";
    if (!st.enabled || st.seenAt === null) return "idle";
    if (now < st.cooldownUntil || (st.point && st.point.fired)) return "cooldown";
    return "tracking";
  }

  function output(st, events, invalid, lost, now) {
    var out = {
      phase: phaseOf(st, lost),
      status: statusOf(st, invalid, now),
      shape: st.shape,
      enabled: st.enabled,
      laser: st.enabled && st.laser && st.cursor !== null
    };
    if (out.laser) out.cursor = pt(st.cursor.at.x, st.cursor.at.y);
    if (st.enabled && st.spot && st.shape === "peace") out.spot = pt(st.spot.at.x, st.spot.at.y);
    if (st.enabled && st.locked) out.locked = pt(st.locked.x, st.locked.y);
    if (st.enabled && st.point) {
      var rules = levelRules(st.level);
      var progress = st.point.fired ? 1 : clamp((now - st.point.since) / rules.holdMs, 0, 1);
      out.aim = { dir: st.point.dir, progress: round4(progress), fired: st.point.fired };
    }
    out.events = events;
    if (st.enabled && st.swipes && st.motion) out.motion = st.motion.value;
    if (st.measures && !lost) out.scale = round4(st.scale);
    return JSON.stringify(out);
  }

  // ----------------------------------------------------------- the course

  var COURSE_HINTS = {
    1: "Point your index finger to your right (fist, finger out) and hold it a moment.",
    2: "Index finger up: the dot sits on your fingertip. Touch all three targets.",
    3: "Make a peace sign: the spotlight follows your fingers. Find the hidden message.",
    4: "Make a fist and hold it for 1 second to black out the screen.",
    5: "Point to your left to go back a slide.",
    6: "Three fingers up (index, middle, ring) for a moment, then down: gestures off.",
    7: "You know all seven signals. Start on your own slides whenever you are ready."
  };
  var COURSE_HINTS_LATER = {
    4: "Now make a fist again and hold it to bring the slide back.",
    6: "Gestures are off. Three fingers up again, then down, to turn them back on."
  };
  var COURSE = {
    slides: 7,
    advanceMs: 1200, // the finished slide stays this long, for the celebration
    spotMs: 1500, // spotlight shown this long in all completes its slide
    laserTargets: 3
  };

  function newCourse() {
    return {
      slide: 1, celebrate: false, wrongWay: false, laserDone: false, spotDone: false, blankDone: false,
      backDone: false, pauseDone: false, off: false, blank: false, hint: COURSE_HINTS[1], done: false,
      advanceAt: null, // when a finished slide gives way to the next
      spotShown: 0, // how long the spotlight has been on, in ms
      lastNow: null
    };
  }

  function courseJson(c) {
    return JSON.stringify({
      slide: c.slide, celebrate: c.celebrate, wrongWay: c.wrongWay, laserDone: c.laserDone,
      spotDone: c.spotDone, blankDone: c.blankDone, backDone: c.backDone, pauseDone: c.pauseDone,
      off: c.off, blank: c.blank, hint: c.hint, done: c.done
    });
  }

  // The step argument, or null when it is not an object in JSON text.
  function readStep(text) {
    var a;
    try { a = JSON.parse(String(text)); } catch (e) { return null; }
    if (!a || typeof a !== "object") return null;
    var events = Array.isArray(a.events) ? a.events.filter(function (e) {
      return e && typeof e.type === "string";
    }) : [];
    var now = Number(a.now);
    var hits = Number(a.laserHits);
    return {
      events: events,
      laser: a.laser === true,
      spot: a.spot === true,
      laserHits: isFinite(hits) ? hits : 0,
      now: isFinite(now) ? now : null
    };
  }

  // Whether this event finishes the current slide; it may also change the
  // slide's state on the way.
  function finishesSlide(c, type) {
    switch (c.slide) {
      case 1:
        if (type === "SWIPE_LEFT") c.wrongWay = true;
        return type === "SWIPE_RIGHT";
      case 4:
        if (type !== "BLANK_TOGGLE") return false;
        c.blank = !c.blank;
        c.hint = c.blank ? COURSE_HINTS_LATER[4] : COURSE_HINTS[4];
        c.blankDone = !c.blank;
        return c.blankDone;
      case 5:
        c.backDone = type === "SWIPE_LEFT";
        return c.backDone;
      case 6:
        if (type === "GESTURES_OFF") c.hint = COURSE_HINTS_LATER[6];
        c.pauseDone = type === "GESTURES_ON";
        return c.pauseDone;
      default:
        return false;
    }
  }

  // Whether what the frame shows finishes the current slide.
  function finishedByPointer(c, args, dt) {
    if (c.slide === 2) {
      c.laserDone = args.laserHits >= COURSE.laserTargets;
      return c.laserDone;
    }
    if (c.slide === 3 && args.spot) {
      c.spotShown += dt;
      c.spotDone = c.spotShown >= COURSE.spotMs;
      return c.spotDone;
    }
    return false;
  }

  // One course frame. celebrate and wrongWay are true only on the step where
  // a slide was finished or a point went the wrong way.
  function courseStep(c, args) {
    c.celebrate = false;
    c.wrongWay = false;
    var now = args.now === null ? (c.lastNow === null ? 0 : c.lastNow) : args.now;
    // A long pause between frames does not count as time spent on a task.
    var dt = c.lastNow === null ? 0 : clamp(now - c.lastNow, 0, 200);
    c.lastNow = now;

    if (c.advanceAt !== null && now >= c.advanceAt) {
      c.advanceAt = null;
      c.slide++;
      c.hint = COURSE_HINTS[c.slide];
      if (c.slide === COURSE.slides) {
        c.done = true;
        c.celebrate = true;
      }
    }

    var finished = c.advanceAt !== null || c.done;
    args.events.forEach(function (e) {
      if (e.type === "GESTURES_OFF") c.off = true;
      if (e.type === "GESTURES_ON") c.off = false;
      if (!finished && finishesSlide(c, e.type)) finished = true;
    });
    if (!finished && finishedByPointer(c, args, dt)) finished = true;

    if (finished && c.advanceAt === null && !c.done) {
      c.celebrate = true;
      c.advanceAt = now + COURSE.advanceMs;
    }
    return courseJson(c);
  }

  // ------------------------------------------------------------ pictograms

  // A hand drawn upright in its own units (y down) as an outline, as the
  // presenter sees their right hand in a mirror: the wrist at the bottom, the
  // index on the left next to the thumb. A raised finger is a long rounded
  // outline, leaning by its angle in degrees; a folded one shows only its
  // knuckle over the palm's top edge, with the curled fingers' fold below it,
  // so a fist reads closed. Lit dots sit where the gesture is read: the tips
  // of raised fingers, or the knuckles of a fist.
  var GLYPH_HAND = {
    palmTop: -16,
    wristY: 0,
    fingerLeft: [-11, -5.5, 0, 5.5],
    fingerWidth: 5.5,
    lengths: [16, 18, 16.5, 13],
    foldY: -10.5,
    thumbBase: { x: -11, y: -8 },
    thumbWidth: 5.6,
    thumbLength: 13,
    thumbLean: -50
  };

  // Points of a half circle of radius r around c, from angle a0 to a1 (degrees,
  // 0 pointing right, y down), in n steps.
  function arc(c, r, a0, a1, n) {
    var pts = [];
    for (var i = 0; i <= n; i++) {
      var a = (a0 + (a1 - a0) * i / n) * Math.PI / 180;
      pts.push({ x: c.x + Math.cos(a) * r, y: c.y + Math.sin(a) * r });
    }
    return pts;
  }

  // A finger's outline standing on `base` (the middle of its root), `width`
  // wide and `length` long, turned by `lean` degrees (positive: to the right).
  // Returns the outline from its left root round the tip to its right root,
  // and the middle of the rounded tip.
  function fingerOutline(base, width, length, lean) {
    var r = width / 2;
    var a = lean * Math.PI / 180;
    var turn = function (p) {
      return { x: base.x + p.x * Math.cos(a) - p.y * Math.sin(a), y: base.y + p.x * Math.sin(a) + p.y * Math.cos(a) };
    };
    var pts = [{ x: -r, y: 0 }].concat(arc({ x: 0, y: -length + r }, r, 180, 360, 6), [{ x: r, y: 0 }]);
    return { outline: pts.map(turn), tip: turn({ x: 0, y: -length + r }) };
  }

  // fingers: a lean for each raised finger (index, middle, ring, little), null
  // for a folded one; thumbOut: the thumb stands out to the side, else it lies
  // folded across the palm; hot: which dots carry the gesture ("tips" of
  // raised fingers, "knuckles" of folded ones, or none); turn: "right" or
  // "left" turns the hand to point that way.
  function glyphPose(fingers, thumbOut, hot, turn) {
    var h = GLYPH_HAND;
    var segs = [];
    var dots = [];
    function path(pts) {
      for (var i = 1; i < pts.length; i++) segs.push([pts[i - 1], pts[i]]);
    }
    var r = h.fingerWidth / 2;

    // The top edge, finger by finger: a raised finger's outline or a knuckle.
    var top = [];
    fingers.forEach(function (lean, f) {
      var base = { x: h.fingerLeft[f] + r, y: h.palmTop };
      if (lean === null) {
        top = top.concat(arc(base, r, 180, 360, 4));
        return;
      }
      var finger = fingerOutline(base, h.fingerWidth, h.lengths[f], lean);
      top = top.concat(finger.outline);
      if (hot === "tips") dots.push({ p: finger.tip, r: "tip", hot: true });
    });
    path(top);

    // The curled fingers' fold: a line under the folded ones, parted between
    // neighbours, with the fist's knuckles lit on it.
    var folded = [];
    fingers.forEach(function (lean, f) { if (lean === null) folded.push(f); });
    folded.forEach(function (f, i) {
      var x0 = h.fingerLeft[f];
      var x1 = x0 + h.fingerWidth;
      segs.push([{ x: x0, y: h.foldY }, { x: x1, y: h.foldY }]);
      if (i > 0 && folded[i - 1] === f - 1) segs.push([{ x: x0, y: h.palmTop }, { x: x0, y: h.foldY }]);
      if (hot === "knuckles") dots.push({ p: { x: x0 + r, y: (h.palmTop + h.foldY) / 2 }, r: "knuckle", hot: true });
    });

    // The palm's sides, narrowing to an open wrist, with the thumb on the left.
    var left = h.fingerLeft[0];
    var right = h.fingerLeft[3] + h.fingerWidth;
    path([{ x: right, y: h.palmTop }, { x: right, y: h.palmTop + 9 }, { x: right - 1.5, y: h.palmTop + 13.5 },
      { x: right - 3, y: h.wristY }]);
    if (thumbOut) {
      var thumb = fingerOutline(h.thumbBase, h.thumbWidth, h.thumbLength, h.thumbLean);
      path([{ x: left + 3, y: h.wristY }, { x: left + 1, y: h.palmTop + 12.5 }]
        .concat(thumb.outline.slice().reverse(), [{ x: left, y: h.palmTop }]));
    } else {
      path([{ x: left + 3, y: h.wristY }, { x: left + 1.5, y: h.palmTop + 13.5 }, { x: left, y: h.palmTop + 9 },
        { x: left, y: h.palmTop }]);
      // Folded across the front of the curled fingers.
      path([{ x: left, y: h.foldY + 1.5 }, { x: -3, y: h.foldY - 0.5 }, { x: 2.5, y: h.foldY }, { x: 3.5, y: h.foldY + 2 },
        { x: 1.5, y: h.foldY + 3.5 }, { x: -5, y: h.foldY + 4.5 }, { x: left + 0.5, y: h.foldY + 5 }]);
    }

    // Pointing right: a quarter turn, the index on top; left: its mirror image.
    function place(p) {
      var q = turn ? { x: -p.y, y: p.x } : p;
      if (turn === "left") q = { x: -q.x, y: q.y };
      return { x: Math.round(q.x * 100) / 100 + 0, y: Math.round(q.y * 100) / 100 + 0 };
    }
    return {
      segs: segs.map(function (seg) { return [place(seg[0]), place(seg[1])]; }),
      dots: dots.map(function (d) {
        var out = { p: place(d.p), r: d.r };
        if (d.hot) out.hot = true;
        return out;
      })
    };
  }

  function buildGlyphs() {
    var point = [0, null, null, null];
    return {
      "point-right": glyphPose(point, false, "tips", "right"),
      "point-left": glyphPose(point, false, "tips", "left"),
      "point-up": glyphPose(point, false, "tips", null),
      "peace": glyphPose([-15, 12, null, null], false, "tips", null),
      "fist": glyphPose([null, null, null, null], false, "knuckles", null),
      "three": glyphPose([-14, 0, 14, null], false, "tips", null),
      "open": glyphPose([-14, -4, 6, 17], true, "", null)
    };
  }

  // ------------------------------------------------------------- the host

  var DEFAULTS = { level: DEFAULT_LEVEL, swipes: false };
  var states = { present: newState(DEFAULTS), practice: newState(DEFAULTS) };
  var course = newCourse();
  var glyphText = null;

  function stateFor(name) {
    return Object.prototype.hasOwnProperty.call(states, name) ? states[name] : null;
  }

  return {
    configure: function (instance, sensitivity, swipes) {
      var st = stateFor(instance);
      if (!st) return;
      st.level = readLevel(sensitivity);
      st.swipes = swipes === true;
      if (!st.swipes) {
        st.stroke = null;
        st.motion = null;
      }
    },
    reset: function (instance) {
      var st = stateFor(instance);
      if (st) states[instance] = newState({ level: st.level, swipes: st.swipes });
    },
    // The hand score is not used: the tracker only sends hands it accepts.
    update: function (instance, points, score, nowMs) {
      var st = stateFor(instance);
      return st ? update(st, points, nowMs) : null;
    },
    tutorialReset: function () {
      course = newCourse();
      return courseJson(course);
    },
    tutorialStep: function (argsJson) {
      var args = readStep(argsJson);
      if (args) return courseStep(course, args);
      // Nothing to go on: the course stands still, without repeating a
      // celebration.
      course.celebrate = false;
      course.wrongWay = false;
      return courseJson(course);
    },
    glyphs: function () {
      if (glyphText === null) glyphText = JSON.stringify(buildGlyphs());
      return glyphText;
    },
    lightAdvice: function () { return JSON.stringify(LIGHT_ADVICE); },
    bones: function () { return JSON.stringify({ bones: BONES }); }
  };
})();
