// Runs MediaPipe's own hand runtime (@mediapipe/hands in headless Chromium)
// on every picture listed in DIR/pictures.txt ("file<TAB>id" per line) and
// prints, as JSON, the hands it finds in each: the reference our detector is
// compared with. Usage: node reference.mjs DIR [--lite] > reference.json
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const dir = args.find((a) => !a.startsWith('--'));
const complexity = args.includes('--lite') ? 0 : 1;
if (!dir || !fs.existsSync(path.join(dir, 'pictures.txt'))) {
  console.error('usage: node reference.mjs DIR [--lite]   (DIR holds pictures.txt and the pictures)');
  process.exit(2);
}
const pictures = fs.readFileSync(path.join(dir, 'pictures.txt'), 'utf8')
  .split('\n').filter((l) => l.trim()).map((l) => { const [file, id] = l.split('\t'); return { file, id }; });

const mediapipe = path.join(here, 'node_modules/@mediapipe/hands');
const page = `<!doctype html><meta charset="utf-8"><script src="/mp/hands.js"></script>
<script>
window.ready = (async () => {
  window.hands = new Hands({ locateFile: (f) => '/mp/' + f });
  hands.setOptions({ maxNumHands: 2, modelComplexity: ${complexity}, selfieMode: false,
                     minDetectionConfidence: 0.5, minTrackingConfidence: 0.5 });
  hands.onResults((r) => { window.last = r; });
  await hands.initialize();
})();
// Each picture starts from nothing: without the reset the runtime tracks
// from the previous result, and only the first result after it counts.
window.run = async (url) => {
  const img = new Image();
  img.src = url;
  await img.decode();
  hands.reset();
  window.last = null;
  await hands.send({ image: img });
  const r = window.last || {};
  return { width: img.naturalWidth, height: img.naturalHeight,
           hands: (r.multiHandLandmarks || []).map((lm, i) => ({
             label: r.multiHandedness?.[i]?.label ?? '',
             score: r.multiHandedness?.[i]?.score ?? 0,
             joints: lm.map((p) => [p.x, p.y]) })) };
};
</script>`;

// Only files inside the two folders are served, and only on the loopback.
function serve(req, res) {
  const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const send = (root, rel) => {
    const file = path.resolve(root, rel);
    if (!file.startsWith(path.resolve(root) + path.sep) || !fs.existsSync(file)) { res.writeHead(404).end(); return; }
    const types = { '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png' };
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  };
  if (url === '/') res.writeHead(200, { 'Content-Type': 'text/html' }).end(page);
  else if (url.startsWith('/mp/')) send(mediapipe, url.slice(4));
  else if (url.startsWith('/pics/')) send(dir, url.slice(6));
  else res.writeHead(404).end();
}

const server = http.createServer(serve);
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
try {
  const tab = await browser.newPage();
  tab.on('pageerror', (e) => console.error('page error:', e.message));
  await tab.goto(base + '/');
  await tab.evaluate(() => window.ready);
  const out = [];
  for (const p of pictures) {
    const r = await tab.evaluate((u) => window.run(u), `${base}/pics/${encodeURIComponent(p.file)}`);
    console.error(`${p.id}: ${r.hands.length} hand(s)`);
    out.push({ id: p.id, ...r });
  }
  process.stdout.write(JSON.stringify({ runtime: '@mediapipe/hands 0.4.1675469240', modelComplexity: complexity,
                                        pictures: out }, null, 1) + '\n');
} finally {
  await browser.close();
  server.close();
}
