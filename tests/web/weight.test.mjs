// The demo's page as a compressing server sends it: html, js, wasm and data
// together at most 2 MiB gzipped.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const bin = process.env.CANDLES_WEB_BIN;
const BUDGET = 2 * 1024 * 1024;

test('the demo page weighs at most 2 MiB gzipped', () => {
  let total = 0;
  const sizes = [];
  for (const ext of ['html', 'js', 'wasm', 'data']) {
    const file = path.join(bin, `candles.${ext}`);
    const gz = zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
    sizes.push(`${ext} ${gz}`);
    total += gz;
  }
  console.log(`candles page: ${total} bytes gzipped (${sizes.join(', ')})`);
  assert.ok(total <= BUDGET, `${total} bytes gzipped, more than ${BUDGET}`);
});
