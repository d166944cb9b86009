// Strict checks of the JSON records the host reads: required members present
// and of the right kind, integers whole, booleans real booleans, optional
// members either absent or of the right kind. Each returns a list of problems.

function kindOf(v) {
  if (v === null) return 'null';
  if (Array.isArray(v)) return 'array';
  return typeof v;
}

const RECORDS = {
  Pt: { x: 'double', y: 'double' },
  EngineEvent: { type: 'string', kind: '?string', at: '?Pt' },
  Aim: { dir: 'integer', progress: 'double', fired: 'bool' },
  Motion: { dir: 'double', speed: 'double', kind: 'string', reason: 'string' },
  EngineOutput: {
    phase: 'string', status: 'string', shape: 'string', enabled: 'bool', laser: 'bool', cursor: '?Pt', spot: '?Pt',
    locked: '?Pt', aim: '?Aim', events: '[EngineEvent]', motion: '?Motion', scale: '?double'
  },
  TutorialState: {
    slide: 'integer', celebrate: 'bool', wrongWay: 'bool', laserDone: 'bool', spotDone: 'bool', blankDone: 'bool',
    backDone: 'bool', pauseDone: 'bool', off: 'bool', blank: 'bool', hint: 'string', done: 'bool'
  },
  GlyphDot: { p: 'Pt', r: 'string', hot: '?bool' },
  GlyphPose: { segs: '[[Pt]]', dots: '[GlyphDot]' },
  B: { bones: '[[integer]]' }
};

function check(value, type, path, problems) {
  if (type.startsWith('?')) {
    if (value === undefined) return;
    if (value === null) {
      problems.push(`${path}: null (leave it out instead)`);
      return;
    }
    check(value, type.slice(1), path, problems);
    return;
  }
  if (value === undefined || value === null) {
    problems.push(`${path}: missing`);
    return;
  }
  if (type.startsWith('[')) {
    if (!Array.isArray(value)) problems.push(`${path}: not a list`);
    else value.forEach((v, i) => check(v, type.slice(1, -1), `${path}[${i}]`, problems));
    return;
  }
  const k = kindOf(value);
  switch (type) {
    case 'string':
      if (k !== 'string') problems.push(`${path}: ${k}, not a string`);
      return;
    case 'bool':
      if (k !== 'boolean') problems.push(`${path}: ${k}, not a boolean`);
      return;
    case 'double':
      if (k !== 'number' || !Number.isFinite(value)) problems.push(`${path}: ${k}, not a finite number`);
      return;
    case 'integer':
      if (k !== 'number' || !Number.isInteger(value)) problems.push(`${path}: ${value}, not a whole number`);
      return;
    default: {
      const record = RECORDS[type];
      if (k !== 'object') {
        problems.push(`${path}: ${k}, not a ${type} object`);
        return;
      }
      for (const [member, memberType] of Object.entries(record)) check(value[member], memberType, `${path}.${member}`, problems);
    }
  }
}

// Problems with `text` as the JSON form of record `type` ([] when it reads).
export function problems(text, type) {
  if (typeof text !== 'string') return [`result is ${kindOf(text)}, not JSON text`];
  let value;
  try {
    value = JSON.parse(text);
  } catch (e) {
    return [`not JSON: ${e.message}`];
  }
  const found = [];
  check(value, type, type, found);
  return found;
}

export function glyphTableProblems(text) {
  const found = [];
  const table = JSON.parse(text);
  if (kindOf(table) !== 'object') return ['glyph table is not an object'];
  for (const [name, pose] of Object.entries(table)) check(pose, 'GlyphPose', name, found);
  return found;
}
