// The tracker's WebAssembly benchmark (bench_tracker_page.js of the web build) in Chromium, as
// the game's page runs it: on the page's main thread without and with the CPU slowed four times
// (a mid phone, Chromium's emulation), and in a dedicated worker, as the detection runs. Prints
// the program's lines prefixed by where they ran. Nothing listens on a port: the page's
// requests are answered by the browser driver.
//   node bench/web/tracker-chromium.mjs [--only page|page4x|worker] [--profile FILE] TESTSET
//     TESTSET         the host build's test set (build/release/testset)
//     --only          one of the three runs
//     --profile FILE  also writes the page's CPU profile (Chrome's .cpuprofile) of each page
//                     run to FILE-<run>.cpuprofile and prints its heaviest functions
// Needs the web build (scripts/build.sh web) and tests/web's node modules (tests/web/run.sh
// installs them).
import { createRequire } from 'node:module';
import { readFileSync, readdirSync, writeFileSync, existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const args = process.argv.slice(2);
if (args.includes('-h') || args.includes('--help')) {
  const text = readFileSync(fileURLToPath(import.meta.url), 'utf8').split('\n');
  for (const line of text) {
    if (!line.startsWith('//')) break;
    console.log(line.replace(/^\/\/ ?/, ''));
  }
  process.exit(0);
}
function option(name) {
  const i = args.indexOf(name);
  if (i < 0) return undefined;
  const value = args[i + 1];
  if (value === undefined) fail(`${name} wants a value`);
  args.splice(i, 2);
  return value;
}
function fail(message) {
  console.error(`tracker-chromium: ${message}`);
  process.exit(2);
}
const only = option('--only');
const profile = option('--profile');
if (only && !['page', 'page4x', 'worker'].includes(only)) fail('--only takes page, page4x or worker');
if (args.length !== 1) fail('usage: node bench/web/tracker-chromium.mjs [--only RUN] [--profile FILE] TESTSET');
const testset = path.resolve(args[0]);
const program = path.join(repo, 'build/web/bin/bench_tracker_page.js');
if (!existsSync(program)) fail(`no ${program}: build it with scripts/build.sh web`);
if (!existsSync(path.join(testset, 'dataset.tsv'))) fail(`no test set in ${testset}`);
const require = createRequire(path.join(repo, 'tests/web/package.json'));
const { chromium } = require('playwright-core');

// The module's set-up: the test set written into its file system at /testset before main, its
// lines handed to report.
const setup = `
  function benchModule(report, done) {
    return {
      arguments: ['/testset'],
      print: report, printErr: report,
      preRun: [(module) => {
        module.addRunDependency('testset');
        fetch('files.json').then((r) => r.json()).then(async (names) => {
          module.FS.mkdir('/testset');
          for (const name of names) {
            const bytes = new Uint8Array(await (await fetch('testset/' + name)).arrayBuffer());
            module.FS.writeFile('/testset/' + name, bytes);
          }
          module.removeRunDependency('testset');
        });
      }],
      onExit: done, quit: done,
    };
  }`;
const page = `<!doctype html><script>${setup}
  window.benchDone = false;
  var Module = benchModule((t) => console.log(t), () => { window.benchDone = true; });
  if (location.hash !== '#worker') {
    const s = document.createElement('script'); s.src = 'bench_tracker_page.js'; document.head.append(s);
  } else {
    const worker = new Worker('worker.js');
    worker.onmessage = (e) => { if (e.data === null) window.benchDone = true; else console.log(e.data); };
  }
</script>`;
const worker = `${setup}
  var Module = benchModule((t) => postMessage(t), () => postMessage(null));
  importScripts('bench_tracker_page.js');`;
const files = readdirSync(testset).filter((n) => /\.(tsv|pgm|y4m)$/.test(n));
const wasm = program.replace(/\.js$/, '.wasm');

const browser = await chromium.launch({
  executablePath: process.env.RAVOK_CHROMIUM || '/usr/bin/chromium-headless-shell',
  args: ['--no-sandbox'],
});
// Cross-origin isolated (localhost is a secure context), so that performance.now() has its fine
// resolution, as for the timing the game does.
const isolated = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };
async function run(name, rate, inWorker) {
  const context = await browser.newContext();
  await context.route('http://localhost/bench/**', (route) => {
    const file = new URL(route.request().url()).pathname.replace(/^\/bench\//, '');
    const answer = (body, contentType) => route.fulfill({ body, contentType, headers: isolated });
    if (file === '' || file === 'index.html') return answer(page, 'text/html');
    if (file === 'worker.js') return answer(worker, 'text/javascript');
    if (file === 'files.json') return answer(JSON.stringify(files), 'application/json');
    if (file === 'bench_tracker_page.js') return answer(readFileSync(program), 'text/javascript');
    if (file === 'bench_tracker_page.wasm') return answer(readFileSync(wasm), 'application/wasm');
    if (file.startsWith('testset/') && files.includes(file.slice(8)))
      return answer(readFileSync(path.join(testset, file.slice(8))), 'application/octet-stream');
    return route.fulfill({ status: 404, body: 'not here' });
  });
  const tab = await context.newPage();
  tab.on('console', (m) => console.log(`${name}: ${m.text()}`));
  tab.on('pageerror', (e) => console.log(`${name}: error ${e.message}`));
  const cdp = await context.newCDPSession(tab);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  const profiling = profile && !inWorker;
  if (profiling) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await cdp.send('Profiler.start');
  }
  await tab.goto(`http://localhost/bench/index.html${inWorker ? '#worker' : ''}`);
  await tab.waitForFunction(() => window.benchDone, null, { timeout: 30 * 60_000, polling: 500 });
  if (profiling) {
    const { profile: samples } = await cdp.send('Profiler.stop');
    const file = `${profile}-${name}.cpuprofile`;
    writeFileSync(file, JSON.stringify(samples));
    summarise(name, samples, file);
  }
  await context.close();
}

// Self time by function over the whole run, the heaviest first.
function summarise(name, samples, file) {
  const byId = new Map(samples.nodes.map((n) => [n.id, n]));
  const self = new Map();
  const interval = new Map();
  for (let i = 0; i < samples.samples.length; i++)
    interval.set(i, samples.timeDeltas[i + 1] ?? 0);
  samples.samples.forEach((id, i) => {
    const frame = byId.get(id).callFrame;
    const key = frame.functionName || `(${frame.url || 'program'})`;
    self.set(key, (self.get(key) || 0) + interval.get(i));
  });
  const total = [...self.values()].reduce((a, b) => a + b, 0);
  console.log(`${name}: profile written to ${file}; self time by function:`);
  for (const [fn, us] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 30))
    console.log(`${name}:   ${(100 * us / total).toFixed(1).padStart(5)} %  ${fn}`);
}

for (const [name, rate, inWorker] of [['page', 1, false], ['page4x', 4, false], ['worker', 1, true]])
  if (!only || only === name) await run(name, rate, inWorker);
await browser.close();
