// The browser build in a real browser: Debian's chromium, headless, with
// SwiftShader's WebGL2, driven through playwright-core. One case a run:
//   node web/test/browser_test.mjs CASE BUILD_DIR
// CASE: loads | offline | script_race | script_status | touch_shift | store_reload | store_lost
// Screenshots go to $DRAGRACE_ARTIFACTS (default BUILD_DIR/artifacts).
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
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
    await waitFor(page, async () => {
      const reg = await navigator.serviceWorker.getRegistration();
      if (!reg || !reg.active) return false;
      const cache = await caches.open('redline-v1');
      return (await cache.keys()).some((r) => r.url.endsWith('/dragrace.wasm'));
    }, null, 60000, 'the service worker never kept the game');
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
    await run(browser, base);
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
