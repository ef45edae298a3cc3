// The browser build in a real browser: Debian's chromium, headless, with
// SwiftShader's WebGL2, driven through playwright-core. One case a run:
//   node web/test/browser_test.mjs CASE BUILD_DIR
// CASE: loads | offline | script_race | script_status | touch_shift | store_reload | store_lost |
//       wire_bytes | update_interrupted | hidden_pause | upright_pause | soft_keyboard | frame_rate | slow_4g
// Screenshots go to $DRAGRACE_ARTIFACTS (default BUILD_DIR/artifacts).
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from '../serve.mjs';
import { decodePng, canvasStats } from './png.mjs';

const [caseName, buildDirArg] = process.argv.slice(2);
const buildDir = resolve(buildDirArg || 'build-web');
const artifacts = resolve(process.env.DRAGRACE_ARTIFACTS || join(buildDir, 'artifacts'));

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

class Failure extends Error {}
function check(ok, message) {
  if (!ok) throw new Failure(message);
}

async function waitFor(page, fn, arg, timeoutMs, what) {
  try {
    return await page.waitForFunction(fn, arg, { timeout: timeoutMs, polling: 100 });
  } catch (e) {
    const log = await page.evaluate(() => (window.dragrace ? window.dragrace.log.slice(-15) : [])).catch(() => []);
    const why = e.name === 'TimeoutError' ? `waited ${timeoutMs / 1000} s` : `the page said: ${e.message.split('\n')[0]}`;
    throw new Failure(`${what} (${why})\nlast game output:\n  ${log.join('\n  ')}`);
  }
}

// The game's value of a script name (`tag:Player.gear`), as `print` shows it.
// A question asked while the game's module is in one of its waits comes back
// empty, or as a promise rather than a string; it is asked again on the next poll.
async function evaluate(page, expr) {
  const handle = await waitFor(page, (e) => {
    const r = Module.ccall('dragrace_evaluate', 'string', ['string'], [e]);
    return typeof r === 'string' && r !== '' ? r : false;
  }, expr, 20000, `no answer for ${expr}`);
  return handle.jsonValue();
}

async function firstFrame(page) {
  await waitFor(page, () => window.dragrace && window.dragrace.firstFrameMs !== null, null, 60000,
    'the first frame never came');
  return page.evaluate(() => window.dragrace.firstFrameMs);
}

async function scriptStatus(page, timeoutMs) {
  await waitFor(page, () => window.dragrace && window.dragrace.status !== null, null, timeoutMs,
    'the script did not end');
  return page.evaluate(() => ({ status: window.dragrace.status, log: window.dragrace.log }));
}

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

// A control's centre in page pixels, once its rectangle is laid out.
async function controlCentre(page, target, timeoutMs = 20000) {
  const handle = await waitFor(page, (t) => {
    const at = Module.ccall('dragrace_control_centre', 'string', ['string'], [t]);
    if (typeof at !== 'string' || at.startsWith('error')) return false;  // asked mid-wait, or not up yet
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    const [x, y] = at.split(' ').map((v) => Number(v) / (c.width / c.clientWidth));
    return Number.isFinite(x) && Number.isFinite(y) && x >= 0 && y >= 0 && x < c.clientWidth && y < c.clientHeight
      ? { x: x + r.left, y: y + r.top } : false;
  }, target, timeoutMs, `${target} never had a place on the canvas`);
  return handle.jsonValue();
}

// A finger's tap through real touch events.
async function tap(cdp, at, id = 7) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y, id }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function tapControl(page, cdp, target) {
  await tap(cdp, await controlCentre(page, target));
}

// Taps TARGET until EXPR reads VALUE: a tap while a panel is still coming in
// may miss, and a player taps again.
async function tapUntil(page, cdp, target, expr, value) {
  for (let tries = 0; ; tries++) {
    await tapControl(page, cdp, target);
    const done = await page.waitForFunction(([e, v]) => Module.ccall('dragrace_evaluate', 'string', ['string'], [e]) === v,
      [expr, value], { timeout: 4000, polling: 100 }).then(() => true, () => false);
    if (done) return;
    check(tries < 2, `three taps on ${target} and ${expr} is not ${value}`);
  }
}

// Until the game's value of EXPR reads VALUE.
async function until(page, expr, value, timeoutMs, what) {
  await waitFor(page, ([e, v]) => Module.ccall('dragrace_evaluate', 'string', ['string'], [e]) === v,
    [expr, value], timeoutMs, what || `${expr} never became ${value}`);
}

// Until an asynchronous question to the page answers truly (waitFor's
// predicate would count the promise itself as an answer).
async function waitForAsync(page, fn, arg, timeoutMs, what) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await page.evaluate(fn, arg).catch(() => false);
    if (value) return value;
    if (Date.now() > end) throw new Failure(`${what} (waited ${timeoutMs / 1000} s)`);
    await new Promise((r) => setTimeout(r, 200));
  }
}

// The service worker holds this build whole: its page goes in last.
async function offlineCopyMade(page) {
  await waitForAsync(page, async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    if (!reg || !reg.active) return false;
    const name = 'redline-' + window.dragrace.build;
    if (!(await caches.has(name))) return false;
    return (await (await caches.open(name)).keys()).some((r) => new URL(r.url).pathname.endsWith('/index.html'));
  }, null, 90000, 'the service worker never kept the whole build');
}

async function cacheSizes(page) {
  return page.evaluate(async () => {
    const out = {};
    for (const k of await caches.keys()) out[k] = (await (await caches.open(k)).keys()).length;
    return out;
  });
}

// A race of level 1 under way: the intro skipped by a tap, the countdown over.
async function raceRunning(page, cdp) {
  await until(page, 'scene', 'level1', 60000);
  try {
    await tapControl(page, cdp, 'path:Canvas/Skip');
  } catch (e) {
    if (!(e instanceof Failure)) throw e;
  }
  await until(page, 'AutoRace.st', 'true', 40000, 'the race did not start');
  await until(page, 'path:Canvas/GamePlayUI.active', 'true', 10000, 'no race controls on screen');
}

// Every sound context of the page in STATE (suspended or running) soon.
async function soundIs(page, state, what) {
  await waitFor(page, (want) => {
    const all = typeof AL === 'undefined' ? [] : Object.values(AL.contexts).filter((c) => c && c.audioCtx);
    return all.length > 0 && all.every((c) => c.audioCtx.state === want);
  }, state, 5000, what);
}

function wireReport(sent) {
  return sent.answers.map((a) => `    ${a.status} ${a.path} ${a.bytes} B${a.encoding ? ' ' + a.encoding : ''}`).join('\n');
}

const cases = {
  // The page loads, draws at the device's pixel ratio, and a screenshot of
  // the first scene holds a drawn picture (not the page's background).
  async loads(browser, base) {
    const context = await browser.newContext({ viewport: { width: 640, height: 360 }, deviceScaleFactor: 2 });
    const page = await context.newPage();
    const errors = [];
    // emscripten ends main() with a thrown 'unwind' once the page runs the
    // loop; after the store's first fsync it surfaces (see page.js). That is
    // its control flow, not a fault.
    page.on('pageerror', (e) => String(e) !== 'unwind' && errors.push(String(e)));
    await page.goto(`${base}/index.html?fullscreen=0`);
    const ms = await firstFrame(page);
    console.log(`first frame after ${Math.round(ms)} ms`);
    const size = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, dpr: devicePixelRatio };
    });
    check(size.cssW === 640 && size.cssH === 360, `the canvas is ${size.cssW}x${size.cssH} on a 640x360 page`);
    check(size.w === 1280 && size.h === 720, `the canvas draws ${size.w}x${size.h} pixels at ratio ${size.dpr}, not 1280x720`);
    await page.waitForTimeout(1500);  // a few frames of the scene (the intro's camera is moving)
    mkdirSync(artifacts, { recursive: true });
    const file = join(artifacts, 'browser-first-scene.png');
    const png = await page.screenshot({ path: file });
    const stats = canvasStats(decodePng(png));
    console.log(`screenshot ${file}: ${stats.colours} colours, ${(stats.background * 100).toFixed(1)}% page background, ` +
      `${(stats.bright * 100).toFixed(1)}% bright`);
    check(stats.background < 0.5, 'half the page still shows the loading background');
    check(stats.colours >= 64, `only ${stats.colours} colours: no scene was drawn`);
    check(stats.bright > 0.002, 'no bright pixels: the HUD text and lamps are missing');
    check(errors.length === 0, 'page errors: ' + errors.join('; '));
    // Held upright, the page asks for the phone to be turned.
    const card = () => page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
    check((await card()) === 'none', 'the turn-your-phone card shows in landscape');
    await page.setViewportSize({ width: 360, height: 640 });
    check((await card()) !== 'none', 'no turn-your-phone card in portrait');
    await context.close();
  },

  // Once the service worker holds the game's files, the page starts with
  // the network gone, as an app on the home screen does.
  async offline(browser, base) {
    const context = await browser.newContext({ viewport: { width: 320, height: 180 } });
    const page = await context.newPage();
    await page.goto(`${base}/index.html?fullscreen=0`);
    await firstFrame(page);
    await offlineCopyMade(page);
    await context.setOffline(true);
    await page.reload();
    await firstFrame(page);
    await context.close();
  },

  // A script race in the page runs to the result panel and reports exit 0.
  // Headless in the page: SwiftShader draws a few frames a second, a race
  // has thousands; the drawing is checked by the other cases.
  async script_race(browser, base) {
    const context = await browser.newContext({ viewport: { width: 480, height: 270 } });
    const page = await context.newPage();
    await page.goto(`${base}/index.html?fullscreen=0&headless=1&script=tests/e2e/race_level1_win.script`);
    // The script itself checks the result panel, the prize and the unlock.
    const { status, log } = await scriptStatus(page, 240000);
    check(status === 0, `the race script ended with status ${status}:\n  ${log.slice(-10).join('\n  ')}`);
    await context.close();
  },

  // A failing script reports its own status and line, as on the desktop.
  async script_status(browser, base) {
    const context = await browser.newContext({ viewport: { width: 320, height: 180 } });
    const page = await context.newPage();
    await page.goto(`${base}/index.html?fullscreen=0&script=tests/e2e/failed_expect.script`);
    const { status, log } = await scriptStatus(page, 30000);
    check(status === 1, `status ${status}, expected 1`);
    check(log.some((l) => l.includes('failed_expect.script') && l.includes('expect pref:cash == 6 failed: pref:cash is 5')),
      'the failing line was not reported:\n  ' + log.join('\n  '));
    await context.close();
  },

  // Two fingers on the glass: one rests on the road, the other taps the
  // gear-up control through real touch events, and the car shifts.
  async touch_shift(browser, base) {
    const context = await browser.newContext({ viewport: { width: 640, height: 360 }, hasTouch: true, isMobile: true,
      deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(`${base}/index.html?fullscreen=0&scene=level1`);
    await firstFrame(page);
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    // The intro is skipped by a tap like any player's, then the countdown runs.
    // A control's centre in page pixels, once its rectangle is laid out.
    const where = async (target) => {
      const handle = await waitFor(page, (t) => {
        const at = Module.ccall('dragrace_control_centre', 'string', ['string'], [t]);
        if (typeof at !== 'string') return false;  // asked mid-wait: ask again
        if (at.startsWith('error')) return at;
        const c = document.getElementById('canvas');
        const [x, y] = at.split(' ').map((v) => Number(v) / (c.width / c.clientWidth));
        return Number.isFinite(x) && Number.isFinite(y) && x >= 0 && y >= 0 && x < c.clientWidth && y < c.clientHeight
          ? { x, y } : false;
      }, target, 20000, `${target} never had a place on the canvas`);
      const at = await handle.jsonValue();
      check(typeof at === 'object', String(at));
      return at;
    };
    // (The intro is only shortened: without the skip the countdown still comes.)
    try {
      const skip = await where('path:Canvas/Skip');
      await touch('touchStart', [{ ...skip, id: 5 }]);
      await touch('touchEnd', []);
    } catch (e) {
      if (!(e instanceof Failure)) throw e;
      console.log('no skip control to tap: ' + e.message.split('\n')[0]);
    }
    await waitFor(page, () => Module.ccall('dragrace_evaluate', 'string', ['string'], ['AutoRace.st']) === 'true',
      null, 30000, 'the race did not start');
    const gear = await evaluate(page, 'tag:Player.gear');
    check(gear === '0', `the car is in gear ${gear} at the start, not the first (0)`);
    const { x, y } = await where('path:Canvas/GamePlayUI/Controls/GearUp');
    const rest = { x: 200, y: 120, id: 1 };
    await touch('touchStart', [rest]);
    await touch('touchStart', [rest, { x, y, id: 2 }]);
    await page.waitForTimeout(100);
    await touch('touchEnd', [rest]);
    await waitFor(page, () => Module.ccall('dragrace_evaluate', 'string', ['string'], ['tag:Player.gear']) === '1',
      null, 20000, `a tap on the gear-up control at (${Math.round(x)}, ${Math.round(y)}) did not shift`);
    await touch('touchEnd', []);
    await context.close();
  },

  // The store lives in IndexedDB: a fresh profile wins its first race (the
  // script checks the prize), and the cash and the unlock are still there
  // after the page is loaded again.
  async store_reload(browser, base) {
    const context = await browser.newContext({ viewport: { width: 320, height: 180 } });
    const page = await context.newPage();
    await page.goto(`${base}/index.html?fullscreen=0&headless=1&script=tests/e2e/race_level1_win.script`);
    let r = await scriptStatus(page, 60000);
    check(r.status === 0, `the race: status ${r.status}\n  ${r.log.slice(-10).join('\n  ')}`);
    await waitFor(page, () => window.dragrace.storeWrites > 0 && !window.dragrace.storeBusy, null, 10000,
      'the store was never written back to IndexedDB');
    await page.goto(`${base}/index.html?fullscreen=0&headless=1&script=web/test/scripts/store_read.script`);
    r = await scriptStatus(page, 30000);
    check(r.status === 0, `after the reload: status ${r.status}\n  ${r.log.join('\n  ')}`);
    await context.close();
  },

  // A browser that refuses storage (IndexedDB blocked): the game still
  // starts, fresh and in memory, and the page says the progress is not kept.
  async store_lost(browser, base) {
    const context = await browser.newContext({ viewport: { width: 320, height: 180 } });
    await context.addInitScript(() => {
      IDBFactory.prototype.open = function () {
        throw new DOMException('storage is blocked', 'SecurityError');
      };
    });
    const page = await context.newPage();
    await page.goto(`${base}/index.html?fullscreen=0&headless=1&script=tests/e2e/store_roundtrip.script`);
    const r = await scriptStatus(page, 30000);
    check(r.status === 0, `the store script: status ${r.status}\n  ${r.log.join('\n  ')}`);
    const notice = await page.evaluate(() => {
      const n = document.getElementById('notice');
      return n.hidden ? '' : n.textContent;
    });
    check(/could not be loaded/.test(notice) && /not kept/.test(notice), `the page's notice reads "${notice}"`);
    await context.close();
  },
  // What a phone downloads: the first visit (the page, the player's game,
  // and the offline copy, made from the browser's HTTP cache) at most 2 MB
  // of bodies on the wire; a reload nothing but answers of 304.
  async wire_bytes(browser, base, server) {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true,
      hasTouch: true });
    const page = await context.newPage();
    server.resetCount();
    await page.goto(`${base}/index.html?fullscreen=0`);
    await firstFrame(page);
    await until(page, 'scene', 'menu', 60000);
    await offlineCopyMade(page);
    const first = server.sent;
    console.log(`first visit: ${first.bytes} B on the wire (${(first.bytes / 1048576).toFixed(2)} MB)\n${wireReport(first)}`);
    check(first.answers.some((a) => a.path.startsWith('/dragrace.wasm') && a.encoding === 'br'), 'the game was not sent as brotli');
    check(first.bytes <= 2 * 1024 * 1024, `the first visit took ${first.bytes} B, more than 2 MB`);
    check(!first.answers.some((a) => a.path.startsWith('/fonts/')), 'the first visit fetched the whole fonts');
    const wasmFetches = first.answers.filter((a) => a.path.startsWith('/dragrace.wasm') && a.status === 200).length;
    check(wasmFetches === 1, `the game's WebAssembly went over the wire ${wasmFetches} times`);
    server.resetCount();
    await page.reload();
    await firstFrame(page);
    await until(page, 'scene', 'menu', 60000);
    await page.waitForTimeout(2000);  // anything fetched in the background after the start
    const again = server.sent;
    console.log(`reload: ${again.bytes} B on the wire\n${wireReport(again)}`);
    check(again.bytes === 0, `the reload took ${again.bytes} B`);
    await context.close();
  },

  // An update cut off half way: the new page's game stops downloading. The
  // page says so and offers a reload, the offline copy stays the old build's,
  // whole, and without the network the old build starts as before.
  async update_interrupted(browser, base, server) {
    const context = await browser.newContext({ viewport: { width: 320, height: 180 } });
    const page = await context.newPage();
    await page.goto(`${base}/index.html?fullscreen=0`);
    await firstFrame(page);
    await offlineCopyMade(page);
    const oldBuild = await page.evaluate(() => window.dragrace.build);
    console.log('caches before the update: ' + JSON.stringify(await cacheSizes(page)));

    // The next build: the same game beside a changed page script.
    const next = mkdtempSync(join(tmpdir(), 'dragrace-next-'));
    try {
      const pageDir = join(next, 'page'), nextBuild = join(next, 'build');
      cpSync(join(repo, 'web/page'), pageDir, { recursive: true });
      writeFileSync(join(pageDir, 'page.js'), readFileSync(join(pageDir, 'page.js'), 'utf8') + '\n// the next build\n');
      mkdirSync(nextBuild);
      for (const f of ['dragrace.js', 'dragrace.wasm', 'dragrace.data', 'dragrace-scripted.js', 'dragrace-scripted.wasm',
        'dragrace-scripted.data', 'fonts'])
        for (const suffix of f === 'fonts' ? [''] : ['', '.br', '.gz'])
          cpSync(join(buildDir, f + suffix), join(nextBuild, f + suffix), { recursive: true, preserveTimestamps: true });
      execFileSync(process.execPath, [join(repo, 'web/tools/pack.mjs'), pageDir, nextBuild], { stdio: 'inherit' });
      const newBuild = /"id":"([0-9a-f]+)"/.exec(readFileSync(join(nextBuild, 'index.html'), 'utf8'))[1];
      check(newBuild !== oldBuild, 'the changed page script made no new build name');

      server.setBuildDir(nextBuild);
      let cut = 0;
      server.intercept = (req, res, path) => {
        if (path !== '/dragrace.wasm') return false;
        cut++;
        res.writeHead(200, { 'Content-Type': 'application/wasm', 'Content-Length': 3000000, 'Cache-Control': 'no-store' });
        res.write(Buffer.alloc(200000));
        setTimeout(() => res.destroy(), 100);
        return true;
      };
      await page.reload();
      await waitFor(page, () => window.dragrace.failed !== null, null, 60000, 'the cut-off download was never reported');
      const shown = await page.evaluate(() => ({
        build: window.dragrace.build,
        text: document.getElementById('loading-text').textContent,
        reload: !document.getElementById('reload').hidden && !document.getElementById('loading').hidden,
      }));
      console.log(`the page says: ${shown.text}`);
      check(cut > 0, 'the new build\'s WebAssembly was never asked for');
      check(shown.build === newBuild, `the page of build ${shown.build} came, not the new ${newBuild}`);
      check(shown.reload, 'no reload button on the failed load');
      await page.waitForTimeout(1000);  // the new worker's install, failing on the same file
      const kept = await cacheSizes(page);
      console.log('caches: ' + JSON.stringify(kept));
      check(kept['redline-' + oldBuild] >= 12, `the old build's offline copy is not whole: ${JSON.stringify(kept)}`);
      check(!('redline-' + newBuild in kept), `a partial copy of the new build is kept: ${JSON.stringify(kept)}`);

      await context.setOffline(true);
      await page.reload();
      await firstFrame(page);
      const started = await page.evaluate(() => ({ build: window.dragrace.build, failed: window.dragrace.failed }));
      check(started.build === oldBuild && !started.failed, `offline, build ${started.build} started (${started.failed})`);
    } finally {
      server.intercept = null;
      server.setBuildDir(buildDir);
      rmSync(next, { recursive: true, force: true });
      await context.close();
    }
  },

  // A race, then the page goes to the background:
  // the sound is suspended at once, and back in front the race is paused on
  // its pause panel, as the back key leaves it.
  async hidden_pause(browser, base) {
    const context = await browser.newContext({ viewport: { width: 640, height: 360 }, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(`${base}/index.html?fullscreen=0&scene=level1`);
    await firstFrame(page);
    const cdp = await context.newCDPSession(page);
    await raceRunning(page, cdp);
    check((await evaluate(page, 'GameMnger.p')) === 'false', 'the race was paused before the page was hidden');
    // Headless chromium keeps every page visible (a minimised window or a tab
    // behind another included), so the page is told as a phone's browser
    // tells it: the visibility state and its event.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await soundIs(page, 'suspended', 'the sound plays on in a hidden page');
    await setHidden(false);
    await until(page, 'GameMnger.p', 'true', 10000, 'back in front, the race is not paused');
    await until(page, 'path:Canvas/Pause.active', 'true', 5000, 'no pause panel');
    await soundIs(page, 'running', 'the sound did not come back');
    await context.close();
  },

  // Turned upright mid-race, the "Turn your phone" card covers the road:
  // the race pauses and the sound stops until the phone is sideways again.
  async upright_pause(browser, base) {
    const context = await browser.newContext({ viewport: { width: 640, height: 360 }, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(`${base}/index.html?fullscreen=0&scene=level1`);
    await firstFrame(page);
    const cdp = await context.newCDPSession(page);
    await raceRunning(page, cdp);
    await page.setViewportSize({ width: 360, height: 640 });
    await until(page, 'GameMnger.p', 'true', 10000, 'held upright, the race runs on');
    await soundIs(page, 'suspended', 'the sound plays on upright');
    // The race's clock stands still (the pause freezes it once its panel is
    // up; the advert a pause may bring holds the game meanwhile).
    await page.waitForTimeout(1500);
    const t0 = await evaluate(page, 'time');
    await page.waitForTimeout(1500);
    const t1 = await evaluate(page, 'time');
    check(t0 === t1, `the paused race's clock ran on upright: ${t0} s, then ${t1} s`);
    await page.setViewportSize({ width: 640, height: 360 });
    await waitFor(page, () => getComputedStyle(document.getElementById('rotate')).display === 'none', null, 5000, 'the card stays');
    await until(page, 'path:Canvas/Pause.active', 'true', 5000, 'no pause panel when turned back');
    await soundIs(page, 'running', 'the sound did not come back');
    await context.close();
  },

  // A name typed on a phone: the tap on the name field focuses the page's
  // hidden input (the soft keyboard's), its text reaches the field, an erase
  // takes a letter off, a composed letter arrives once, whole.
  async soft_keyboard(browser, base) {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(`${base}/index.html?fullscreen=0`);
    await firstFrame(page);
    const cdp = await context.newCDPSession(page);
    await until(page, 'scene', 'menu', 60000);
    // A phone's screen: no key hints from the start, none after typing on its keyboard.
    await until(page, 'KeyHints.shown', 'false', 3000, 'the menu shows key hints on a phone');
    await tapUntil(page, cdp, 'path:Canvas/Privacy/Card/Accept', 'path:Canvas/Menu.active', 'true');
    await tapUntil(page, cdp, 'path:Canvas/Menu/Play', 'path:Canvas/ModeSelection.active', 'true');
    const field = 'path:Canvas/ModeSelection/Card/RecordCollection/P1Input';
    await tapUntil(page, cdp, 'path:Canvas/ModeSelection/Card/TwoPlayers', field + '.active', 'true');
    check((await page.evaluate(() => document.activeElement.id)) !== 'typing', 'the hidden input had the focus before the tap');
    // A tap while the panel is still coming in may miss: a player taps again.
    for (let tries = 0; ; tries++) {
      await tapControl(page, cdp, field);
      const focused = await page.waitForFunction(() => document.activeElement.id === 'typing', null, { timeout: 4000 })
        .then(() => true, () => false);
      if (focused) break;
      check(tries < 2, 'three taps on the name field opened no keyboard');
    }
    await cdp.send('Input.insertText', { text: 'Ann' });
    await until(page, field + '.text', 'Ann', 10000);
    await page.keyboard.press('Backspace');
    await until(page, field + '.text', 'An', 10000, 'an erase did not reach the field');
    await cdp.send('Input.imeSetComposition', { text: 'e', selectionStart: 1, selectionEnd: 1 });
    await cdp.send('Input.imeSetComposition', { text: 'é', selectionStart: 1, selectionEnd: 1 });
    await page.waitForTimeout(300);
    check((await evaluate(page, field + '.text')) === 'An', 'the letter being composed was typed before it was done');
    await cdp.send('Input.insertText', { text: 'é' });
    await until(page, field + '.text', 'Ané', 10000, 'the composed letter did not arrive');
    await until(page, 'pref:p1', 'Ané', 10000, 'the typed name was not kept');
    // A letter outside the cut-down fonts brings in the whole ones, once.
    check((await page.evaluate(() => window.dragrace.wholeFonts)) === 'cut', 'the whole fonts came before any letter needed them');
    await cdp.send('Input.insertText', { text: '\u0416' });
    await until(page, field + '.text', 'Ané\u0416', 10000, 'the Cyrillic letter did not arrive');
    await waitFor(page, () => window.dragrace.wholeFonts === 'whole', null, 20000, 'the whole fonts never came');
    await page.waitForTimeout(500);
    mkdirSync(artifacts, { recursive: true });
    await page.screenshot({ path: join(artifacts, 'browser-name-field.png') });
    await page.keyboard.press('Enter');
    await waitFor(page, () => document.activeElement.id !== 'typing', null, 10000, 'the keyboard stayed after Enter');
    check((await evaluate(page, 'KeyHints.shown')) === 'false', 'typing on the soft keyboard brought the key hints back');
    await context.close();
  },

  // The frame rate at a phone's three device pixels per CSS pixel: as the
  // page draws it now (at most two pixels per CSS pixel, no multisampling)
  // against the way it drew before (all three, 4 samples), the same scene at
  // the same moment of it; and at one, for scale. A shared machine's load
  // comes and goes: the drawings take turns, three rounds, each counted from
  // the page's own frame times over 4 s (not from the test's polls, which
  // wait on a busy page), and the gain is the median of the rounds' ratios,
  // each of two runs side by side in time.
  async frame_rate(browser, base) {
    const kinds = [['scale 3', 3, ''], ['scale 3 as before', 3, '&scale=3&msaa=1'], ['scale 1', 1, '']];
    const rounds = 3;
    const gaps = Object.fromEntries(kinds.map(([name]) => [name, []]));
    const gains = [];
    for (let round = 0; round < rounds; round++) {
      for (const [name, scale, extra] of kinds) {
        const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: scale,
          isMobile: true, hasTouch: true });
        // Every game frame is one animation frame of the page: its start time is kept.
        await context.addInitScript(() => {
          const ask = window.requestAnimationFrame.bind(window);
          window.frameTimes = [];
          window.requestAnimationFrame = (callback) => ask((t) => {
            window.frameTimes.push(t);
            callback(t);
          });
        });
        const page = await context.newPage();
        await page.goto(`${base}/index.html?fullscreen=0&scene=level1${extra}`);
        await firstFrame(page);
        await until(page, 'scene', 'level1', 60000);
        const drawn = await page.evaluate(() => {
          const attributes = canvas.getContext('webgl2').getContextAttributes();
          return { w: canvas.width, h: canvas.height, samples: attributes.antialias };
        });
        await page.waitForTimeout(1500);
        await page.evaluate(() => (window.frameTimes = []));
        await page.waitForTimeout(4000);
        const times = await page.evaluate(() => window.frameTimes.slice());
        check(times.length >= 8, `${name}: only ${times.length} frames in 4 s`);
        const gap = (times[times.length - 1] - times[0]) / (times.length - 1);
        gaps[name].push(gap);
        console.log(`round ${round + 1}, ${name}: canvas ${drawn.w}x${drawn.h}${drawn.samples ? ', multisampled' : ''}, ` +
          `${(1000 / gap).toFixed(1)} frames a second (${times.length} frames)`);
        if (name === 'scale 3') check(drawn.w <= 2 * 844 && drawn.h <= 2 * 390 && !drawn.samples,
          `the canvas draws ${drawn.w}x${drawn.h}${drawn.samples ? ', multisampled,' : ''} at scale 3`);
        if (name === 'scale 3 as before') check(drawn.w === 3 * 844 && drawn.samples,
          `the old drawing was not reproduced: ${drawn.w}x${drawn.h}${drawn.samples ? '' : ' without multisampling'}`);
        await context.close();
      }
      gains.push(gaps['scale 3 as before'][round] / gaps['scale 3'][round]);
    }
    const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
    const fps = Object.fromEntries(kinds.map(([name]) => [name, 1000 / median(gaps[name])]));
    const gain = median(gains);
    console.log(`at scale 3: ${gain.toFixed(2)} times the frame rate before (rounds: ${gains.map((g) => g.toFixed(2)).join(', ')}); ` +
      `${fps['scale 3'].toFixed(1)} against ${fps['scale 3 as before'].toFixed(1)} frames a second, ` +
      `${(fps['scale 3'] / fps['scale 1']).toFixed(2)} of the rate at scale 1 (before: ${(fps['scale 3 as before'] / fps['scale 1']).toFixed(2)})`);
    check(gain >= 2, `at scale 3 the game runs at ${gain.toFixed(2)} times its frame rate before, not twice`);
  },

  // A first visit over slow 4G (1.6 Mbit/s, 150 ms round trips) to the menu,
  // then by touch on to a race (the network no longer slowed). Prints the
  // time to the menu and to the race's start (figures of this machine, not
  // checked here) and the page's longest tasks on the way, and fails where
  // one held the page's thread over 200 ms: the page, its loading bar and
  // the player's taps would stand still that long.
  async slow_4g(browser, base) {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true,
      hasTouch: true });
    await context.addInitScript(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.longTasks.push([Math.round(e.startTime), Math.round(e.duration)]);
      }).observe({ type: 'longtask', buffered: true });
    });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 562.5,
      downloadThroughput: (1.6 * 1024 * 1024 * 0.9) / 8, uploadThroughput: (750 * 1024 * 0.9) / 8 });
    const t0 = Date.now();
    await page.goto(`${base}/index.html?fullscreen=0`);
    await waitFor(page, () => window.Module && Module.calledRun &&
      Module.ccall('dragrace_evaluate', 'string', ['string'], ['scene']) === 'menu', null, 90000, 'the menu never came');
    const toMenu = (Date.now() - t0) / 1000;
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    const atMenu = await page.evaluate(() => window.longTasks.slice());
    console.log('the page\'s steps (ms): ' + JSON.stringify(await page.evaluate(() => window.dragrace.timing)));
    await tapUntil(page, cdp, 'path:Canvas/Privacy/Card/Accept', 'path:Canvas/Menu.active', 'true');
    await tapUntil(page, cdp, 'path:Canvas/Menu/Play', 'path:Canvas/ModeSelection.active', 'true');
    await tapControl(page, cdp, 'path:Canvas/ModeSelection/Card/OnePlayer');
    await until(page, 'scene', 'store', 60000);
    await tapControl(page, cdp, 'path:Canvas/StoreUI/Start');
    await until(page, 'scene', 'levels', 60000);
    await page.waitForTimeout(1500);
    await tapControl(page, cdp, 'path:Canvas/Start');
    // A player closes the house advert that may come on the way, as a player would.
    const end = Date.now() + 90000;
    while ((await evaluate(page, 'AutoRace.st')) !== 'true') {
      check(Date.now() < end, 'the race never started (waited 90 s)');
      if ((await evaluate(page, 'path:AdCard.active').catch(() => 'false')) === 'true') {
        await tapControl(page, cdp, 'path:AdCard/Card/Close');
        await page.waitForTimeout(500);
      }
      await page.waitForTimeout(500);
    }
    const toRace = (Date.now() - t0) / 1000;
    const all = await page.evaluate(() => window.longTasks.slice());
    const longest = (list) => list.reduce((m, [, d]) => Math.max(m, d), 0);
    console.log(`slow 4G: the menu after ${toMenu.toFixed(1)} s, the race's start after ${toRace.toFixed(1)} s; longest task ${longest(atMenu)} ms on the way there, ` +
      `${longest(all)} ms on the way on to the race; tasks over 200 ms: ${JSON.stringify(all.filter(([, d]) => d > 200))}`);
    check(await page.evaluate(() => PerformanceObserver.supportedEntryTypes.includes('longtask')),
      'this browser reports no long tasks: the check below would hold nothing');
    check(longest(all) <= 200, `a task held the page's thread for ${longest(all)} ms on the way to the race ` +
      `(tasks [start ms, length ms]: ${JSON.stringify(all)})`);
    await context.close();
  },
};

async function main() {
  const run = cases[caseName];
  if (!run) {
    console.error(`usage: browser_test.mjs ${Object.keys(cases).join('|')} BUILD_DIR`);
    process.exit(2);
  }
  const server = await startServer(buildDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--autoplay-policy=no-user-gesture-required'];
  let browser;
  let status = 0;
  try {
    browser = await chromium.launch({ executablePath: findChromium(), headless: true, args });
    await run(browser, base, server);
    console.log(`PASS ${caseName}`);
  } catch (e) {
    console.error(`FAIL ${caseName}: ${e instanceof Failure ? e.message : e.stack || e}`);
    status = 1;
  } finally {
    if (browser) await browser.close();
    server.close();
  }
  process.exit(status);
}

main();
