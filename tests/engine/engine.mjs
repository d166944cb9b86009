// Loads the real resources/engine.js into a fresh script context, the way a
// host does: evaluate the file, then use the global KorvaniHost.

import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

export const enginePath = fileURLToPath(new URL('../../resources/engine.js', import.meta.url));
const source = readFileSync(enginePath, 'utf8');

export function loadHost() {
  const context = vm.createContext({});
  vm.runInContext(source, context, { filename: enginePath });
  return context.KorvaniHost;
}

// A host with parsed results, for scenario tests.
export function engine({ instance = 'present', sensitivity = 3, swipes = false } = {}) {
  const host = loadHost();
  host.configure('present', sensitivity, swipes);
  host.configure('practice', sensitivity, swipes);
  return {
    host,
    update: (points, t, name = instance) => JSON.parse(host.update(name, points, points ? 0.9 : 0, t)),
    // Runs a sequence of frames; gives every output with its time.
    run(seq, name = instance) {
      return seq.map((f) => ({ t: f.t, ...JSON.parse(host.update(name, f.points, f.points ? 0.9 : 0, f.t)) }));
    }
  };
}

export function eventsOf(outputs) {
  return outputs.flatMap((o) => o.events.map((e) => ({ t: o.t, ...e })));
}

export function typesOf(outputs) {
  return eventsOf(outputs).map((e) => e.type);
}
