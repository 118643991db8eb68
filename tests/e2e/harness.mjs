// What the browser tests share: the real server over build/web/dist, headless Chromium
// with a phone context, touch input through CDP, and reading the page's state hook.
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const SKIP = 77;

export function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exitCode = 1;
}

// Exits with SKIP when there is nothing to test; returns playwright's chromium.
export async function requireBundle(dist) {
  if (!existsSync(join(dist, 'index.html'))) {
    console.error(`SKIP: no web bundle in ${dist} (tools/web/build.sh makes it)`);
    process.exit(SKIP);
  }
  try {
    return (await import('playwright-core')).chromium;
  } catch {
    console.error('SKIP: playwright-core is not installed (./tumble setup installs it)');
    process.exit(SKIP);
  }
}

// The real server on a free port; resolves to { url, server }.
export async function startServer(dist) {
  const server = spawn(process.execPath, [join(root, 'tools/web/serve.mjs'), dist, '--port', '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = await new Promise((resolveUrl, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(text);
      if (m) resolveUrl(m[0]);
    });
    server.on('exit', (code) => reject(new Error(`server exited with ${code}`)));
    setTimeout(() => reject(new Error('server did not start')), 10000);
  });
  return { url, server };
}

// Every tab a page opens (the store and social links) is closed as soon as it appears, in
// every context of the browser: the game's own tab stays in front, where Chromium draws it at
// full speed, not one frame a second behind a link's tab. The tests read the link the game
// opened from its state (`lastOpenedUrl`); the tabs the tests open themselves have no opener
// and stay.
export function closeOpenedTabs(context) {
  context.on('page', async (tab) => {
    if (await tab.opener()) await tab.close().catch(() => {});
  });
  return context;
}

export async function launch(chromium) {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
      '--autoplay-policy=no-user-gesture-required'],
  });
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => closeOpenedTabs(await newContext(options));
  return browser;
}

// A phone-shaped context in a neutral language (in some regions the consent dialog would
// hold the swipes). Software rendering is slow: pictures want 2 device pixels per CSS
// pixel, checks of behaviour keep the frame rate up with 1.
export function phoneContext(browser, width = 390, height = 844, deviceScaleFactor = 2) {
  return browser.newContext({
    viewport: { width, height }, deviceScaleFactor, isMobile: true, hasTouch: true, locale: 'en-US',
  });
}

// A tab slowed as Chromium's own device emulation does it for a mid-range phone: the CPU 4
// times slower, 10 Mbit/s down and up, 40 ms round trips.
export async function slowAsAPhone(context, tab) {
  const cdp = await context.newCDPSession(tab);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
}

// One page of the game with its errors collected and input helpers: touches over CDP, or
// with `mouse` the mouse and the arrow keys (a page without touch).
export async function openGame(context, url, { mouse = false } = {}) {
  const page = await context.newPage();
  const errors = [], logged = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  // Every console line from the first one on: a start's lines come before `ready`.
  page.on('console', (m) => {
    logged.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.goto(url);
  await page.waitForFunction(() => window.tumble && window.tumble.ready === true, null, { timeout: 30000 });
  const cdp = await context.newCDPSession(page);
  const state = () => page.evaluate(() => window.tumble.state());
  const widget = async (path) => ((await state()).widgets ?? []).find((w) => w.path === path) ?? null;
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const tapAt = async (x, y) => {
    if (mouse) return page.mouse.click(x, y);
    await touch('touchStart', [{ x, y, id: 1 }]);
    await touch('touchEnd', []);
  };
  const game = {
    page, errors, logged, state, widget, tapAt,
    // Taps the centre of a widget; fails when it is not on the screen.
    async tap(path) {
      const w = await widget(path);
      if (!w) {
        fail(`no widget ${path} to tap`);
        return false;
      }
      await tapAt(w.rect[0] + w.rect[2] / 2, w.rect[1] + w.rect[3] / 2);
      return true;
    },
    // A quick touch swipe (a mouse drag) from the middle of the lower canvas, 90 px in two
    // moves. The touch events are sent in one go: the browser takes them in order, and waiting
    // for each to be handled (about a frame apiece on a software-rendered page) made a swipe
    // cost several frames.
    async swipe(dir) {
      const box = await page.locator('#canvas').boundingBox();
      const cx = box.x + box.width / 2, cy = box.y + box.height * 0.6;
      const [dx, dy] = { R: [1, 0], L: [-1, 0], U: [0, -1], D: [0, 1] }[dir.toUpperCase()];
      if (mouse) {
        await page.mouse.move(cx, cy);
        await page.mouse.down();
        for (let k = 1; k <= 5; ++k) await page.mouse.move(cx + dx * 18 * k, cy + dy * 18 * k);
        return page.mouse.up();
      }
      const point = (k) => [{ x: cx + dx * 90 * k, y: cy + dy * 90 * k, id: 1 }];
      await Promise.all([touch('touchStart', point(0)), touch('touchMove', point(0.5)), touch('touchMove', point(1)),
        touch('touchEnd', [])]);
    },
    until(predicate, arg, timeout = 5000) {
      return page.waitForFunction(predicate, arg, { timeout, polling: 50 }).then(() => true, () => false);
    },
  };
  return game;
}
