// The page around the game: keeps the browser's own gestures off the canvas, passes the few
// settings a URL may carry, shows why the game cannot start, and registers the service worker
// that keeps the bundle for offline play.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');

  function Show(text) {
    message.textContent = text;
    message.style.display = 'block';
  }

  // Touch-action none covers panning and pinching where it is honoured; these cover the rest
  // (Safari's gesture events, double-tap zoom, long-press menus and callouts, text selection,
  // dragging the canvas as an image).
  const stop = (event) => event.preventDefault();
  for (const name of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'gesturechange',
                      'gestureend', 'dblclick']) {
    document.addEventListener(name, stop, { passive: false });
  }
  document.addEventListener('touchmove', stop, { passive: false });
  // A wheel with ctrl held is a pinch on a trackpad.
  document.addEventListener('wheel', (event) => { if (event.ctrlKey) event.preventDefault(); },
                            { passive: false });

  // Only these URL settings reach the game, each checked against what it accepts.
  const args = [];
  const query = new URLSearchParams(location.search);
  const quality = query.get('quality');
  if (quality !== null) {
    if (['low', 'medium', 'high', 'auto'].includes(quality)) args.push('--quality', quality);
    else console.warn('skidlane: ignoring quality=' + quality + ' (low, medium, high or auto)');
  }
  const seed = query.get('seed');
  if (seed !== null) {
    if (/^[0-9]{1,10}$/.test(seed)) args.push('--seed', seed);
    else console.warn('skidlane: ignoring seed=' + seed + ' (digits only)');
  }

  const probe = document.createElement('canvas');
  if (typeof WebAssembly !== 'object' || !probe.getContext('webgl2')) {
    Show('Skidlane needs a browser with WebAssembly and WebGL 2.');
  }

  window.Module = Object.assign(window.Module || {}, {
    canvas: canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => Show('Skidlane stopped: ' + what),
  });

  // Installed to the home screen the manifest asks for portrait; a browser that only locks
  // in full screen is asked again here, and one that cannot lock at all is left as it is.
  if (screen.orientation && screen.orientation.lock &&
      matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches) {
    screen.orientation.lock('portrait-primary').catch(() => {});
  }

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch((error) => {
        console.warn('skidlane: no offline copy (' + error + ')');
      });
    });
  }
})();
