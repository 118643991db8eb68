// Browser test of every screen on five page shapes: two portrait phones and a landscape one
// (touch), a laptop and a desktop page (mouse and keys). On the main screen of level 4 and
// of level 5 with its banner, the settings popup, the shop and the level-complete screens of
// level 4, of a won picture and of a chest, every tappable element lies inside the page,
// none overlaps another or the banner, each is at least 44 CSS px on its short side (the
// cells of a scrolled grid aside), and on a level-complete screen the interface covers at
// most a tenth of the won board's rectangle.
//   node tests/e2e/web_layout.mjs DIST_DIR OUT_DIR [--shots DIR]
// One browser, a context per page, LAYOUT_JOBS (2) pages at a time; SHAPES=phone,laptop runs
// only those. Each shape's screens go to OUT_DIR/layout-<shape>.png as one sheet (to DIR
// with --shots, e.g. docs/screenshots). The coverage of each level-complete screen is
// printed.
import { mkdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { composeSheet } from '../../tools/web/sheet.mjs';
import { fail, launch, openGame, requireBundle, root, startServer } from './harness.mjs';
import { reachMain, steady, win } from './levels.mjs';

const args = process.argv.slice(2);
const shotsAt = args.indexOf('--shots');
const shotsDir = shotsAt >= 0 ? resolve(args.splice(shotsAt, 2)[1]) : null;
const dist = resolve(args[0] ?? join(root, 'build/web/dist'));
const out = resolve(shotsDir ?? args[1] ?? join(root, 'build/e2e/web-layout'));
const chromium = await requireBundle(dist);
mkdirSync(out, { recursive: true });

const SHAPES = [
  { name: 'phone', width: 390, height: 844, touch: true },
  { name: 'small-phone', width: 360, height: 640, touch: true },
  { name: 'landscape-phone', width: 844, height: 390, touch: true },
  { name: 'laptop', width: 1280, height: 800, touch: false },
  { name: 'desktop', width: 1920, height: 1080, touch: false },
].filter((s) => !process.env.SHAPES || process.env.SHAPES.split(',').includes(s.name));
const COLUMNS = ['main', 'main + banner', 'settings', 'shop', 'level 4 complete', 'picture complete', 'chest'];
const MIN_SIDE = 44;
const MAX_COVER = 0.1;
// Cells of a scrolled grid may be cut by its edge and are as small as the grid needs.
const GRID_CELL = /^(ShopPopup|CollectionPopup)\/cell\//;

const solution = (kind, index) =>
  JSON.parse(readFileSync(join(root, `assets/levels/${kind}/${String(index).padStart(3, '0')}.json`), 'utf8')).solution;

const { url, server } = await startServer(dist);
const browser = await launch(chromium);
const shots = new Map();  // shape -> column -> PNG
const figures = [];

const overlapArea = (a, b) =>
  Math.max(0, Math.min(a[0] + a[2], b[0] + b[2]) - Math.max(a[0], b[0])) *
  Math.max(0, Math.min(a[1] + a[3], b[1] + b[3]) - Math.max(a[1], b[1]));

// The share of `board` under any of `rects`, sampled on a 2 CSS px grid.
function covered(board, rects) {
  const [bx, by, bw, bh] = board;
  let inside = 0, all = 0;
  for (let y = by + 1; y < by + bh; y += 2)
    for (let x = bx + 1; x < bx + bw; x += 2) {
      ++all;
      if (rects.some((r) => x >= r[0] && x < r[0] + r[2] && y >= r[1] && y < r[1] + r[3])) ++inside;
    }
  return all ? inside / all : 0;
}

// The checks of one screen; returns the coverage of the board on a level-complete screen.
function check(shape, screen, s) {
  const tag = `${shape.name} ${screen}`;
  const widgets = s.widgets ?? [];
  const banner = widgets.find((w) => w.path === 'KitBanner');
  // Under a popup the screen's elements take no taps (the popup's fade holds them).
  const behind = (w) => s.ui.popup && /^(MainScreen|CongratScreen)\//.test(w.path);
  const taps = widgets.filter((w) => w.interactable && w.path !== 'KitBanner' && !behind(w));
  if (!taps.length) fail(`${tag}: no tappable element`);
  if (banner && (banner.rect[0] < -0.5 || banner.rect[0] + banner.rect[2] > shape.width + 0.5))
    fail(`${tag}: the banner is wider than the page: ${JSON.stringify(banner.rect)}`);
  for (const w of taps) {
    const [x, y, width, height] = w.rect;
    const cell = GRID_CELL.test(w.path);
    if (!cell && (x < -0.5 || y < -0.5 || x + width > shape.width + 0.5 || y + height > shape.height + 0.5))
      fail(`${tag}: ${w.path} reaches out of the page: ${JSON.stringify(w.rect.map(Math.round))}`);
    if (!cell && Math.min(width, height) < MIN_SIDE)
      fail(`${tag}: ${w.path} is ${Math.round(width)}x${Math.round(height)} CSS px, under ${MIN_SIDE} on a side`);
    if (banner && overlapArea(w.rect, banner.rect) > 0) fail(`${tag}: ${w.path} lies under the banner`);
  }
  for (let i = 0; i < taps.length; ++i)
    for (let j = i + 1; j < taps.length; ++j)
      if (!(GRID_CELL.test(taps[i].path) && GRID_CELL.test(taps[j].path)) && overlapArea(taps[i].rect, taps[j].rect) > 1)
        fail(`${tag}: ${taps[i].path} and ${taps[j].path} overlap`);
  if (screen.includes('complete') || screen === 'chest') {
    const board = s.camera.boardRect;
    if (!(board[2] > 0 && board[3] > 0)) {
      fail(`${tag}: no board rectangle`);
      return null;
    }
    if (board[0] < -0.5 || board[1] < -0.5 || board[0] + board[2] > shape.width + 0.5 || board[1] + board[3] > shape.height + 0.5)
      fail(`${tag}: the won board is not wholly on the page: ${JSON.stringify(board.map(Math.round))}`);
    const share = covered(board, widgets.map((w) => w.rect));
    if (share > MAX_COVER) {
      const over = widgets.filter((w) => overlapArea(w.rect, board) > 0).map((w) => w.path);
      fail(`${tag}: the interface covers ${(share * 100).toFixed(1)} % of the board (${over.join(', ')})`);
    }
    return share;
  }
  return null;
}

// The state once the screen stands still, checked and photographed.
async function look(shape, game, screen, anchor) {
  if (!(await steady(game, anchor))) fail(`${shape.name} ${screen}: ${anchor} never stood still`);
  await game.page.waitForTimeout(400);  // pop-ins and fades
  const s = await game.state();
  const share = check(shape, screen, s);
  if (share !== null) figures.push({ shape: shape.name, screen, cover: +(share * 100).toFixed(1) });
  shots.get(shape.name)[screen] = await game.page.screenshot();
  return s;
}

async function openPopup(shape, game, button, popup, close, screen) {
  await game.tap(button);
  if (!(await game.until((p) => { const u = window.tumble.state().ui; return u.popup === p && !u.popupInTransition; }, popup, 15000)))
    return fail(`${shape.name}: ${button} opened no ${popup}`);
  await look(shape, game, screen, close);
  await game.tap(close);
  await game.until(() => { const u = window.tumble.state().ui; return u.popup === null && !u.fadeActive; }, null, 15000);
}

async function page(shape, path) {
  const context = await browser.newContext({
    viewport: { width: shape.width, height: shape.height }, deviceScaleFactor: 1,
    isMobile: shape.touch, hasTouch: shape.touch, locale: 'en-US',
  });
  const game = await openGame(context, `${url}${path}`, { mouse: !shape.touch });
  game.page.on('crash', () => fail(`${shape.name}: the page ${path} crashed`));
  await game.until(() => window.tumble.state().settled, null, 30000);
  return { context, game };
}

async function done(shape, { context, game }) {
  if (game.errors.length) fail(`${shape.name}: page errors: ${game.errors.join(' | ')}`);
  await context.close();
}

// Level 4 and its level-complete screen, then level 5 under the banner with its popups.
async function levels(shape) {
  const run = await page(shape, '?level=4&seed=5&ad-seconds=1');
  const { game } = run;
  // After 10 s of play the skip offer shows, and a level-complete screen brings the banner.
  await game.until(() => window.tumble.state().playSeconds >= 11, null, 60000);
  await look(shape, game, 'main', 'MainScreen/shopButton');
  if (await win(game, solution('ordinary', 3))) {
    await look(shape, game, 'level 4 complete', 'CongratScreen/claimButton');
    await game.tap('CongratScreen/claimButton');
    if (await reachMain(game, 5)) {
      if (!(await game.until(() => (window.tumble.state().widgets ?? []).some((w) => w.path === 'KitBanner'), null, 10000)))
        fail(`${shape.name}: no banner on level 5`);
      await look(shape, game, 'main + banner', 'MainScreen/shopButton');
      await openPopup(shape, game, 'MainScreen/settingsButton', 'SettingsPopup', 'SettingsPopup/closeButton', 'settings');
      await game.until(() => window.tumble.state().picturesLoaded !== false, null, 30000);
      await openPopup(shape, game, 'MainScreen/shopButton', 'ShopPopup', 'ShopPopup/closeButton', 'shop');
    }
  }
  await done(shape, run);
}

// A picture won on the first board (no chest on a first screen), then level 6, which offers
// the chest.
async function pictureAndChest(shape) {
  const run = await page(shape, '?level=6&picture=57&seed=9&ad-seconds=1');
  const { game } = run;
  await game.until(() => window.tumble.state().kitDoneMs >= 0, null, 15000);
  if (await win(game, solution('picture', 56))) {
    await look(shape, game, 'picture complete', 'CongratScreen/claimButton');
    await game.tap('CongratScreen/claimButton');
    if ((await reachMain(game, 6)) && (await win(game, solution('ordinary', 5)))) {
      if (!(await game.until(() => window.tumble.state().chest.clip === 'Chest_Idle', null, 25000)))
        fail(`${shape.name}: the chest does not idle: ${JSON.stringify((await game.state()).chest)}`);
      if (!(await game.widget('CongratScreen/chestRoot'))) fail(`${shape.name}: level 6 offers no chest`);
      await look(shape, game, 'chest', 'CongratScreen/bonusChestText/label');
    }
  }
  await done(shape, run);
}

const jobs = SHAPES.flatMap((shape) => {
  shots.set(shape.name, {});
  return [() => levels(shape), () => pictureAndChest(shape)];
});
try {
  const width = Number(process.env.LAYOUT_JOBS ?? 2);
  await Promise.all(Array.from({ length: width }, async () => {
    while (jobs.length) await jobs.shift()();
  }));
  for (const shape of SHAPES) {
    // Portrait shapes in one row, wide ones in rows of three.
    const taken = shots.get(shape.name);
    const across = shape.width > shape.height ? 3 : COLUMNS.length;
    const rows = [];
    for (let i = 0; i < COLUMNS.length; i += across) {
      const names = COLUMNS.slice(i, i + across);
      rows.push({ name: '', captions: names, cells: names.map((c) => taken[c] ?? null) });
    }
    await composeSheet(browser, { columns: Array(across).fill(''), rows, cellWidth: shape.width > shape.height ? 560 : 260 },
      join(out, `layout-${shape.name}.png`));
  }
  console.log('interface over the won board, % of camera.boardRect:');
  for (const f of figures) console.log(`  ${f.shape.padEnd(16)} ${f.screen.padEnd(18)} ${f.cover}`);
} finally {
  await browser.close();
  server.kill();
}
