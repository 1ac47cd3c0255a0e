// The demo's page in headless Chromium: its command line from the address,
// its output on the console, its errors in the page, the frames it draws,
// its keys, downloads, fullscreen and the settings it keeps.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  serve, launch, open, pageUrl, waitForExit, pageErrors, faults, catchDownloads, withSettings,
  psnr, saveCanvas, pngSize, SETTINGS_KEY, BIN,
} from './harness.mjs';

let server, chromium, scratch;
test.before(async () => {
  server = await serve(BIN);
  chromium = await launch();
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'candles-page-'));
});
test.after(async () => {
  await chromium?.close();
  await server?.close();
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

// A browser context of its own (its own localStorage) whose downloads land
// in a folder of its own.
async function context(name) {
  const ctx = await chromium.browser.createBrowserContext();
  const dir = path.join(scratch, name);
  fs.mkdirSync(dir);
  const download = await catchDownloads(chromium.browser, dir, ctx);
  return { ctx, dir, download };
}

async function run(args, options = {}) {
  const ctx = options.ctx ?? chromium.browser;
  const { page, lines } = await open(ctx, pageUrl(server.url, 'candles', args), options);
  const status = await waitForExit(page);
  const errors = await pageErrors(page);
  return { page, status, lines, errors };
}

// What the page puts on the clipboard, kept for the test to read.
const keepCopies = (page) => page.evaluateOnNewDocument(() => {
  window.copied = [];
  navigator.clipboard.writeText = (text) => { window.copied.push(text); return Promise.resolve(); };
});

// The console's history as the page copies it (Ctrl+C), line by line.
async function copiedHistory(page) {
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyC');
  await page.keyboard.up('Control');
  await page.waitForFunction(() => window.copied.length > 0, { timeout: 5000 });
  return (await page.evaluate(() => window.copied.at(-1))).split(/\r?\n/);
}
const THREE_NUMBERS = /^-?[\d.e+-]+, -?[\d.e+-]+, -?[\d.e+-]+$/;

// The frame counter is not part of the pictures compared.
const NO_FPS = withSettings('ShowFPS=0\n');

test('the address gives the command line, split as a shell splits it', async () => {
  const cases = [
    { args: '--version', status: 0, line: /^candles \d+\.\d+\.\d+$/ },
    { args: "--timedemo d --plot 'a b.jpg'", status: 2, line: /^candles: --plot a b\.jpg: no image writer/ },
    { args: `--timedemo d --plot "it's \\"x\\".jpg"`, status: 2, line: /^candles: --plot it's "x"\.jpg: no image/ },
    { args: '--timedemo d --plot a\\ b.jpg', status: 2, line: /^candles: --plot a b\.jpg: no image/ },
  ];
  for (const c of cases) {
    const r = await run(c.args);
    await r.page.close();
    assert.equal(r.status, c.status, c.args);
    assert.ok(r.lines.some((l) => c.line.test(l)), `${c.args}: no line matching ${c.line} in\n${r.lines.join('\n')}`);
    assert.deepEqual(faults(r.lines), [], c.args);
    // A failed run says why in the page itself.
    if (c.status !== 0) assert.match(r.errors, c.line, c.args);
    else assert.equal(r.errors, '', c.args);
  }
});

test('an unclosed quote starts nothing and says so in the page', async () => {
  const r = await run("--exec 'echo");
  await r.page.close();
  assert.equal(r.status, 2);
  assert.match(r.errors, /unclosed quote/);
  assert.ok(!r.lines.some((l) => /^candles/.test(l)), r.lines.join('\n'));
});

test('standard output reaches the console line by line', async () => {
  const r = await run('--help');
  await r.page.close();
  assert.equal(r.status, 0);
  assert.ok(r.lines.includes('usage: candles [options]'), r.lines.join('\n'));
  assert.ok(r.lines.includes('  --frames N         close the window after N frames'), r.lines.join('\n'));
  assert.ok(!r.lines.some((l) => l.includes('\n')), 'a console message holds more than one line');
});

test('frame 120 downloads as the native frame 120 and stays on the canvas', async () => {
  const { ctx, dir, download } = await context('frame120');
  const r = await run('--frames 120 --fixed-step 0.0166 --screenshot f120.png', { ctx, before: NO_FPS });
  assert.equal(r.status, 0, r.lines.join('\n'));
  assert.deepEqual(faults(r.lines), []);
  assert.equal(r.errors, '');
  // The page brings what the demo reads; the built-in font stands in for
  // the font files, which it does not bring.
  assert.deepEqual(r.lines.filter((l) => /^candles: /.test(l)), [], 'the run had something to say');
  const shot = await download('f120.png');
  const reference = path.join(process.env.CANDLES_SOURCE_DIR, 'tests/scene/reference/frame120.png');
  const against = psnr(shot, reference);
  assert.deepEqual([against.width, against.height], [800, 600]);
  assert.ok(against.db >= 30, `PSNR ${against.db} dB against the native frame 120`);
  // The run is over and the loop stopped: the canvas keeps that frame.
  await new Promise((resolve) => setTimeout(resolve, 300));
  const canvas = psnr(await saveCanvas(r.page, path.join(dir, 'canvas.png')), shot);
  assert.ok(canvas.db >= 40, `the canvas after the run is not the last frame (${canvas.db} dB)`);
  await ctx.close();
});

test('--exec answers on the console', async () => {
  const r = await run("--frames 2 --exec 'setpos 1, 2, 3' --exec pos --exec nosuchcommand");
  await r.page.close();
  assert.equal(r.status, 1, 'the failed command fails the run');
  assert.ok(r.lines.includes('1, 2, 3'), r.lines.join('\n'));
  assert.ok(r.lines.some((l) => /--exec "nosuchcommand"/.test(l)), r.lines.join('\n'));
  assert.deepEqual(faults(r.lines), []);
});

test('a command typed in the console sets a setting the next load still has', async () => {
  const { ctx } = await context('settings');
  const { page, lines } = await open(ctx, pageUrl(server.url, 'candles', '--fixed-step 0.0166'));
  await page.waitForFunction(() => document.getElementById('status').textContent === 'running');
  await new Promise((resolve) => setTimeout(resolve, 500));
  await page.keyboard.press('Tab');
  await page.keyboard.type('vsync 1');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Escape'); // the console closes
  await page.keyboard.press('Escape'); // the demo ends
  assert.equal(await waitForExit(page), 0, lines.join('\n'));
  assert.match(await page.evaluate((k) => localStorage.getItem(k), SETTINGS_KEY), /^VSync=1$/m);
  await page.close();
  const again = await run('--frames 1 --exec vsync', { ctx });
  assert.equal(again.status, 0);
  assert.ok(again.lines.some((l) => /^VSync 1/.test(l)), again.lines.join('\n'));
  await ctx.close();
});

test('a page closed while running keeps what its console changed', async () => {
  const { ctx } = await context('unload');
  const { page, lines } = await open(ctx, pageUrl(server.url, 'candles', '--fixed-step 0.0166'));
  await page.waitForFunction(() => document.getElementById('status').textContent === 'running');
  await page.keyboard.press('Tab');
  await page.keyboard.type('vsync 1');
  await page.keyboard.press('Enter');
  await new Promise((resolve) => setTimeout(resolve, 200));
  await page.goto('about:blank');
  await page.close();
  assert.deepEqual(faults(lines), []);
  const again = await run('--frames 1 --exec vsync', { ctx });
  assert.ok(again.lines.some((l) => /^VSync 1/.test(l)), again.lines.join('\n'));
  await ctx.close();
});

test('the arrow keys move the camera, as the console and its copied history tell', async () => {
  const { ctx } = await context('arrows');
  const { page, lines } = await open(ctx, pageUrl(server.url, 'candles', '--fixed-step 0.0166'), { before: keepCopies });
  await page.waitForFunction(() => document.getElementById('status').textContent === 'running');
  const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const askPosition = async () => {
    await page.keyboard.press('Tab');
    await page.keyboard.type('pos');
    await page.keyboard.press('Enter');
    await pause(100);
  };
  await askPosition();
  await page.keyboard.press('Tab'); // an empty line: the console closes
  await pause(100);
  await page.keyboard.down('ArrowUp');
  await pause(500);
  await page.keyboard.up('ArrowUp');
  await askPosition();
  const history = await copiedHistory(page);
  const positions = history.filter((l) => THREE_NUMBERS.test(l.trim()));
  assert.equal(positions.length, 2, history.join('\n'));
  assert.notEqual(positions[0], positions[1], 'the camera did not move');
  assert.deepEqual(faults(lines), []);
  await ctx.close();
});

test('a click locks the pointer, the mouse then turns the camera, and Escape frees it', async () => {
  const { ctx } = await context('pointer');
  const { page, lines } = await open(ctx, pageUrl(server.url, 'candles', '--fixed-step 0.0166'), { before: keepCopies });
  await page.waitForFunction(() => document.getElementById('status').textContent === 'running');
  const angles = async () => {
    await page.keyboard.press('Tab');
    await page.keyboard.type('angles');
    await page.keyboard.press('Enter');
    await new Promise((resolve) => setTimeout(resolve, 100));
  };
  await angles();
  await page.keyboard.press('Tab');
  await page.mouse.click(400, 300);
  await page.waitForFunction(() => document.pointerLockElement === document.getElementById('canvas'), { timeout: 10000 });
  for (let i = 0; i < 10; i++) {
    await page.mouse.move(400 + 20 * (i + 1), 300);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.pointerLockElement === null, { timeout: 10000 });
  // The run goes on: the first Escape only freed the mouse.
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.equal(await page.evaluate(() => window.candlesExit), undefined, lines.join('\n'));
  await angles();
  const turns = (await copiedHistory(page)).filter((l) => THREE_NUMBERS.test(l.trim()));
  assert.equal(turns.length, 2, turns.join('\n'));
  assert.notEqual(turns[0], turns[1], 'the mouse did not turn the camera');
  assert.deepEqual(faults(lines), []);
  await ctx.close();
});

test('F9 downloads Screenshot00.png, then Screenshot01.png', async () => {
  const { ctx, download } = await context('f9');
  const { page, lines } = await open(ctx, pageUrl(server.url, 'candles', '--fixed-step 0.0166'));
  await page.waitForFunction(() => document.getElementById('status').textContent === 'running');
  await new Promise((resolve) => setTimeout(resolve, 300));
  await page.keyboard.press('F9');
  const first = await download('Screenshot00.png');
  await page.keyboard.press('F9');
  const second = await download('Screenshot01.png');
  for (const f of [first, second]) assert.deepEqual(pngSize(f), { width: 800, height: 600 });
  assert.deepEqual(faults(lines), []);
  await ctx.close();
});

test('Alt+Enter goes fullscreen on the same canvas and back', async () => {
  const { ctx } = await context('fullscreen');
  const { page, lines } = await open(ctx, pageUrl(server.url, 'candles', '--fixed-step 0.0166'));
  await page.waitForFunction(() => document.getElementById('status').textContent === 'running');
  const canvas = await page.$('#canvas');
  const altEnter = async () => {
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
  };
  await altEnter();
  await page.waitForFunction(() => document.fullscreenElement === document.getElementById('canvas'), { timeout: 10000 });
  const size = await page.evaluate(() => [screen.width, screen.height, document.getElementById('canvas').width,
    document.getElementById('canvas').height]);
  assert.deepEqual(size.slice(2), size.slice(0, 2), 'the canvas covers the screen');
  await new Promise((resolve) => setTimeout(resolve, 300));
  await altEnter();
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 10000 });
  await page.waitForFunction(() => document.getElementById('canvas').width === 800);
  assert.ok(await page.evaluate((c) => c === document.getElementById('canvas'), canvas), 'the canvas was replaced');
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(await page.evaluate(() => window.candlesExit), undefined, lines.join('\n'));
  assert.deepEqual(faults(lines), []);
  assert.ok(!lines.some((l) => /Could not|Couldn't/.test(l)), lines.join('\n'));
  await ctx.close();
});
