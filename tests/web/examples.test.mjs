// Each example program's page draws its picture: a run of a few frames ends
// with status 0, nothing going wrong in the page, and a last frame of many
// colours left on the canvas.
import test from 'node:test';
import assert from 'node:assert/strict';
import { serve, launch, open, pageUrl, waitForExit, pageErrors, faults, canvasPixels, BIN } from './harness.mjs';

let server, chromium;
test.before(async () => {
  server = await serve(BIN);
  chromium = await launch();
});
test.after(async () => {
  await chromium?.close();
  await server?.close();
});

function sparksAreOrange({ data }) {
  let red = 0, green = 0;
  for (let i = 0; i < data.length; i += 4) {
    if (data[i] < 128) continue;
    red += data[i];
    green += data[i + 1];
  }
  assert.ok(red > 0, 'no bright sparks');
  assert.ok(green / red > 0.4, `the sparks are red, not orange (green/red ${(green / red).toFixed(2)})`);
}

const examples = [
  { name: 'spinner', args: '' },
  { name: 'postprocess', args: '' },
  { name: 'imageviewer', args: 'spinner.png' },
  // The sparks' texture is one channel: orange sparks need it read as
  // intensity, not as red (WebGL 2 has no texture swizzle).
  { name: 'particles', args: '', check: sparksAreOrange },
  { name: 'flythrough', args: '' },
];

for (const e of examples) {
  test(`${e.name} draws its picture in the page`, async () => {
    const args = `${e.args} --frames 30 --fixed-step 0.02`.trim();
    const { page, lines } = await open(chromium.browser, pageUrl(server.url, e.name, args));
    const status = await waitForExit(page);
    assert.equal(status, 0, lines.join('\n'));
    assert.equal(await pageErrors(page), '');
    assert.deepEqual(faults(lines), []);
    const { width, height, data } = await canvasPixels(page);
    assert.deepEqual([width, height], [800, 600]);
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    assert.ok(colours.size > 50, `${e.name}: the last frame has ${colours.size} colours`);
    e.check?.({ width, height, data });
    await page.close();
  });
}
