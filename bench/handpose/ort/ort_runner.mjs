// Runs one ONNX model on ONNX Runtime's CPU provider, one thread, for
// network_bench: writes the outputs of a first run to a file, says "ready",
// then for each line N on its input runs N times and prints the N times in ms.
import * as ort from 'onnxruntime-node';
import fs from 'node:fs';
import readline from 'node:readline';

const [model, inputFile, outputFile, height, width] = process.argv.slice(2);
const session = await ort.InferenceSession.create(model, {
  intraOpNumThreads: 1,
  interOpNumThreads: 1,
  executionMode: 'sequential',
  graphOptimizationLevel: 'all',
});
const bytes = fs.readFileSync(inputFile);
const data = new Float32Array(bytes.buffer, bytes.byteOffset, bytes.byteLength / 4);
const feeds = { input: new ort.Tensor('float32', data, [1, Number(height), Number(width), 3]) };
const first = await session.run(feeds);
fs.writeFileSync(outputFile, Buffer.concat(session.outputNames.map((name) => {
  const d = first[name].data;
  return Buffer.from(d.buffer, d.byteOffset, d.byteLength);
})));
console.log('ready');

for await (const line of readline.createInterface({ input: process.stdin })) {
  const runs = Number.parseInt(line, 10);
  if (!(runs > 0))
    break;
  const ms = [];
  for (let i = 0; i < runs; ++i) {
    const t0 = process.hrtime.bigint();
    await session.run(feeds);
    ms.push(Number(process.hrtime.bigint() - t0) / 1e6);
  }
  console.log(ms.join(' '));
}
