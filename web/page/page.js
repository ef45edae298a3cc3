// The page around the game: the loading bar, the first tap (full screen,
// landscape, sound), messages, the service worker, the page's own life
// (hidden, turned upright, the back gesture, the screen's wake lock), the
// soft keyboard for name fields, and the query string (?script=FILE runs an
// automation script, as --script does, in the scripted build; ?headless=1,
// ?scene=NAME, ?seed=N, ?dt=S; ?fullscreen=0 leaves the page as it is on the
// first tap; ?scale=N draws at up to N device pixels per CSS pixel, ?msaa=0/1
// turns the multisampling off or on whatever the scale).
'use strict';

(function () {
  const query = new URLSearchParams(location.search);
  const build = window.dragraceBuild || { id: 'dev', sizes: {} };
  const fill = document.getElementById('loading-fill');
  const loadingText = document.getElementById('loading-text');
  const loading = document.getElementById('loading');
  const reload = document.getElementById('reload');
  const notice = document.getElementById('notice');
  const canvas = document.getElementById('canvas');
  const typing = document.getElementById('typing');
  const started = performance.now();
  const versioned = (file) => file + '?v=' + build.id;

  // What the browser tests read: the game's output lines, the script's exit
  // status, when the first frame was up, the store's write-backs.
  const page = (window.dragrace = { log: [], status: null, firstFrameMs: null, storeWrites: 0, storeBusy: false,
    failed: null, build: build.id, away: false, timing: {} });
  const note = (what) => (page.timing[what] = Math.round(performance.now()));

  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(showNotice.timer);
    showNotice.timer = setTimeout(() => (notice.hidden = true), 8000);
  }

  // A load that cannot go on says why and offers a reload: never a bar that
  // stands still for ever.
  function fail(text) {
    if (page.failed) return;
    page.failed = text;
    clearInterval(watchdog);
    loading.hidden = false;
    loadingText.textContent = text;
    loading.classList.add('failed');
    reload.hidden = false;
    console.error('dragrace: ' + text);
  }
  reload.addEventListener('click', () => location.reload());

  // The bar counts the bytes that have arrived (after the browser's
  // decompression) against each file's size as the build wrote it down.
  const progress = {};
  let lastProgress = performance.now();
  function drawProgress() {
    let done = 0, total = 0;
    for (const [got, size] of Object.values(progress)) {
      done += Math.min(got, size);
      total += size;
    }
    lastProgress = performance.now();
    fill.style.width = (total > 0 ? Math.round((done / total) * 100) : 0) + '%';
    if (total > 0) loadingText.textContent = 'Loading ' + (done / 1048576).toFixed(1) + ' / ' + (total / 1048576).toFixed(1) + ' MB';
  }
  // No byte for this long while a download is under way: the network has gone.
  const STALL_MS = 30000;
  let downloading = 0;
  const watchdog = setInterval(() => {
    if (downloading > 0 && performance.now() - lastProgress > STALL_MS)
      fail('The download stopped: no data for ' + STALL_MS / 1000 + ' seconds. Check the connection and reload.');
  }, 1000);

  // A file's answer: the one the page's head asked for already, or a new request.
  const early = window.dragraceEarly || {};
  function request(file) {
    const asked = early[file];
    delete early[file];
    return asked || fetch(versioned(file));
  }

  // Opens a download the loading bar counts, against its size in the build.
  async function openCounted(file) {
    progress[file] = [0, build.sizes[file] || 0];
    const response = await request(file);
    if (!response.ok) throw new Error(file + ': ' + response.status + ' ' + response.statusText);
    return response;
  }

  // Reads a download's stream to its end, counted on the loading bar (the
  // parts kept when given a list); one cut short of its size is an error.
  async function countStream(file, stream, parts) {
    const size = progress[file][1];
    const reader = stream.getReader();
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (parts) parts.push(value);
      received += value.length;
      progress[file][0] = received;
      drawProgress();
    }
    if (size && received !== size) throw new Error(file + ' arrived with ' + received + ' of its ' + size + ' bytes');
    return received;
  }

  async function fetchWithProgress(file) {
    downloading++;
    try {
      const response = await openCounted(file);
      if (!response.body) return new Uint8Array(await response.arrayBuffer());
      const parts = [];
      const bytes = new Uint8Array(await countStream(file, response.body, parts));
      let at = 0;
      for (const p of parts) {
        bytes.set(p, at);
        at += p.length;
      }
      return bytes;
    } finally {
      downloading--;
    }
  }

  // The game's WebAssembly, compiled while it downloads (the browser compiles
  // on its own threads: the page never waits for it in one piece), counted on
  // a second branch of the same stream.
  async function compileWithProgress(file) {
    downloading++;
    try {
      const response = await openCounted(file);
      if (!response.body || !WebAssembly.compileStreaming) return WebAssembly.compile(await response.arrayBuffer());
      const [toCompile, toCount] = response.body.tee();
      const compiled = WebAssembly.compileStreaming(new Response(toCompile, { headers: { 'Content-Type': 'application/wasm' } }));
      compiled.catch(() => {});  // a cut download is reported by the count below
      await countStream(file, toCount, null);
      return await compiled;
    } finally {
      downloading--;
    }
  }

  // A WebGL2 context made and dropped in a worker, off the page's thread:
  // the browser's drawing is started once it answers. Resolves in every case
  // (no worker, no context there, no answer in time): the canvas's own
  // context is then simply the first.
  function warmUpDrawing() {
    if (typeof Worker === 'undefined' || typeof OffscreenCanvas === 'undefined') return Promise.resolve();
    return new Promise((resolve) => {
      let worker = null, url = null;
      const done = () => {
        clearTimeout(timer);
        if (worker) worker.terminate();
        if (url) URL.revokeObjectURL(url);
        resolve();
      };
      const timer = setTimeout(done, 5000);
      const source = 'onmessage = () => { try {' +
        " const gl = new OffscreenCanvas(1, 1).getContext('webgl2');" +
        ' if (gl) { gl.clear(gl.COLOR_BUFFER_BIT); gl.finish();' +
        " const lose = gl.getExtension('WEBGL_lose_context'); if (lose) lose.loseContext(); }" +
        ' } catch (e) {} postMessage(0); };';
      try {
        url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
        worker = new Worker(url);
        worker.onmessage = done;
        worker.onerror = done;
        worker.postMessage(0);
      } catch (e) {
        done();
      }
    });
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

  // ---- the page's own life ----

  // Full screen and the landscape lock, asked for on a tap or a key; asked
  // again on the next one whenever the player has left full screen.
  function askFullScreen() {
    if (query.get('fullscreen') === '0' || !document.documentElement.requestFullscreen || document.fullscreenElement) return;
    document.documentElement
      .requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
      .catch(() => {});
  }
  window.addEventListener('pointerup', askFullScreen);
  window.addEventListener('keyup', askFullScreen);

  // The saved progress is asked to be kept even when the device runs short of space.
  if (navigator.storage && navigator.storage.persist)
    navigator.storage.persisted().then((kept) => kept || navigator.storage.persist()).catch(() => {});

  // Away: the page hidden (another tab, the home screen, the phone locked) or
  // the phone upright (the "Turn your phone" card covers the game). The game
  // pauses a running race as its back key would; the sound stops until the
  // player is back.
  const upright = window.matchMedia('(orientation: portrait)');
  function audioContexts() {
    const al = typeof AL !== 'undefined' ? AL : null;
    return al && al.contexts ? Object.values(al.contexts).filter((c) => c && c.audioCtx).map((c) => c.audioCtx) : [];
  }
  function updateAway() {
    const away = document.hidden || upright.matches;
    if (away === page.away) return;
    page.away = away;
    // Latched until the game's next frame reads it: a hidden page runs no frames.
    if (window.Module) {
      if (away) Module.dragraceAwaySeen = true;
      Module.dragraceAway = away;
    }
    for (const ctx of audioContexts()) (away ? ctx.suspend() : ctx.resume()).catch(() => {});
    wakeLock.update();
  }
  document.addEventListener('visibilitychange', updateAway);
  upright.addEventListener('change', updateAway);

  // The screen stays on while the game asks for it (it does on every screen)
  // and the page is in view; the browser drops the lock when the page hides.
  const wakeLock = {
    wanted: false,
    held: null,
    update() {
      const want = this.wanted && !page.away && 'wakeLock' in navigator;
      if (want && !this.held) {
        this.held = navigator.wakeLock.request('screen').then((lock) => {
          lock.addEventListener('release', () => (this.held = null));
          return lock;
        }).catch(() => (this.held = null));
      } else if (!want && this.held) {
        const held = this.held;
        this.held = null;
        held.then((lock) => lock && lock.release()).catch(() => {});
      }
    },
  };
  page.wakeLock = wakeLock;

  // The phone's back gesture is the game's back key: the page keeps one
  // history entry of its own to step back from, and puts it back each time.
  function armBack() {
    if (!history.state || !history.state.dragrace) history.pushState({ dragrace: true }, '');
  }
  window.addEventListener('popstate', () => {
    if (window.Module) Module.dragraceBackPresses = (Module.dragraceBackPresses || 0) + 1;
    history.pushState({ dragrace: true }, '');
  });

  // ---- names on a phone ----
  // A name field of the game, tapped, focuses this hidden input: the phone's
  // soft keyboard opens for it, and what it types (composed or not) goes to
  // the field as text and erase keys.
  const keyboard = {
    active: false,
    open() {
      if (this.active) return;
      this.active = true;
      typing.focus({ preventScroll: true });
      resetTyping();
    },
    close() {
      if (!this.active) return;
      this.active = false;
      typing.blur();
      canvas.focus({ preventScroll: true });
    },
  };
  page.keyboard = keyboard;
  // The input always holds one space ahead of the caret: a soft keyboard's
  // erase with nothing typed then still changes the value, and is seen.
  const SENTINEL = ' ';
  function resetTyping() {
    typing.value = SENTINEL;
    typing.setSelectionRange(1, 1);
  }
  let composing = false;
  typing.addEventListener('compositionstart', () => (composing = true));
  typing.addEventListener('compositionend', () => {
    composing = false;
    sendTyped();
  });
  typing.addEventListener('input', () => composing || sendTyped());
  function sendTyped() {
    const value = typing.value;
    if (!value.startsWith(SENTINEL)) gameCall('dragrace_text_key', 1);  // erased
    else if (value.length > SENTINEL.length) gameCall('dragrace_text', value.slice(SENTINEL.length));
    resetTyping();
  }
  typing.addEventListener('keydown', (e) => {
    if (!e.isComposing && e.key === 'Enter') {
      gameCall('dragrace_text_key', 2);
      e.preventDefault();
    }
    e.stopPropagation();  // SDL's own key handler would type it a second time
  });
  typing.addEventListener('keyup', (e) => e.stopPropagation());
  typing.addEventListener('keypress', (e) => e.stopPropagation());
  function gameCall(name, arg) {
    if (!window.Module || !Module.calledRun) return;
    Module.ccall(name, null, [typeof arg === 'string' ? 'string' : 'number'], [arg]);
  }

  // SQLite's fsync writes the store back to IndexedDB and waits for it
  // (Asyncify, the scripted build); when that happens before the page's loop
  // starts, emscripten's end of main() (a thrown 'unwind') surfaces from the
  // wait's callback. It is control flow, not a fault.
  window.addEventListener('error', (ev) => {
    if (ev.error === 'unwind') ev.preventDefault();
  });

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
    // A script needs the build that can wait inside a frame.
    const game = script !== null ? 'dragrace-scripted' : 'dragrace';
    const scale = Number(query.get('scale'));

    // The canvas's WebGL2 context, made while the game downloads, with what
    // the game asks of it (a depth buffer; multisampling below two device
    // pixels per CSS pixel, as web/page_library.js decides). The browser's
    // first WebGL context starts its drawing (a few hundred ms with a
    // software renderer, in which the page would stand still): a worker's
    // throwaway context takes that wait, and the canvas's follows in a few ms.
    const multisampling = query.has('msaa') ? query.get('msaa') === '1' : (window.devicePixelRatio || 1) < 2;
    const drawingReady = warmUpDrawing().then(() => {
      note('drawingWarm');
      if (window.Module && !Module.preinitializedWebGLContext)
        Module.preinitializedWebGLContext = canvas.getContext('webgl2',
          { alpha: false, depth: true, stencil: false, antialias: multisampling, majorVersion: 2, minorVersion: 0 });
    });
    const wasm = compileWithProgress(game + '.wasm');
    const data = fetchWithProgress(game + '.data');
    // The game's script downloads beside them (the page's head asks for it);
    // it runs once the data is in.
    if (!document.querySelector('link[rel=preload][as=script]')) {
      const preload = document.createElement('link');
      preload.rel = 'preload';
      preload.as = 'script';
      preload.href = versioned(game + '.js');
      document.head.appendChild(preload);
    }
    window.Module = {
      canvas: canvas,
      arguments: args,
      dragraceScript: scriptText,
      dragraceScriptName: scriptName,
      dragraceMaxPixelRatio: scale > 0 ? scale : 2,
      dragraceMultisampling: query.has('msaa') ? query.get('msaa') === '1' : undefined,
      locateFile: (file) => versioned(file),
      getPreloadedPackage: () => page.data.buffer,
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
      instantiateWasm: (imports, receive) => {
        let module;
        wasm.then((compiled) => {
          note('compiled');
          return WebAssembly.instantiate((module = compiled), imports);
        })
          .then((instance) => {
            note('instantiated');
            receive(instance, module);
          })
          .catch((e) => fail('The game could not start (' + e.message + '). Reload to try again.'));
        return {};
      },
      dragraceFirstFrame: () => {
        note('firstFrame');
        page.firstFrameMs = performance.now() - started;
        clearInterval(watchdog);
        loading.hidden = true;
        armBack();
        // The offline copy is made now, from what has just been downloaded.
        if ('serviceWorker' in navigator && window.isSecureContext && query.get('offline') !== '0')
          navigator.serviceWorker.register('sw.js', { updateViaCache: 'all' })
            .catch((e) => console.warn('dragrace: no offline start: ' + e.message));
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
      dragraceWantsWakeLock: (want) => {
        wakeLock.wanted = want;
        wakeLock.update();
      },
      dragraceKeyboard: (open) => (open ? keyboard.open() : keyboard.close()),
      dragraceQuit: () => {
        // A tab cannot close itself: the game starts again at its menu.
        location.reload();
      },
      onAbort: (what) => fail('The game stopped (' + what + '). Reload to start it again.'),
    };
    updateAway();  // a page opened upright or in the background
    try {
      // The data goes in before the game's script runs (it asks for it at once).
      page.data = await data;
      note('data');
    } catch (e) {
      return fail('Cannot load the game (' + e.message + '). Check the connection and reload.');
    }
    wasm.catch((e) => fail('Cannot load the game (' + e.message + '). Check the connection and reload.'));
    await drawingReady;  // the game's first frame needs the canvas's context
    const tag = document.createElement('script');
    tag.src = versioned(game + '.js');
    tag.onerror = () => fail('Cannot load ' + game + '.js. Check the connection and reload.');
    document.body.appendChild(tag);
  }

  // The whole fonts, for a letter the game's cut-down fonts lack (a name
  // typed in another script): fetched once, then the game draws with them.
  page.wholeFonts = 'cut';
  page.fetchWholeFonts = async function () {
    if (page.wholeFonts !== 'cut') return;
    page.wholeFonts = 'fetching';
    try {
      for (const name of ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf']) {
        const response = await fetch(versioned('fonts/' + name));
        if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
        FS.writeFile('/fonts-whole/' + name, new Uint8Array(await response.arrayBuffer()));
      }
      const ok = Module.ccall('dragrace_whole_fonts_arrived', 'number', [], []);
      page.wholeFonts = ok ? 'whole' : 'refused';
    } catch (e) {
      page.wholeFonts = 'cut';  // asked again by the next such letter
      console.warn('dragrace: the whole fonts could not be loaded: ' + e.message);
    }
  };

  if (!('WebGL2RenderingContext' in window)) {
    fail('This browser has no WebGL2, which the game draws with.');
  } else {
    start();
  }
})();
