// The demo's page against an empty WebGL 2 frame of the same size and
// multisampling, in the same headless Chromium (SwiftShader), with the
// browser's frame-rate limit off so a frame takes what it costs:
//   node bench/web_page.mjs [BUILD_WEB] [--rounds N] [--frames N]
// BUILD_WEB is the browser build's folder (default build-web, which
// scripts/build-web.sh makes, with puppeteer-core in its tests/web). Prints
// per page the medians over the rounds of: the time from navigation start
// to the end of the first animation frame the program drew, and the median
// time between animation frames after the first 60.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 ? +argv.splice(i, 2)[1] : fallback;
};
const rounds = option('--rounds', 5);
const frames = option('--frames', 360);
const buildWeb = path.resolve(argv[0] ?? path.join(here, '..', 'build-web'));
const h = await import(path.join(buildWeb, 'tests/web/harness.mjs'));

// Every animation-frame callback timed: when it ended, after what it drew.
const timeFrames = (page) => page.evaluateOnNewDocument(() => {
  window.frameEnds = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    callback(t);
    window.frameEnds.push(performance.now());
  });
});

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function measure(browser, url) {
  const { page } = await h.open(browser, url, { before: timeFrames, timeout: 120000 });
  await h.waitForExit(page, 300000);
  const ends = await page.evaluate(() => window.frameEnds);
  await page.close();
  const intervals = ends.slice(60).map((t, i, a) => (i ? t - a[i - 1] : null)).slice(1);
  return { startup: ends[0], frame: median(intervals), count: ends.length };
}

const bin = await h.serve(path.join(buildWeb, 'bin'));
const empty = await h.serve(path.join(here, 'web'));
const { browser, close } = await h.launch({ extraArgs: ['--disable-frame-rate-limit', '--disable-gpu-vsync'] });
const pages = {
  demo: h.pageUrl(bin.url, 'candles', `--frames ${frames} --fixed-step 0.0166`),
  empty: `${empty.url}empty.html?frames=${frames}`,
};
const results = { demo: [], empty: [] };
for (let r = 0; r < rounds; r++)
  for (const [name, url] of Object.entries(pages)) results[name].push(await measure(browser, url));
await close();
await bin.close();
await empty.close();

const summary = {};
for (const [name, runs] of Object.entries(results)) {
  summary[name] = { startup: median(runs.map((x) => x.startup)), frame: median(runs.map((x) => x.frame)) };
  console.log(`${name.padEnd(6)} start-up to first frame ${summary[name].startup.toFixed(0)} ms, ` +
    `frame ${summary[name].frame.toFixed(2)} ms (median of ${rounds} rounds of ${frames} frames)`);
}
console.log(`demo / empty: frame ${(summary.demo.frame / summary.empty.frame).toFixed(1)}x, ` +
  `start-up ${(summary.demo.startup / summary.empty.startup).toFixed(1)}x`);
