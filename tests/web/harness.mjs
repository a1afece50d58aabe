// Shared by the browser tests and the web figures: the bundle's server, headless Chromium at
// phone size, touches through the DevTools protocol, and the game's status as the page sees it.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

// The phone: 390 x 844 CSS pixels at device pixel ratio 3, touch, in portrait.
export const phone = {
  viewport: { width: 390, height: 844 },
  screen: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};

export function findChromium() {
  const named = process.env.SKIDLANE_CHROMIUM;
  if (named) {
    if (!fs.existsSync(named)) throw new Error(`SKIDLANE_CHROMIUM=${named} does not exist`);
    return named;
  }
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH (scripts/setup installs it; SKIDLANE_CHROMIUM names another)');
}

export async function launchBrowser() {
  // SwiftShader draws WebGL 2 without a GPU; the rest keeps the browser off the network.
  const args = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--no-first-run',
    '--no-default-browser-check',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  // Playwright gives every launch a fresh profile folder of its own.
  return chromium.launch({ executablePath: findChromium(), headless: true, args, chromiumSandbox: false });
}

// Starts tools/webbundle/serve.py on a free port of 127.0.0.1 (`options` are more of its
// arguments, e.g. ['--slow', 'content-rest.pack=200000']); resolves to { url, stop }.
export function serve(root, options = []) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [path.join(repo, 'tools', 'webbundle', 'serve.py'), root,
                                     '--port', '0', ...options],
                        { stdio: ['ignore', 'pipe', 'pipe'],
                          env: { ...process.env, SKIDLANE_SERVE_QUIET: '1' } });
    let errors = '';
    child.stderr.on('data', (chunk) => { errors += chunk; });
    child.on('exit', (code) => reject(new Error(`serve.py exited ${code}: ${errors}`)));
    const lines = readline.createInterface({ input: child.stdout });
    lines.once('line', (line) => {
      if (!/^http:\/\/127\.0\.0\.1:\d+\/$/.test(line)) {
        reject(new Error(`serve.py printed ${line}`));
        return;
      }
      const stop = () => new Promise((done) => {
        if (child.exitCode !== null) { done(); return; }
        child.removeAllListeners('exit');
        child.once('exit', () => done());
        child.kill('SIGTERM');
      });
      resolve({ url: line, stop, child });
    });
  });
}

export function bundleDir() {
  const dir = process.env.SKIDLANE_WEB_BUNDLE || path.join(repo, 'build-web', 'www');
  if (!fs.existsSync(path.join(dir, 'index.html')) || !fs.existsSync(path.join(dir, 'sw.js'))) {
    throw new Error(`no web bundle in ${dir} (scripts/web builds it)`);
  }
  return dir;
}

// The game's own report of itself, or null before the runtime has started.
export function status(page) {
  return page.evaluate(() => (window.skidlaneStatus ? { ...window.skidlaneStatus } : null));
}

// Waits until `test(status)` holds, checking each animation frame; the error says what it saw.
export async function waitForStatus(page, what, test, timeout = 60000) {
  const deadline = Date.now() + timeout;
  let last = null;
  for (;;) {
    last = await status(page).catch(() => null);
    if (last && test(last)) return last;
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${what}; last status ${JSON.stringify(last)}`);
    }
    await page.waitForTimeout(25);
  }
}

// Touches in CSS pixels, as a finger gives them: through the DevTools protocol, so the page sees
// real touchstart / touchmove / touchend events.
export class Finger {
  constructor(cdp, page) {
    this.cdp = cdp;
    this.page = page;
  }

  static async on(page) {
    return new Finger(await page.context().newCDPSession(page), page);
  }

  point(fx, fy) {
    const { width, height } = this.page.viewportSize();
    return { x: fx * width, y: fy * height, id: 0, radiusX: 4, radiusY: 4, force: 1 };
  }

  async press(fx, fy) {
    await this.cdp.send('Input.dispatchTouchEvent',
                        { type: 'touchStart', touchPoints: [this.point(fx, fy)] });
  }

  async move(fx, fy) {
    await this.cdp.send('Input.dispatchTouchEvent',
                        { type: 'touchMove', touchPoints: [this.point(fx, fy)] });
  }

  async release() {
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  async tap(fx, fy) {
    await this.press(fx, fy);
    await this.page.waitForTimeout(80);
    await this.release();
  }

  // Press, slide to (tx, ty) in `steps` moves over `ms`, and hold there (no release).
  async drag(fx, fy, tx, ty, steps = 12, ms = 400) {
    await this.press(fx, fy);
    for (let i = 1; i <= steps; ++i) {
      await this.page.waitForTimeout(ms / steps);
      await this.move(fx + (tx - fx) * i / steps, fy + (ty - fy) * i / steps);
    }
  }
}

// Before any script of the page runs: times the animation-frame callbacks, summed per frame
// (every callback of one frame gets the same time stamp), which is the main thread's work for
// one frame of the game: window.skidlaneFrameTimes, one entry in ms per frame.
export function timeFrames(context) {
  return context.addInitScript(() => {
    const times = [];
    let last = null;
    window.skidlaneFrameTimes = times;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((stamp) => {
      const start = performance.now();
      try {
        callback(stamp);
      } finally {
        const spent = performance.now() - start;
        if (stamp === last) times[times.length - 1] += spent;
        else times.push(spent);
        last = stamp;
      }
    });
  });
}

// Before any script of the page runs: keeps a picture of the canvas from one frame of the
// loading scene, taken in the same task that drew it (a page screenshot comes frames later,
// and the loading scene lasts only a few): its second frame, where the bar is drawn, then the
// first with the bar under way if there is one. window.skidlaneLoadingShot: { loading, png }.
export function catchLoadingFrame(context) {
  return context.addInitScript(() => {
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((stamp) => {
      callback(stamp);
      const status = window.skidlaneStatus;
      const kept = window.skidlaneLoadingShot;
      if (status && status.scene === 'loading' && status.frames > 1
          && (!kept || (kept.loading === 0 && status.loading > 0))) {
        const canvas = document.getElementById('canvas');
        window.skidlaneLoadingShot = { loading: status.loading, png: canvas.toDataURL('image/png') };
      }
    });
  });
}

// Before any script of the page runs: after every frame of the loading scene (in the task that
// drew it, so the picture is that frame's), the status and the loading bar's fill as drawn:
// the widest run of the bar's yellow along a row of the canvas, as a share of the canvas
// width. window.skidlaneLoadingFrames: [{ frames, loading, bar, yellow, png? }], a picture kept
// for the first frame and whenever the bar has grown by a tenth of the canvas since the last.
export function watchLoadingBar(context) {
  return context.addInitScript(() => {
    const frames = [];
    window.skidlaneLoadingFrames = frames;
    const scratch = document.createElement('canvas');
    let lastShot = -1;
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => request((stamp) => {
      callback(stamp);
      const status = window.skidlaneStatus;
      if (!status || status.scene !== 'loading' || !(status.frames > 1)) return;
      const canvas = document.getElementById('canvas');
      // A third of the drawn size is enough to see the bar's end within a pixel or two.
      const width = Math.round(canvas.width / 3), height = Math.round(canvas.height / 3);
      scratch.width = width;
      scratch.height = height;
      const draw = scratch.getContext('2d', { willReadFrequently: true });
      draw.drawImage(canvas, 0, 0, width, height);
      const pixels = draw.getImageData(0, 0, width, height).data;
      let widest = 0;
      for (let y = 0; y < height; ++y) {
        let run = 0;
        for (let x = 0; x < width; ++x) {
          const at = (y * width + x) * 4;
          const r = pixels[at], g = pixels[at + 1], b = pixels[at + 2];
          // The fill's yellow (#ffd54f); the background is blue, the bar's back dark.
          if (r > 200 && g > 160 && b < 150 && r - b > 90) {
            run += 1;
            widest = Math.max(widest, run);
          } else {
            run = 0;
          }
        }
      }
      const entry = { frames: status.frames, loading: status.loading, bar: status.bar,
                      yellow: widest / width };
      if (lastShot < 0 || entry.yellow - lastShot >= 0.1) {
        entry.png = canvas.toDataURL('image/png');
        lastShot = entry.yellow;
      }
      frames.push(entry);
    });
  });
}
