// Browser test of input and framing on the web bundle: a mouse on desktop-sized pages
// (a click rolls nothing, a drag rolls once its way), a table of touch strokes on a phone
// page (each rolls exactly once, curved or slow, long or short), and the state hook's
// "camera" rects of a few boards inside the play area on pages of several shapes.
//   node tests/e2e/web_input.mjs DIST_DIR OUT_DIR [--shots DIR]
// A gesture that goes wrong leaves a picture of the page in OUT_DIR. With --shots, the test
// also saves the README's screenshots of a few boards into DIR.
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { fail, launch, openGame, requireBundle, root, startServer } from './harness.mjs';

const args = process.argv.slice(2);
const shotsAt = args.indexOf('--shots');
const shots = shotsAt >= 0 ? resolve(args.splice(shotsAt, 2)[1]) : null;
const dist = resolve(args[0] ?? join(root, 'build/web/dist'));
const out = resolve(args[1] ?? join(root, 'build/e2e/web'));

const chromium = await requireBundle(dist);
mkdirSync(out, { recursive: true });
const { url, server } = await startServer(dist);

// Level 49 starts in the open: two floor cells beyond the block in every direction.
const OPEN_LEVEL = 49;
const VECTORS = { R: [1, 0], L: [-1, 0], U: [0, -1], D: [0, 1] };

// The footprint after one roll of the 1 x 1 x 2 block (cells as [row, column]).
function rolled(footprint, move) {
  const [dc, dr] = VECTORS[move];
  const cells = footprint.map(([r, c]) => [r, c]).sort((a, b) => a[0] - b[0] || a[1] - b[1]);
  if (cells.length === 1) {
    const [r, c] = cells[0];
    return dr + dc > 0 ? [[r + dr, c + dc], [r + 2 * dr, c + 2 * dc]] : [[r + 2 * dr, c + 2 * dc], [r + dr, c + dc]];
  }
  const along = (cells[0][0] === cells[1][0]) === (dr === 0);  // lying along the roll
  if (along) {
    const end = dr + dc > 0 ? cells[1] : cells[0];
    return [[end[0] + dr, end[1] + dc]];
  }
  return cells.map(([r, c]) => [r + dr, c + dc]);
}
const key = (cells) => JSON.stringify([...cells].map(([r, c]) => [r, c]).sort((a, b) => a[0] - b[0] || a[1] - b[1]));

// A page of the game at a level (or a start option), once the main screen stands over the
// board.
async function openPage(context, level, query = '') {
  const game = await openGame(context, `${url}?${level ? `level=${level}&` : ''}ads=none${query ? `&${query}` : ''}`);
  const up = await game.until(() => {
    const s = window.tumble.state();
    return s?.ui?.screen === 'Main' && !s.ui.inTransition && s.footprint !== undefined && s.settled === true;
  }, null, 20000);
  if (!up) fail(`level ${level} ${query}: the main screen never stood over a board`);
  game.page.errors = game.errors;
  return game.page;
}
const state = (page) => page.evaluate(() => window.tumble.state());
// Waits until no roll is turning and a new swipe would be taken (in the game's time, which
// runs slower than the clock on a busy machine).
async function settle(page) {
  await page.waitForFunction(() => window.tumble.state().settled === true, null, { timeout: 10000, polling: 50 });
}

// Sends `step(i)` for i = 1..steps spread over `ms`; the browser takes them in order, as
// fast as its frames allow, without holding the stroke's pace back.
async function paced(steps, ms, step) {
  const start = performance.now(), sent = [];
  for (let i = 1; i <= steps; ++i) {
    sent.push(step(i));
    const wait = start + (ms * i) / steps - performance.now();
    if (wait > 1) await new Promise((done) => setTimeout(done, wait));
  }
  await Promise.all(sent);
}

// Runs one gesture and checks it rolled once `move`'s way (or not at all for null).
async function expectRoll(page, what, move, gesture) {
  const before = (await state(page)).footprint;
  await gesture();
  await settle(page);
  const after = (await state(page)).footprint;
  const want = move ? key(rolled(before, move)) : key(before);
  const ok = key(after) === want;
  if (!ok) {
    fail(`${what}: footprint ${key(before)} -> ${key(after)}, expected ${want}`);
    await page.screenshot({ path: join(out, `${what.replace(/[^A-Za-z0-9]+/g, '-')}.png`) });
  }
  return ok;
}

const browser = await launch(chromium);
const table = [];

// The mouse on a desktop-sized or landscape page: a click does nothing, a drag rolls once.
async function mouse(viewport, deviceScaleFactor, moves) {
  const context = await browser.newContext({ viewport, deviceScaleFactor, locale: 'en-US' });
  // Counts the page's audio contexts: the game opens its sound at the first gesture only.
  await context.addInitScript(() => {
    const Base = window.AudioContext;
    window.audioContextsMade = 0;
    window.AudioContext = class extends Base {
      constructor(...args) { super(...args); ++window.audioContextsMade; }
    };
  });
  const page = await openPage(context, OPEN_LEVEL);
  const shape = `${viewport.width}x${viewport.height}`;
  const audioContexts = () => page.evaluate(() => window.audioContextsMade);
  if ((await audioContexts()) !== 0) fail(`${shape}: the sound was opened before any gesture`);
  const box = await page.locator('#canvas').boundingBox();
  if (Math.abs(box.width - viewport.width) > 1 || Math.abs(box.height - viewport.height) > 1)
    fail(`${shape}: the canvas is ${box.width}x${box.height}, not the whole page`);
  // Drawn at the device's pixels, but never at more than 2 per CSS pixel.
  const drawn = await page.evaluate(() => document.getElementById('canvas').width);
  const ratio = Math.min(deviceScaleFactor, 2);
  if (Math.abs(drawn - viewport.width * ratio) > 1)
    fail(`${shape} at ${deviceScaleFactor} device pixels: the canvas is ${drawn} pixels wide, not ${viewport.width * ratio}`);
  // Smooth edges from the second frame on (the first is drawn without, to come sooner).
  const { samples } = await page.evaluate(() => window.tumble.stats());
  if (!(samples >= 2)) fail(`${shape}: the frames are not multisampled (samples ${samples})`);
  // Far from the middle: the right part of the page, where a misplaced canvas would jump.
  const x = viewport.width * 0.7, y = viewport.height * 0.6;
  await expectRoll(page, `${shape} click`, null, async () => {
    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.up();
  });
  for (const [move, length, ms] of moves) {
    const [dx, dy] = VECTORS[move];
    const steps = Math.max(2, Math.round(ms / 40));
    const what = `mouse ${shape}: drag ${move} ${length} px / ${ms} ms`;
    const ok = await expectRoll(page, what, move, async () => {
      await page.mouse.move(x, y);
      await page.mouse.down();
      await paced(steps, ms, (i) => page.mouse.move(x + (dx * length * i) / steps, y + (dy * length * i) / steps));
      await page.mouse.up();
    });
    table.push({ what, ok });
  }
  if ((await audioContexts()) !== 1) fail(`${shape}: ${await audioContexts()} audio contexts after the first gestures, not 1`);
  if (page.errors.length) fail(`${shape}: page errors: ${page.errors.join(' | ')}`);
  await context.close();
}

// Touch strokes on a phone page, through the browser's own input pipeline (at one pixel
// per CSS pixel: the software renderer draws a denser page too slowly to swipe on).
async function touches() {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true, locale: 'en-US',
  });
  const page = await openPage(context, OPEN_LEVEL);
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  // A stroke of `length` px over `ms`, its chord `degrees` off the move's axis, bowed by
  // `bow` times its length at the middle (a thumb arc), starting at (x, y).
  async function stroke(move, length, ms, { bow = 0, degrees = 0, x = 195, y = 520 } = {}) {
    const [dx, dy] = VECTORS[move];
    const a = (degrees * Math.PI) / 180;
    const cx = (dx * Math.cos(a) - dy * Math.sin(a)) * length, cy = (dy * Math.cos(a) + dx * Math.sin(a)) * length;
    const steps = Math.max(3, Math.round(ms / 40));
    await touch('touchStart', [{ x, y, id: 1 }]);
    await paced(steps, ms, (i) => {
      const t = i / steps, side = bow * 4 * t * (1 - t);
      return touch('touchMove', [{ x: x + cx * t - cy * side, y: y + cy * t + cx * side, id: 1 }]);
    });
    await touch('touchEnd', []);
  }
  const strokes = [
    ['R', 50, 150], ['L', 50, 800], ['D', 120, 500], ['U', 120, 800], ['R', 200, 150], ['L', 200, 800],
    ['U', 160, 400, { bow: 0.2 }], ['D', 160, 400, { bow: -0.2 }], ['L', 100, 300, { bow: 0.3 }],
    ['R', 100, 600, { bow: -0.25 }], ['D', 120, 300, { degrees: 35 }], ['U', 120, 300, { degrees: -35 }],
    ['R', 90, 200, { x: 12, y: 300 }], ['L', 90, 200, { x: 380, y: 700 }],  // from the page's edges
  ];
  for (const [move, length, ms, shape = {}] of strokes) {
    const what = `touch 390x844: ${move} ${length} px / ${ms} ms${shape.bow ? `, arc ${shape.bow}` : ''}` +
      `${shape.degrees ? `, ${shape.degrees} deg` : ''}${shape.x !== undefined ? `, from ${shape.x},${shape.y}` : ''}`;
    const ok = await expectRoll(page, what, move, () => stroke(move, length, ms, shape));
    table.push({ what, ok });
  }
  if (page.errors.length) fail(`phone: page errors: ${page.errors.join(' | ')}`);
  await context.close();
}

// Framing: the board and the sponge inside the play area on pages of several shapes, and the
// board using most of it (every level on every shape is the framing unit test's). The page
// is resized under a running game: the framing follows.
async function framing(level) {
  const shapes = [[360, 640], [844, 390], [1280, 800]];
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, locale: 'en-US' });
  const page = await openPage(context, level);
  const fills = [];
  let last = '';
  for (const [w, h] of shapes) {
    await page.setViewportSize({ width: w, height: h });
    // The game sees the new size on its next frame: a new play area (the main screen's free
    // area between its rows or columns) on the new page.
    await page.waitForFunction(({ w, h, last }) => {
      const r = window.tumble.state().camera.playRect;
      return r[2] > 0 && r[0] + r[2] <= w + 1 && r[1] + r[3] <= h + 1 && JSON.stringify(r) !== last;
    }, { w, h, last }, { timeout: 10000, polling: 50 });
    last = JSON.stringify((await state(page)).camera.playRect);
    const { camera } = await state(page);
    const [px, py, pw, ph] = camera.playRect, [bx, by, bw, bh] = camera.boardRect, [kx, ky, kw, kh] = camera.blockRect;
    const inside = (x, y, rw, rh) => x >= px - 1 && y >= py - 1 && x + rw <= px + pw + 1 && y + rh <= py + ph + 1;
    const fill = Math.max(bw / pw, bh / ph);
    fills.push(`${w}x${h} ${(fill * 100).toFixed(0)}%`);
    if (!(pw > 0 && ph > 0 && px >= 0 && py >= 0 && px + pw <= w + 1 && py + ph <= h + 1))
      fail(`level ${level} at ${w}x${h}: play area ${camera.playRect} is not on the page`);
    if (!inside(bx, by, bw, bh)) fail(`level ${level} at ${w}x${h}: board ${camera.boardRect} outside ${camera.playRect}`);
    if (!inside(kx, ky, kw, kh)) fail(`level ${level} at ${w}x${h}: sponge ${camera.blockRect} outside ${camera.playRect}`);
    if (fill < 0.75) fail(`level ${level} at ${w}x${h}: the board fills only ${(fill * 100).toFixed(0)}%`);
  }
  console.log(`level ${level}: the board fills ${fills.join(', ')} of the play area`);
  if (page.errors.length) fail(`level ${level}: page errors: ${page.errors.join(' | ')}`);
  await context.close();
}

// The win confetti falls on the won board only: it is gone when the next board appears.
async function confetti() {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, locale: 'en-US' });
  const page = await openPage(context, 1);
  await page.keyboard.press('ArrowRight');  // level 1 is one roll
  await page.waitForFunction(() => window.tumble.state().complete === true, null, { timeout: 5000 });
  await page.waitForFunction(() => window.tumble.state().confetti === true, null, { timeout: 3000 })
    .catch(() => fail('no confetti on the won board'));
  // The level-complete screen's claim builds the next board (tapped once it stands still).
  for (let tries = 0; tries < 40 && (await state(page)).level !== 2; ++tries) {
    const s = await state(page);
    const claim = (s.widgets ?? []).find((w) => w.path === 'CongratScreen/claimButton');
    if (claim && s.ui.screen === 'Congrat' && !s.ui.inTransition)
      await page.mouse.click(claim.rect[0] + claim.rect[2] / 2, claim.rect[1] + claim.rect[3] / 2);
    await page.waitForTimeout(250);
  }
  if ((await state(page)).level !== 2) fail('the claim did not bring level 2');
  // The rain stops on the first frame that sees the next board (the level number moves on
  // a frame earlier, when the board is made).
  const stopped = await page.waitForFunction(() => window.tumble.state().confetti === false, null, { timeout: 1000 })
    .then(() => true, () => false);
  if (!stopped) fail('the confetti still falls on the next board');
  if (page.errors.length) fail(`confetti: page errors: ${page.errors.join(' | ')}`);
  await context.close();
}

// The README's pictures: a few large boards on a phone page and a landscape page.
async function screenshots() {
  mkdirSync(shots, { recursive: true });
  for (const [name, viewport, mobile] of [['phone', { width: 390, height: 844 }, true], ['landscape', { width: 844, height: 390 }, true]]) {
    const context = await browser.newContext({ viewport, deviceScaleFactor: 2, isMobile: mobile, hasTouch: mobile, locale: 'en-US' });
    for (const [label, query] of [['level41', 'level=41'], ['level163', 'level=163'], ['level192', 'level=192'], ['picture25', 'picture=25']]) {
      const page = await openPage(context, 0, query);
      await page.waitForTimeout(1200);  // the board's tiles rise into place
      await page.screenshot({ path: join(shots, `${name}-${label}.png`) });
      await page.close();
    }
    await context.close();
  }
}

try {
  // Three pages at a time, side by side: they share nothing.
  await Promise.all([
    touches(),
    (async () => {
      await mouse({ width: 1280, height: 800 }, 1, [['R', 150, 900], ['L', 150, 900], ['D', 80, 120], ['U', 80, 120]]);
      await framing(41);
      await framing(163);
    })(),
    (async () => {
      // A dense landscape page: pointer positions are scaled as well.
      await mouse({ width: 844, height: 390 }, 2, [['R', 150, 900], ['L', 80, 120]]);
      // A phone with 3 device pixels per CSS pixel is drawn at 2; pointers still land.
      await mouse({ width: 390, height: 844 }, 3, [['D', 120, 300]]);
      await framing(192);
      await confetti();
    })(),
  ]);
  if (shots) await screenshots();
} finally {
  await browser.close();
  server.kill();
}
for (const t of table.sort((a, b) => a.what.localeCompare(b.what))) console.log(`${t.ok ? 'rolled once' : 'WRONG      '}  ${t.what}`);
console.log(`strokes: ${table.filter((t) => t.ok).length} of ${table.length} rolled exactly once, the way they went`);
