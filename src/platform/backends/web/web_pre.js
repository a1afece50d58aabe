// The page's side of the web backend (linked with --pre-js): mounts the save from IndexedDB
// and takes the save's lock before main runs, fetches the content packages (the first before
// main, the rest while the loading scene shows its progress), writes the save through after
// each commit, and plays Web Audio. State lives in Module.skidlane.
(function () {
  'use strict';
  const SAVE = '/save';
  const CONTENT = '/content';
  const state = {
    holdsSave: true,
    saved: 0,
    received: 0,
    total: 0,
    arrived: false,
    writing: false,
    again: false,
  };
  Module.skidlane = state;

  // One write-through at a time; commits during one are written by the next.
  state.writeThrough = function () {
    if (!state.holdsSave) return;
    if (state.writing) {
      state.again = true;
      return;
    }
    state.writing = true;
    FS.syncfs(false, function (error) {
      state.writing = false;
      if (error) err('skidlane: the save cannot be written to the browser storage: ' + error);
      else state.saved += 1;
      if (state.again) {
        state.again = false;
        state.writeThrough();
      }
    });
  };

  state.arrival = function () {
    if (state.arrived) return 1;
    return state.total > 0 ? Math.min(state.received / state.total, 0.999) : 0;
  };

  // A package: a little-endian u32 length, a JSON index [[path, bytes], ...], then the files.
  function unpack(buffer) {
    const view = new DataView(buffer);
    const length = view.getUint32(0, true);
    const index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, length)));
    let at = 4 + length;
    for (let i = 0; i < index.length; ++i) {
      const path = index[i][0], bytes = index[i][1];
      const full = CONTENT + '/' + path;
      const folder = full.substring(0, full.lastIndexOf('/'));
      FS.mkdirTree(folder);
      FS.writeFile(full, new Uint8Array(buffer, at, bytes));
      at += bytes;
    }
  }

  // Fetches `file`, counting its bytes towards the loading bar; the bytes expected come from
  // content.json (the transfer may be compressed, so Content-Length does not tell).
  // (Written without async functions or destructuring: the toolchain's minifier predates them.)
  function fetchPackage(file, expected, count) {
    return fetch(file).then(function (response) {
      if (!response.ok) throw new Error(file + ': HTTP ' + response.status);
      if (!response.body || !count) return response.arrayBuffer();
      const reader = response.body.getReader();
      const whole = new Uint8Array(expected);
      let at = 0;
      function next() {
        return reader.read().then(function (part) {
          if (part.done) {
            if (at !== expected) throw new Error(file + ' is ' + at + ' bytes, content.json says ' + expected);
            return whole.buffer;
          }
          if (at + part.value.length > whole.length) throw new Error(file + ' is larger than content.json says');
          whole.set(part.value, at);
          at += part.value.length;
          state.received = at;
          return next();
        });
      }
      return next();
    });
  }

  function fail(what, error) {
    err('skidlane: ' + what + ': ' + error);
    if (Module.setStatus) Module.setStatus('skidlane: ' + what + ': ' + error);
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The save: IndexedDB behind the file system, read in before main opens the store.
    FS.mkdir(SAVE);
    FS.mount(IDBFS, {}, SAVE);
    addRunDependency('skidlane-save');
    const mounted = new Promise(function (resolve) {
      FS.syncfs(true, function (error) {
        if (error) err('skidlane: the save cannot be read from the browser storage: ' + error);
        resolve();
      });
    });
    // One tab writes the save; another is told the game is open elsewhere.
    const locked = new Promise(function (resolve) {
      if (!navigator.locks) return resolve(true);
      navigator.locks.request('skidlane-save', {ifAvailable: true}, function (lock) {
        resolve(lock !== null);
        // Held until the tab goes away.
        return lock ? new Promise(function () {}) : undefined;
      });
    });
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    Promise.all([mounted, locked]).then(function (results) {
      state.holdsSave = results[1];
      removeRunDependency('skidlane-save');
    });

    // The content: the first package before main, the rest after.
    addRunDependency('skidlane-content');
    fetch('content.json').then(function (r) {
      if (!r.ok) throw new Error('content.json: HTTP ' + r.status);
      return r.json();
    }).then(function (packages) {
      return fetchPackage(packages.first.file, packages.first.bytes, false).then(function (first) {
        unpack(first);
        removeRunDependency('skidlane-content');
        state.total = packages.rest.bytes;
        return fetchPackage(packages.rest.file, packages.rest.bytes, true);
      }).then(function (rest) {
        unpack(rest);
        state.arrived = true;
      });
    }).catch(function (error) { fail('the game content cannot be loaded', error); });
  });

  // Sound: Web Audio starts on the first gesture; it is suspended while the tab is hidden.
  const audio = {context: null, folder: '', loops: {}, buffers: {}, playing: {}};
  state.audio = audio;
  function startAudio() {
    if (audio.context) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio.context = new Context();
    let names = [];
    try {
      names = FS.readdir(audio.folder).filter(function (n) { return n.endsWith('.wav'); });
    } catch (e) {
      err('skidlane: no sounds in ' + audio.folder);
    }
    names.forEach(function (file) {
      const bytes = FS.readFile(audio.folder + '/' + file);
      audio.context.decodeAudioData(bytes.slice().buffer).then(function (buffer) {
        audio.buffers[file.slice(0, -4)] = buffer;
      }, function () { err('skidlane: the sound ' + file + ' cannot be decoded'); });
    });
  }
  ['touchstart', 'pointerdown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, function () {
      startAudio();
      if (audio.context && audio.context.state === 'suspended' && !document.hidden) audio.context.resume();
    }, {capture: true, passive: true});
  });
  document.addEventListener('visibilitychange', function () {
    if (!audio.context) return;
    if (document.hidden) audio.context.suspend();
    else audio.context.resume();
  });
  audio.open = function (folder, loops) {
    audio.folder = folder;
    audio.loops = loops;
  };
  audio.play = function (name) {
    const context = audio.context;
    const buffer = audio.buffers[name];
    if (!context || !buffer || context.state !== 'running') return;
    const loop = audio.loops[name];
    if (loop && (audio.playing[name] || []).length) return;  // a loop plays once at a time
    const source = context.createBufferSource();
    const gain = context.createGain();
    source.buffer = buffer;
    source.loop = !!loop;
    source.connect(gain).connect(context.destination);
    if (loop && loop[0] > 0) {
      gain.gain.setValueAtTime(0, context.currentTime);
      gain.gain.linearRampToValueAtTime(1, context.currentTime + loop[0] / 1000);
    }
    const list = audio.playing[name] || (audio.playing[name] = []);
    const entry = {source: source, gain: gain};
    list.push(entry);
    source.onended = function () {
      const at = list.indexOf(entry);
      if (at >= 0) list.splice(at, 1);
    };
    source.start();
  };
  audio.stop = function (name) {
    const context = audio.context;
    const list = audio.playing[name];
    if (!context || !list) return;
    const loop = audio.loops[name];
    const fade = loop ? loop[1] / 1000 : 0;
    list.splice(0).forEach(function (entry) {
      entry.gain.gain.setValueAtTime(entry.gain.gain.value, context.currentTime);
      entry.gain.gain.linearRampToValueAtTime(0, context.currentTime + fade);
      entry.source.stop(context.currentTime + fade);
    });
  };
})();
