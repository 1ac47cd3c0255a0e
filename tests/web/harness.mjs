// The page tests' harness: a static server for a folder, headless Chromium
// with WebGL 2 on SwiftShader through puppeteer-core, a page whose console
// lines can be waited for, downloads, and the canvas's pixels.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  // application/wasm is what WebAssembly.instantiateStreaming insists on;
  // with another type Emscripten's loader warns and falls back to an ArrayBuffer.
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

// Serves `root` on 127.0.0.1 at a free port. Resolves to {url, close}.
export function serve(root) {
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, path.normalize(rel).replace(/^(\.\.[/\\])+/, ''));
    if (!file.startsWith(path.resolve(root))) { res.writeHead(403).end(); return; }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) { res.writeHead(404).end('not found'); return; }
      res.writeHead(200, {
        'Content-Type': MIME[path.extname(file)] ?? 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-store',
      });
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((r) => { server.closeAllConnections(); server.close(r); }),
  })));
}

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try { return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim(); }
  catch { throw new Error('chromium not found on PATH (or set CHROMIUM)'); }
}

// Headless Chromium with a throw-away profile. WebGL 2 comes from ANGLE on
// SwiftShader (Vulkan); --enable-unsafe-swiftshader keeps that allowed where
// Chromium would otherwise refuse software WebGL.
export async function launch({ extraArgs = [] } = {}) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-test-profile-'));
  const args = ['--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  args.push(...extraArgs);
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, userDataDir, args });
  const close = async () => { await browser.close(); fs.rmSync(userDataDir, { recursive: true, force: true }); };
  return { browser, close };
}

// Opens url and collects its console lines (and page errors) in order.
// waitFor(re) resolves with the first line matching re, now or later.
export async function open(browser, url, { timeout = 30000, before } = {}) {
  const page = await browser.newPage();
  if (before) await before(page);
  const lines = [];
  const waiters = [];
  const add = (line) => {
    lines.push(line);
    if (process.env.VERBOSE) console.log('  | ' + line);
    for (const w of waiters.splice(0)) { if (w.re.test(line)) w.resolve(line); else waiters.push(w); }
  };
  page.on('console', (m) => add(m.text()));
  page.on('pageerror', (e) => add('pageerror ' + e.message + (process.env.VERBOSE ? '\n' + e.stack : '')));
  const waitFor = (re, ms = timeout) => {
    const hit = lines.find((l) => re.test(l));
    if (hit !== undefined) return Promise.resolve(hit);
    return new Promise((resolve, reject) => {
      const w = { re, resolve: (l) => { clearTimeout(t); resolve(l); } };
      const t = setTimeout(() => {
        waiters.splice(waiters.indexOf(w), 1);
        reject(new Error(`no console line matching ${re} in ${ms} ms; lines:\n${lines.join('\n')}`));
      }, ms);
      waiters.push(w);
    });
  };
  await page.goto(url, { waitUntil: 'load', timeout });
  return { page, lines, waitFor };
}

// Lets the browser (or one context of it) save downloads into dir;
// download(name) resolves to the file's path once Chromium reports it
// complete.
export async function catchDownloads(browser, dir, context = null) {
  const cdp = await browser.target().createCDPSession();
  const done = new Map();
  const begun = new Map();
  cdp.on('Browser.downloadWillBegin', (e) => begun.set(e.guid, e.suggestedFilename));
  cdp.on('Browser.downloadProgress', (e) => {
    if (e.state !== 'completed' && e.state !== 'canceled') return;
    const name = begun.get(e.guid);
    const entry = done.get(name) ?? {};
    entry.state = e.state;
    entry.resolve?.(e.state);
    done.set(name, entry);
  });
  await cdp.send('Browser.setDownloadBehavior', {
    behavior: 'allow', downloadPath: dir, eventsEnabled: true,
    ...(context ? { browserContextId: context.id } : {}),
  });
  return (name, ms = 10000) => new Promise((resolve, reject) => {
    const finish = (state) => state === 'completed' ? resolve(path.join(dir, name)) : reject(new Error(`download ${name} ${state}`));
    const entry = done.get(name);
    if (entry?.state) { finish(entry.state); return; }
    const t = setTimeout(() => reject(new Error(`download ${name} not finished in ${ms} ms`)), ms);
    done.set(name, { resolve: (s) => { clearTimeout(t); finish(s); } });
  });
}

// The canvas's pixels as seen by the page (needs preserveDrawingBuffer, or
// a read inside the frame): drawn into a 2D canvas, top row first.
export async function canvasPixels(page, selector = '#canvas') {
  return page.evaluate((sel) => {
    const c = document.querySelector(sel);
    const c2 = document.createElement('canvas');
    c2.width = c.width; c2.height = c.height;
    const ctx = c2.getContext('2d');
    ctx.drawImage(c, 0, 0);
    return { width: c.width, height: c.height, data: Array.from(ctx.getImageData(0, 0, c.width, c.height).data) };
  }, selector);
}

// The folder the pages are in (build-web/bin), from the test's environment.
export const BIN = process.env.CANDLES_WEB_BIN;

// The page's address with the program's command line in ?args=.
export function pageUrl(base, program, args = '') {
  return `${base}${program}.html` + (args ? `?args=${encodeURIComponent(args)}` : '');
}

// Resolves to the page's exit status (window.candlesExit) once its run ended.
export async function waitForExit(page, ms = 60000) {
  await page.waitForFunction('window.candlesExit !== undefined', { timeout: ms, polling: 50 });
  return page.evaluate(() => window.candlesExit);
}

// The text the page shows as errors.
export function pageErrors(page) {
  return page.evaluate(() => document.getElementById('error').textContent);
}

// Lines that mean the page itself went wrong, whatever the test checks.
export function faults(lines) {
  return lines.filter((l) => /^pageerror|wasm streaming compile failed|Incorrect response MIME type|Failed to load resource/.test(l));
}

// The settings file as the page keeps it in localStorage (the program's
// $HOME/.config/Orvax/settings), set before the program starts.
export const SETTINGS_KEY = 'candles-fs:/home/web_user/.config/Orvax/settings';
export function withSettings(text) {
  return (page) => page.evaluateOnNewDocument((k, v) => localStorage.setItem(k, v), SETTINGS_KEY, text);
}

// The PSNR of two PNG files in dB, by tests/windows/psnr.py.
export function psnr(a, b) {
  const out = execFileSync(process.env.PYTHON ?? 'python3',
    [path.join(process.env.CANDLES_SOURCE_DIR, 'tests/windows/psnr.py'), a, b], { encoding: 'utf8' });
  const m = /^(\d+)x(\d+) (inf|[\d.]+) dB/.exec(out.trim());
  if (!m) throw new Error(`psnr.py said ${out}`);
  return { width: +m[1], height: +m[2], db: m[3] === 'inf' ? Infinity : +m[3] };
}

// The canvas as a PNG file, written to file.
export async function saveCanvas(page, file) {
  const url = await page.evaluate(() => document.getElementById('canvas').toDataURL('image/png'));
  fs.writeFileSync(file, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
  return file;
}

// The width and height a PNG file's header gives.
export function pngSize(file) {
  const b = fs.readFileSync(file);
  if (b.subarray(0, 8).toString('latin1') !== '\x89PNG\r\n\x1a\n') throw new Error(`${file}: not a PNG`);
  return { width: b.readUInt32BE(16), height: b.readUInt32BE(20) };
}
