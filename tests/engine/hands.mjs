// Hand pose fixtures: 21 points of a simple 3-D hand, posed, turned, scaled,
// placed and jittered, then projected the way the tracker hands them to the
// engine (fractions of a 4:3 camera window, origin top-left, y down, not
// mirrored).

export const ASPECT = 4 / 3;

// Hand-local coordinates in palm lengths (wrist to middle knuckle): u across
// the palm towards the index, v along it towards the fingers, w out of the
// palm. Fingers: index, middle, ring, little.
const KNUCKLES = [[0.36, 0.95], [0.12, 1.0], [-0.12, 0.95], [-0.33, 0.86]];
const SEGMENTS = [[0.42, 0.26, 0.2], [0.47, 0.29, 0.21], [0.44, 0.28, 0.2], [0.34, 0.21, 0.18]];
const SPREAD = [0.1, 0.0, -0.07, -0.15]; // radians, for straight fingers
const FLEX = { ext: [0, 5, 5], half: [30, 40, 20], fold: [85, 100, 60] }; // degrees at knuckle, middle, end joint

const THUMB = {
  out: [[0.8, 0.6, 0.1], [0.8, 0.6, 0.1], [0.8, 0.6, 0.1]],
  half: [[0.7, 0.6, 0.35], [0.4, 0.7, 0.5], [0.2, 0.8, 0.5]],
  tucked: [[0.5, 0.6, 0.6], [-0.4, 0.5, 0.7], [-0.9, 0.1, 0.3]]
};

export const SHAPES = {
  open: { fingers: ['ext', 'ext', 'ext', 'ext'], thumb: 'out' },
  fist: { fingers: ['fold', 'fold', 'fold', 'fold'], thumb: 'tucked' },
  point: { fingers: ['ext', 'fold', 'fold', 'fold'], thumb: 'tucked' },
  peace: { fingers: ['ext', 'ext', 'fold', 'fold'], thumb: 'tucked' },
  three: { fingers: ['ext', 'ext', 'ext', 'fold'], thumb: 'tucked' },
  other: { fingers: ['half', 'half', 'half', 'half'], thumb: 'half' }
};

// A pose part way (0 to 1) from one shape to another, as a hand passes
// between them.
export function between(from, to, f) {
  const a = SHAPES[from];
  const b = SHAPES[to];
  const mix = (x, y) => x.map((v, i) => v + (y[i] - v) * f);
  return {
    fingers: a.fingers.map((s, i) => mix(FLEX[s], FLEX[b.fingers[i]])),
    thumb: THUMB[a.thumb].map((d, i) => mix(d, THUMB[b.thumb][i]))
  };
}

function norm(d) {
  const l = Math.hypot(d[0], d[1], d[2]);
  return [d[0] / l, d[1] / l, d[2] / l];
}

function add(a, d, len) {
  return [a[0] + d[0] * len, a[1] + d[1] * len, a[2] + d[2] * len];
}

// The 21 joints of a pose in hand-local coordinates.
function joints(pose) {
  const out = new Array(21);
  out[0] = [0, 0, 0];
  let at = [0.22, 0.22, 0.05];
  out[1] = at;
  (Array.isArray(pose.thumb) ? pose.thumb : THUMB[pose.thumb]).forEach((d, i) => {
    at = add(at, norm(d), [0.32, 0.28, 0.24][i]);
    out[2 + i] = at;
  });
  pose.fingers.forEach((state, f) => {
    const flex = Array.isArray(state) ? state : FLEX[state];
    // Fingers spread as they straighten.
    const spread = SPREAD[f] * Math.max(0, 1 - flex[0] / 30);
    let p = [KNUCKLES[f][0], KNUCKLES[f][1], 0];
    out[5 + 4 * f] = p;
    let phi = 0;
    for (let s = 0; s < 3; s++) {
      phi += (flex[s] * Math.PI) / 180;
      const d = [Math.sin(spread) * Math.cos(phi), Math.cos(spread) * Math.cos(phi), Math.sin(phi)];
      p = add(p, d, SEGMENTS[f][s]);
      out[6 + 4 * f + s] = p;
    }
  });
  return out;
}

// Deterministic random numbers (mulberry32) and a normal deviate.
export function rng(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  next.normal = () => {
    const u = Math.max(next(), 1e-12);
    return Math.sqrt(-2 * Math.log(u)) * Math.cos(2 * Math.PI * next());
  };
  return next;
}

const RAD = Math.PI / 180;

// One hand as 42 numbers.
// shape: a key of SHAPES (or a pose object); x, y: wrist position (fractions
// of the window); size: palm length in window heights; roll: degrees the
// fingers turn from straight up towards larger x; yaw: degrees the hand turns
// about its own long axis (0 palm to the camera, 90 thumb side, 180 back);
// pitch: degrees the fingers tip towards the camera; left: a left hand;
// noise: jitter per coordinate in palm lengths; random: an rng.
export function hand(shape, opts = {}) {
  const o = { x: 0.5, y: 0.7, size: 0.15, roll: 0, yaw: 0, pitch: 0, left: false, noise: 0, ...opts };
  const pose = typeof shape === 'string' ? SHAPES[shape] : shape;
  const random = o.random || rng(1);
  const cy = Math.cos(o.yaw * RAD), sy = Math.sin(o.yaw * RAD);
  const cp = Math.cos(o.pitch * RAD), sp = Math.sin(o.pitch * RAD);
  const cr = Math.cos(o.roll * RAD), sr = Math.sin(o.roll * RAD);
  const out = [];
  for (const j of joints(pose)) {
    let u = o.left ? -j[0] : j[0];
    let v = j[1];
    let w = j[2];
    [u, w] = [u * cy + w * sy, -u * sy + w * cy];
    [v, w] = [v * cp - w * sp, v * sp + w * cp];
    const X = u, Y = -v; // image axes, y down
    const rx = X * cr - Y * sr;
    const ry = X * sr + Y * cr;
    const nx = o.noise ? random.normal() * o.noise : 0;
    const ny = o.noise ? random.normal() * o.noise : 0;
    out.push((o.x * ASPECT + (rx + nx) * o.size) / ASPECT, o.y + (ry + ny) * o.size);
  }
  return out;
}

// Pointing sideways to the presenter's right (towards smaller x) or left,
// tilted `tilt` degrees above horizontal, with the thumb side or back of the
// hand to the camera.
export function pointing(side, opts = {}) {
  const { tilt = 0, ...rest } = opts;
  const roll = side === 'right' ? -(90 - tilt) : 90 - tilt;
  const x = side === 'right' ? 0.62 : 0.38;
  return hand('point', { x, y: 0.6, yaw: 90, ...rest, roll });
}

// A timed sequence: steps of {ms, points (or a function of t), every} become
// frames {t, points} at `fps`; points null is a frame without a hand.
export function frames(steps, { fps = 30, start = 1000 } = {}) {
  const out = [];
  let t = start;
  const dt = 1000 / fps;
  for (const step of steps) {
    const end = t + step.ms;
    const begin = t;
    for (; t < end - 1e-9; t += dt) {
      const p = typeof step.points === 'function' ? step.points((t - begin) / step.ms, t) : step.points;
      out.push({ t: Math.round(t * 1000) / 1000, points: p });
    }
  }
  return out;
}
