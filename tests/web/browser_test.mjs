// The web bundle in headless Chromium on a phone-size touch screen, one browser for every step
// in order: the loading bar, the home screen, level 1 played by touch until the car parks,
// progress kept over a reload, and a reload with no network through the service worker. Each
// step saves a screenshot in SKIDLANE_WEB_SHOTS (default build-web/web-shots).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  Finger, bundleDir, catchLoadingFrame, launchBrowser, phone, repo, serve, status, waitForStatus,
  watchLoadingBar,
} from './harness.mjs';
import { level1 } from './level1.mjs';

// At quality low: SwiftShader draws the 1170 x 2532 frames of quality high at about a frame a
// second on a busy machine, and a few a second at low. A fixed seed keeps runs alike.
const address = (url) => `${url}?quality=low&seed=1`;
const shots = process.env.SKIDLANE_WEB_SHOTS || path.join(repo, 'build-web', 'web-shots');
fs.mkdirSync(shots, { recursive: true });

let browser;
let server;
let context;
let page;
let finger;
const logs = [];

async function shot(name) {
  const file = path.join(shots, `${name}.png`);
  await page.screenshot({ path: file });
  return file;
}

// The levels' package (about 1.3 MB as sent, gzip) at 200 kB/s: its download lasts some
// seconds, as on a phone's network, so the loading scene's frames see it under way. Only the
// first load waits for it; the service worker serves it afterwards.
const slowLevels = ['--slow', 'content-rest.pack=200000'];
// The share of the canvas's width the loading bar's fill covers when full (740 of 1080).
const barWidth = 740 / 1080;

before(async () => {
  server = await serve(bundleDir(), slowLevels);
  browser = await launchBrowser();
  context = await browser.newContext(phone);
  await catchLoadingFrame(context);
  await watchLoadingBar(context);
  page = await context.newPage();
  page.on('console', (message) => logs.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => logs.push(`pageerror: ${error.message}`));
  finger = await Finger.on(page);
});

after(async () => {
  if (process.env.SKIDLANE_WEB_LOG !== '0' && logs.length) {
    fs.writeFileSync(path.join(shots, 'console.txt'), logs.join('\n') + '\n');
  }
  await browser?.close();
  await server?.stop();
});

describe('the game in a phone browser', { concurrency: false }, () => {
  test('loads from 127.0.0.1 and shows the loading bar', async () => {
    await page.goto(address(server.url));
    const seen = await page.waitForFunction(() => window.skidlaneLoadingShot
                                            || window.skidlaneStatus?.scene === 'game',
                                            null, { timeout: 60000, polling: 50 });
    const loading = await seen.evaluate((value) => (value === true ? null : value));
    assert.ok(loading, 'a frame of the loading scene after its first');
    assert.ok(loading.loading >= 0 && loading.loading < 1, `bar at ${loading.loading}`);
    fs.writeFileSync(path.join(shots, '1-loading.png'),
                     Buffer.from(loading.png.replace(/^data:image\/png;base64,/, ''), 'base64'));
    // The canvas fills the screen at the device pixel ratio.
    const size = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return { width: canvas.width, height: canvas.height, scrollY: window.scrollY };
    });
    assert.deepEqual({ width: size.width, height: size.height },
                     { width: phone.viewport.width * 3, height: phone.viewport.height * 3 });
  });

  test('the bar fills with the levels\' bytes as they arrive, then with the build', async () => {
    await waitForStatus(page, 'the game scene', (s) => s.scene === 'game', 120000);
    const frames = await page.evaluate(() => window.skidlaneLoadingFrames);
    for (const old of fs.readdirSync(shots).filter((name) => /^1-loading-\d+\.png$/.test(name))) {
      fs.rmSync(path.join(shots, old));
    }
    frames.forEach((frame, i) => {
      if (!frame.png) return;
      fs.writeFileSync(path.join(shots, `1-loading-${String(i).padStart(3, '0')}.png`),
                       Buffer.from(frame.png.replace(/^data:image\/png;base64,/, ''), 'base64'));
      delete frame.png;
    });
    fs.writeFileSync(path.join(shots, 'loading-frames.json'), JSON.stringify(frames, null, 1));
    const seen = JSON.stringify(frames.map((f) => [f.loading, f.bar, f.yellow]));
    // Every frame draws the bytes here when it was drawn: 0.8 of the way to 0.9 is the download.
    const share = 0.9 * 0.8;
    const downloading = frames.filter((f) => f.loading > 0 && f.loading < 1);
    for (const f of downloading) {
      assert.ok(Math.abs(f.bar - share * f.loading) < 1e-3, `bar ${f.bar} at bytes ${f.loading}`);
    }
    for (const f of frames) {
      if (f.bar > 0.05) {
        assert.ok(Math.abs(f.yellow - f.bar * barWidth) < 0.02,
                  `drawn ${f.yellow} of the width for a bar at ${f.bar}: ${seen}`);
      }
    }
    // At least two frames while the download runs, the drawn fill growing with the bytes.
    const growing = downloading.filter((f, i) => i === 0 || f.loading > downloading[i - 1].loading);
    assert.ok(growing.length >= 2, `frames during the download: ${seen}`);
    const first = growing[0], last = growing[growing.length - 1];
    assert.ok(last.yellow > first.yellow + 0.02,
              `the drawn bar grows from ${first.yellow} to ${last.yellow}: ${seen}`);
    for (let i = 1; i < frames.length; ++i) {
      assert.ok(frames[i].bar >= frames[i - 1].bar, `the bar never goes back: ${seen}`);
    }
    // Then the build, still in the loading scene, the bar past the download's share.
    assert.ok(frames.some((f) => f.loading === 1 && f.bar >= share - 1e-3),
              `frames of the build after the download: ${seen}`);
  });

  test('reaches the home screen', async () => {
    const home = await waitForStatus(page, 'the home screen',
                                     (s) => s.scene === 'game' && s.screen === level1.home);
    assert.equal(home.level, 1);
    await shot('2-home');
  });

  test('plays level 1 by touch: a drag, a release, the car parks', async () => {
    // As the home screen says: hold and drag to aim. The press starts the level.
    await finger.drag(...level1.press, ...level1.aim);
    const aiming = await waitForStatus(page, 'the level playing', (s) => s.screen === level1.playing);
    assert.equal(aiming.level, 1);
    await shot('3-aim');
    await finger.release();
    await page.waitForTimeout(500);
    await shot('4-drift');
    const done = await waitForStatus(page, 'the car parked',
                                     (s) => level1.complete.includes(s.screen));
    assert.equal(done.levelsCompleted, 1);
    await shot('5-parked');
    // Written through to the browser's storage before the reload.
    await waitForStatus(page, 'the save written', (s) => s.saved > 0, 10000);
  });

  test('reloads and finds the progress kept', async () => {
    await page.reload();
    const home = await waitForStatus(page, 'the home screen after a reload',
                                     (s) => s.scene === 'game' && s.screen === level1.home);
    assert.equal(home.levelsCompleted, 1);
    assert.equal(home.level, 2);
    await shot('6-reloaded');
  });

  test('a second tab is told the game is open elsewhere and does not write', async () => {
    const second = await context.newPage();
    second.on('console', (message) => logs.push(`second tab ${message.type()}: ${message.text()}`));
    await second.goto(address(server.url));
    const home = await waitForStatus(second, 'the home screen in a second tab',
                                     (s) => s.scene === 'game' && s.screen === level1.home);
    assert.equal(home.levelsCompleted, 1, 'the second tab plays on from the save');
    assert.equal(await second.evaluate(() => Module.skidlane.holdsSave), false);
    await second.waitForTimeout(500);  // the notice strip fades in
    await second.screenshot({ path: path.join(shots, '6b-second-tab.png') });
    await second.close();
    assert.equal(await page.evaluate(() => Module.skidlane.holdsSave), true);
  });

  test('reloads with no network through the service worker', async () => {
    const controlled = await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      return navigator.serviceWorker.controller !== null;
    });
    assert.ok(controlled, 'the service worker controls the page');
    // No network at all: the server is gone too.
    await server.stop();
    await context.setOffline(true);
    const fromWorker = [];
    const fromNetwork = [];
    page.on('response', (response) => {
      (response.fromServiceWorker() ? fromWorker : fromNetwork).push(response.url());
    });
    await page.reload();
    const home = await waitForStatus(page, 'the home screen offline',
                                     (s) => s.scene === 'game' && s.screen === level1.home);
    assert.equal(home.levelsCompleted, 1);
    assert.deepEqual(fromNetwork, []);
    for (const file of ['skidlane.js', 'skidlane.wasm']) {
      assert.ok(fromWorker.some((url) => url.endsWith(file)), `${file} came from the worker`);
    }
    await shot('7-offline');
    // And it plays: the next level starts with no network.
    await finger.press(...level1.press);
    const playing = await waitForStatus(page, 'level 2 playing offline',
                                        (s) => s.screen === level1.playing);
    assert.equal(playing.level, 2);
    await shot('8-offline-playing');
    await finger.release();
  });
  // Last: whatever the game makes of these touches, the page itself must not move.
  test('the page does not scroll, zoom, select or open a menu over the game', async () => {
    // A long swipe down (pull-to-refresh, scrolling), a two-finger spread (zoom), a long press.
    await finger.drag(0.5, 0.2, 0.5, 0.95, 8, 200);
    await finger.release();
    const cdp = await context.newCDPSession(page);
    const two = (spread) => [{ x: 195 - spread, y: 500, id: 1 }, { x: 195 + spread, y: 500, id: 2 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: two(20) });
    for (let spread = 30; spread <= 150; spread += 20) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: two(spread) });
      await page.waitForTimeout(20);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await finger.press(0.5, 0.5);
    await page.waitForTimeout(1200);
    await finger.release();
    await cdp.detach();
    const view = await page.evaluate(() => ({
      scrollY: window.scrollY,
      scrollTop: document.scrollingElement.scrollTop,
      scale: window.visualViewport ? window.visualViewport.scale : 1,
      selected: String(window.getSelection()),
      touchAction: getComputedStyle(document.getElementById('canvas')).touchAction,
      bodyTouchAction: getComputedStyle(document.body).touchAction,
      userSelect: getComputedStyle(document.body).userSelect,
      overscroll: getComputedStyle(document.body).overscrollBehaviorY,
      menuPrevented: (() => {
        const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
        return !document.getElementById('canvas').dispatchEvent(event);
      })(),
      stillThere: document.visibilityState === 'visible' && !!window.skidlaneStatus,
    }));
    assert.deepEqual(view, {
      scrollY: 0, scrollTop: 0, scale: 1, selected: '', touchAction: 'none', bodyTouchAction: 'none',
      userSelect: 'none', overscroll: 'none', menuPrevented: true, stillThere: true,
    });
    await shot('9-after-gestures');
  });

});

describe('the service worker and a new build', { concurrency: false }, () => {
  test('a new build replaces the old copy', async () => {
    // A copy of the bundle, served, then built anew with one file changed.
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'skidlane-web-'));
    fs.cpSync(bundleDir(), dir, { recursive: true });
    const site = await serve(dir);
    const fresh = await browser.newContext(phone);
    try {
      const tab = await fresh.newPage();
      // The worker alone is under test: the page's own copy of the game stays unloaded.
      await tab.route('**/skidlane.js', (route) => route.abort());
      await tab.goto(address(site.url));
      const first = await tab.evaluate(async () => {
        await navigator.serviceWorker.ready;
        return caches.keys();
      });
      const before = JSON.parse(fs.readFileSync(path.join(dir, 'bundle.json'), 'utf8')).version;
      assert.deepEqual(first, [`skidlane-${before}`]);

      fs.appendFileSync(path.join(dir, 'page.js'), '\n// rebuilt\n');
      const { execFileSync } = await import('node:child_process');
      execFileSync('python3', [path.join(repo, 'packaging', 'web', 'stamp_bundle.py'), dir]);
      const next = JSON.parse(fs.readFileSync(path.join(dir, 'bundle.json'), 'utf8')).version;
      assert.notEqual(next, before);

      await tab.reload();
      const names = await tab.evaluate(async (want) => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        for (let i = 0; i < 400; ++i) {
          const keys = await caches.keys();
          if (keys.length === 1 && keys[0] === want) return keys;
          await new Promise((done) => setTimeout(done, 25));
        }
        return caches.keys();
      }, `skidlane-${next}`);
      assert.deepEqual(names, [`skidlane-${next}`]);
      const cached = await tab.evaluate(async () => {
        const response = await caches.match('page.js');
        return (await response.text()).endsWith('// rebuilt\n');
      });
      assert.ok(cached, 'the new copy holds the new file');
    } finally {
      await fresh.close();
      await site.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});
