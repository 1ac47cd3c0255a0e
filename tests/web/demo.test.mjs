// The demo's page in headless Chromium: its command line from the address,
// its output on the console, its errors in the page.
import test from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, open, pageUrl, waitForExit, pageErrors, faults, BIN } from './harness.mjs';

let server, chromium;
test.before(async () => {
  server = await serve(BIN);
  chromium = await launch();
});
test.after(async () => {
  await chromium?.close();
  await server?.close();
});

async function run(args) {
  const { page, lines } = await open(chromium.browser, pageUrl(server.url, 'candles', args));
  const status = await waitForExit(page);
  const errors = await pageErrors(page);
  await page.close();
  return { status, lines, errors };
}

test('the address gives the command line, split as a shell splits it', async () => {
  const cases = [
    { args: '--version', status: 0, line: /^candles \d+\.\d+\.\d+$/ },
    { args: "--timedemo d --plot 'a b.jpg'", status: 2, line: /^candles: --plot a b\.jpg: no image writer/ },
    { args: `--timedemo d --plot "it's \\"x\\".jpg"`, status: 2, line: /^candles: --plot it's "x"\.jpg: no image/ },
    { args: '--timedemo d --plot a\\ b.jpg', status: 2, line: /^candles: --plot a b\.jpg: no image/ },
  ];
  for (const c of cases) {
    const r = await run(c.args);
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
  assert.equal(r.status, 2);
  assert.match(r.errors, /unclosed quote/);
  assert.ok(!r.lines.some((l) => /^candles/.test(l)), r.lines.join('\n'));
});

test('standard output reaches the console line by line', async () => {
  const r = await run('--help');
  assert.equal(r.status, 0);
  assert.ok(r.lines.includes('usage: candles [options]'), r.lines.join('\n'));
  assert.ok(r.lines.includes('  --frames N         close the window after N frames'), r.lines.join('\n'));
  assert.ok(!r.lines.some((l) => l.includes('\n')), 'a console message holds more than one line');
});
