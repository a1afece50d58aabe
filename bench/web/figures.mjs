// The web build's figures, browser and native in one run on this machine:
//   - the bundle's transfer size as served (gzip from tools/webbundle/serve.py, measured on the
//     wire by the browser) and as a server could send it at best (gzip -9, brotli -11);
//   - the first frame after navigation (cold: nothing cached) in headless Chromium on 127.0.0.1,
//     and the same level natively (the first frame after the process started);
//   - main-thread time per frame in level 1 at quality low and auto, in the browser (the
//     animation-frame callbacks timed) and natively (--stats), over the whole run to the parking
//     (every frame but the first, as --stats counts) and over the drift alone (release to
//     parking; natively a run to the release subtracted from a run to the parking, which holds
//     only where the quality is fixed: at low).
//
//   node bench/web/figures.mjs [--bundle build-web/www] [--native build/skidlane] [--runs 3]
// Prints a table; --json FILE also writes the figures.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {
  Finger, launchBrowser, phone, repo, serve, waitForStatus, timeFrames,
} from '../../tests/web/harness.mjs';
import { level1 } from '../../tests/web/level1.mjs';

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const bundle = path.resolve(option('--bundle', path.join(repo, 'build-web', 'www')));
const native = path.resolve(option('--native', path.join(repo, 'build', 'skidlane')));
const runs = Number(option('--runs', '3'));
const jsonOut = option('--json', null);
for (const [what, file] of [['bundle', path.join(bundle, 'index.html')], ['native game', native]]) {
  if (!fs.existsSync(file)) {
    console.error(`figures: no ${what} at ${file}`);
    process.exit(2);
  }
}
if (!Number.isInteger(runs) || runs < 1) {
  console.error('figures: --runs takes a whole number above 0');
  process.exit(2);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.floor(q * (values.length - 1))];
const mb = (bytes) => (bytes / 1e6).toFixed(2);

// --- transfer size ------------------------------------------------------------------------
function transferSizes() {
  const list = JSON.parse(fs.readFileSync(path.join(bundle, 'bundle.json'), 'utf8'));
  const rows = [];
  for (const name of [...list.files, 'sw.js']) {
    const data = fs.readFileSync(path.join(bundle, name));
    const stored = /\.(png|jpe?g|ogg|mp3|woff2)$/.test(name);
    rows.push({
      name,
      raw: data.length,
      gzip9: stored ? data.length : zlib.gzipSync(data, { level: 9 }).length,
      brotli: stored ? data.length : zlib.brotliCompressSync(data, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
                  [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length },
      }).length,
    });
  }
  const total = (key) => rows.reduce((sum, row) => sum + row[key], 0);
  return { version: list.version, rows, raw: total('raw'), gzip9: total('gzip9'),
           brotli: total('brotli') };
}

// --- the browser ----------------------------------------------------------------------------
async function coldStart(browser, url) {
  const context = await browser.newContext(phone);
  try {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    let wire = 0;
    cdp.on('Network.loadingFinished', (event) => { wire += event.encodedDataLength; });
    await page.goto(url);
    const first = await waitForStatus(page, 'the first frame', (s) => s.firstFrameMs !== null
                                      && s.firstFrameMs !== undefined, 60000);
    const home = await waitForStatus(page, 'the home screen', (s) => s.scene === 'game'
                                     && s.screen === level1.home, 60000);
    const homeMs = await page.evaluate(() => performance.now());
    // Everything the page asked for, the service worker's copy included, is in by now.
    await page.evaluate(async () => { await navigator.serviceWorker.ready; });
    await page.waitForTimeout(500);
    return { firstFrameMs: first.firstFrameMs, homeMs, wire, level: home.level };
  } finally {
    await context.close();
  }
}

async function drift(browser, url, quality) {
  const context = await browser.newContext(phone);
  await timeFrames(context);
  try {
    const page = await context.newPage();
    await page.goto(`${url}?quality=${quality}`);
    await waitForStatus(page, 'the home screen', (s) => s.scene === 'game'
                        && s.screen === level1.home, 60000);
    const finger = await Finger.on(page);
    await finger.drag(...level1.press, ...level1.aim);
    await waitForStatus(page, 'the level playing', (s) => s.screen === level1.playing);
    const from = await page.evaluate(() => window.skidlaneFrameTimes.length);
    await finger.release();
    const done = await waitForStatus(page, 'the car parked', (s) => level1.complete.includes(s.screen),
                                     60000);
    const all = await page.evaluate(() => window.skidlaneFrameTimes.slice());
    const times = all.slice(from);
    const whole = all.slice(1);
    return { quality, frames: times.length, mean: mean(times), median: median(times),
             p95: quantile(times, 0.95), chosen: done.quality, wholeFrames: whole.length,
             wholeMean: mean(whole), wholeMedian: median(whole) };
  } finally {
    await context.close();
  }
}

// --- native ---------------------------------------------------------------------------------
const [width, height] = [phone.viewport.width * 3, phone.viewport.height * 3];

function runNative(extra, frames) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'skidlane-figures-'));
  try {
    const result = spawnSync('xvfb-run', [
      '-a', '-s', `-screen 0 ${width + 64}x${height + 64}x24`, native, '--stats',
      '--window', `${width}x${height}`, '--data-dir', data, '--frames', String(frames), ...extra,
    ], { encoding: 'utf8', timeout: 300000 });
    if (result.status !== 0) throw new Error(`native run failed: ${result.stderr}`);
    const text = result.stderr;
    const first = /first frame \w+ ([0-9.]+) s after the process started/.exec(text);
    const frame = /then over (\d+) frames: .* main thread ([0-9.]+) ms per frame \(median ([0-9.]+)/
      .exec(text);
    if (!first || !frame) throw new Error(`native --stats said:\n${text}`);
    return { first: Number(first[1]), frames: Number(frame[1]), mean: Number(frame[2]),
             median: Number(frame[3]) };
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

function nativeDrift(quality) {
  const script = path.join(os.tmpdir(), `skidlane-figures-${process.pid}.txt`);
  fs.writeFileSync(script, level1.nativeScript);
  try {
    const extra = ['--script', script, '--quality', quality];
    const parked = runNative(extra, level1.nativeParkedFrame);
    const result = { quality, wholeFrames: parked.frames, wholeMean: parked.mean,
                     wholeMedian: parked.median, frames: null, mean: null };
    if (quality !== 'auto') {
      const held = runNative(extra, level1.nativeReleaseFrame);
      result.frames = parked.frames - held.frames;
      result.mean = (parked.mean * parked.frames - held.mean * held.frames) / result.frames;
    }
    return result;
  } finally {
    fs.rmSync(script, { force: true });
  }
}

// --- the run ---------------------------------------------------------------------------------
const sizes = transferSizes();
const server = await serve(bundle);
const browser = await launchBrowser();
const figures = { bundle: sizes.version, transfer: {}, firstFrame: {}, drift: [] };
try {
  const cold = [];
  for (let i = 0; i < runs; ++i) cold.push(await coldStart(browser, server.url));
  const nativeFirst = [];
  for (let i = 0; i < runs; ++i) nativeFirst.push(runNative([], 30).first);
  figures.transfer = { raw: sizes.raw, served: median(cold.map((c) => c.wire)),
                       gzip9: sizes.gzip9, brotli: sizes.brotli, files: sizes.rows };
  figures.firstFrame = {
    browserMs: median(cold.map((c) => c.firstFrameMs)),
    browserHomeMs: median(cold.map((c) => c.homeMs)),
    nativeMs: median(nativeFirst) * 1000,
    browserRuns: cold.map((c) => c.firstFrameMs), nativeRuns: nativeFirst.map((s) => s * 1000),
  };
  for (const quality of ['low', 'auto']) {
    const inBrowser = [];
    for (let i = 0; i < runs; ++i) inBrowser.push(await drift(browser, server.url, quality));
    const atHome = nativeDrift(quality);
    figures.drift.push({
      quality,
      browser: { frames: median(inBrowser.map((d) => d.frames)),
                 mean: median(inBrowser.map((d) => d.mean)),
                 median: median(inBrowser.map((d) => d.median)),
                 p95: median(inBrowser.map((d) => d.p95)), chosen: inBrowser[0].chosen,
                 wholeFrames: median(inBrowser.map((d) => d.wholeFrames)),
                 wholeMean: median(inBrowser.map((d) => d.wholeMean)),
                 wholeMedian: median(inBrowser.map((d) => d.wholeMedian)) },
      native: atHome,
    });
  }
} finally {
  await browser.close();
  await server.stop();
}

const t = figures.transfer;
const f = figures.firstFrame;
console.log(`bundle ${figures.bundle}, ${sizes.rows.length} files, ${os.cpus().length} cores seen`);
console.log(`transfer: raw ${mb(t.raw)} MB, as served (gzip 6, on the wire) ${mb(t.served)} MB, ` +
            `gzip -9 ${mb(t.gzip9)} MB, brotli -11 ${mb(t.brotli)} MB (goal <= 10 MB)`);
for (const row of [...sizes.rows].sort((a, b) => b.raw - a.raw).slice(0, 5)) {
  console.log(`  ${row.name}: raw ${mb(row.raw)} MB, gzip -9 ${mb(row.gzip9)} MB, ` +
              `brotli ${mb(row.brotli)} MB`);
}
console.log(`first frame: browser ${f.browserMs.toFixed(0)} ms after navigation (median of ` +
            `${runs}, cold; home screen at ${f.browserHomeMs.toFixed(0)} ms), native ` +
            `${f.nativeMs.toFixed(0)} ms after the process started; ratio ` +
            `${(f.browserMs / f.nativeMs).toFixed(2)} (goal <= 3000 ms)`);
for (const d of figures.drift) {
  const b = d.browser;
  const n = d.native;
  console.log(`drift at ${d.quality}: browser ${b.mean.toFixed(2)} ms per frame (median ` +
              `${b.median.toFixed(2)}, p95 ${b.p95.toFixed(2)}, ${b.frames} frames, quality now ` +
              `${b.chosen})` + (n.mean === null ? '' : `, native ${n.mean.toFixed(2)} ms ` +
              `(${n.frames} frames); ratio ${(b.mean / n.mean).toFixed(2)}`) +
              (d.quality === 'low' ? ' (goal <= 33 ms in the browser)' : ''));
  console.log(`whole run at ${d.quality}: browser ${b.wholeMean.toFixed(2)} ms per frame (median ` +
              `${b.wholeMedian.toFixed(2)}, ${b.wholeFrames} frames), native ` +
              `${n.wholeMean.toFixed(2)} ms (median ${n.wholeMedian.toFixed(2)}, ${n.wholeFrames} ` +
              `frames); ratio ${(b.wholeMean / n.wholeMean).toFixed(2)}`);
}
if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify(figures, null, 1) + '\n');
