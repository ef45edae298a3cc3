// The page around the game: the loading bar, the first tap (full screen,
// landscape, sound), messages, the service worker, and the query string
// (?script=FILE runs an automation script, as --script does; ?headless=1,
// ?scene=NAME, ?seed=N, ?dt=S; ?fullscreen=0 leaves the page as it is on the first tap).
'use strict';

(function () {
  const query = new URLSearchParams(location.search);
  const fill = document.getElementById('loading-fill');
  const loadingText = document.getElementById('loading-text');
  const loading = document.getElementById('loading');
  const notice = document.getElementById('notice');
  const canvas = document.getElementById('canvas');
  const started = performance.now();

  // What the browser tests read: the game's output lines, the script's exit
  // status, when the first frame was up.
  const page = (window.dragrace = { log: [], status: null, firstFrameMs: null, storeWrites: 0, storeBusy: false });

  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(showNotice.timer);
    showNotice.timer = setTimeout(() => (notice.hidden = true), 8000);
  }

  function fail(text) {
    loadingText.textContent = text;
    loading.classList.add('failed');
    console.error('dragrace: ' + text);
  }

  // Bytes of the game's two big files, for one bar over both.
  const progress = { wasm: [0, 0], data: [0, 0] };
  function drawProgress() {
    const done = progress.wasm[0] + progress.data[0];
    const total = progress.wasm[1] + progress.data[1];
    const share = total > 0 ? done / total : 0;
    fill.style.width = Math.round(share * 100) + '%';
    if (total > 0) loadingText.textContent = 'Loading ' + (done / 1048576).toFixed(1) + ' / ' + (total / 1048576).toFixed(1) + ' MB';
  }

  async function fetchWithProgress(url, slot) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    const total = Number(response.headers.get('Content-Length')) || 0;
    progress[slot][1] = total;
    if (!response.body || !total) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const parts = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received += value.length;
      progress[slot][0] = received;
      drawProgress();
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const p of parts) {
      bytes.set(p, at);
      at += p.length;
    }
    return bytes;
  }

  // A script comes from this site only, by a plain relative path.
  function scriptPath(value) {
    if (!/^[A-Za-z0-9_\-./]+$/.test(value) || value.startsWith('/') || value.split('/').includes('..')) return null;
    return value;
  }

  function gameArguments() {
    const args = [];
    // No drawing and no sound, frames as fast as they compute (the page
    // waits until the script ends).
    if (query.get('headless') === '1') args.push('--headless');
    const scene = query.get('scene');
    if (scene !== null) {
      if (/^[A-Za-z0-9_]+$/.test(scene)) args.push('--scene', scene);
      else showNotice('Ignored the scene "' + scene + '": not a scene name.');
    }
    const seed = query.get('seed');
    if (seed !== null) {
      if (/^[0-9]{1,10}$/.test(seed)) args.push('--seed', seed);
      else showNotice('Ignored the seed "' + seed + '": not a whole number.');
    }
    const dt = query.get('dt');
    if (dt !== null) {
      if (/^[0-9]*\.?[0-9]+$/.test(dt)) args.push('--dt', dt);
      else showNotice('Ignored the frame time "' + dt + '": not a number.');
    }
    return args;
  }

  function firstTap() {
    if (query.get('fullscreen') !== '0' && document.documentElement.requestFullscreen && !document.fullscreenElement) {
      document.documentElement
        .requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {});
    }
    // The game's sound (OpenAL over Web Audio) starts on the same tap.
  }
  // SQLite's fsync writes the store back to IndexedDB and waits for it
  // (Asyncify); when that happens before the page's loop starts, emscripten's
  // end of main() (a thrown 'unwind') surfaces from the wait's callback. It is
  // control flow, not a fault.
  window.addEventListener('error', (ev) => {
    if (ev.error === 'unwind') ev.preventDefault();
  });
  window.addEventListener('pointerdown', firstTap, { once: true });
  window.addEventListener('keydown', firstTap, { once: true });

  async function start() {
    const args = gameArguments();
    const script = query.get('script');
    let scriptText = null, scriptName = null;
    if (script !== null) {
      const path = scriptPath(script);
      if (!path) return fail('The script "' + script + '" is not a path on this site.');
      try {
        const response = await fetch(path);
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        scriptText = await response.text();
      } catch (e) {
        return fail('Cannot load the script ' + path + ': ' + e.message);
      }
      // Under its own name, so that a failing line reads as it does on the desktop.
      scriptName = path.split('/').pop();
      args.push('--script', '/script/' + scriptName);
    }

    let wasm;
    window.Module = {
      canvas: canvas,
      arguments: args,
      dragraceScript: scriptText,
      dragraceScriptName: scriptName,
      print: (line) => {
        page.log.push(line);
        console.log(line);
      },
      printErr: (line) => {
        page.log.push(line);
        console.error(line);
        // The store's own messages (damaged, cannot be written) are the player's business.
        if (line.startsWith('preferences:') || line.includes('[warning] preferences:')) showNotice(line.replace(/^.*preferences: /, 'Saved progress: '));
      },
      setStatus: (text) => {
        const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
        if (m) {
          progress.data = [Number(m[1]), Number(m[2])];
          drawProgress();
        }
      },
      instantiateWasm: (imports, receive) => {
        wasm.then((bytes) => WebAssembly.instantiate(bytes, imports))
          .then((result) => receive(result.instance, result.module))
          .catch((e) => fail('The game could not start: ' + e.message));
        return {};
      },
      dragraceFirstFrame: () => {
        page.firstFrameMs = performance.now() - started;
        loading.hidden = true;
      },
      dragraceScriptEnded: (status) => {
        page.status = status;
        document.body.dataset.scriptStatus = String(status);
        console.log('dragrace: the script ended with status ' + status);
      },
      dragraceStoreLost: (why) => {
        showNotice('Saved progress could not be loaded (' + why + '); the game starts fresh and this session is not kept.');
        console.error('dragrace: the store could not be loaded (' + why + '); starting fresh');
      },
      dragraceStoreWriting: () => (page.storeBusy = true),
      dragraceStoreWritten: (ok, idle) => {
        if (ok) page.storeWrites += 1;
        if (idle) page.storeBusy = false;
      },
      dragraceQuit: () => {
        loading.hidden = false;
        loadingText.textContent = 'The game has ended. Reload the page to play again.';
      },
      onAbort: (what) => fail('The game stopped: ' + what),
    };
    wasm = fetchWithProgress('dragrace.wasm', 'wasm');
    wasm.catch((e) => fail('Cannot load the game: ' + e.message));
    const tag = document.createElement('script');
    tag.src = 'dragrace.js';
    tag.onerror = () => fail('Cannot load dragrace.js.');
    document.body.appendChild(tag);
  }

  if ('serviceWorker' in navigator && window.isSecureContext && query.get('offline') !== '0') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('dragrace: no offline start: ' + e.message));
  }
  if (!('WebGL2RenderingContext' in window)) {
    fail('This browser has no WebGL2, which the game draws with.');
  } else {
    start();
  }
})();
