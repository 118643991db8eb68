// The page's stored game against a full storage quota: the storage fills mid-game, the
// player plays on (the copies to the browser's storage fail), is told once that the progress
// cannot be saved, the space comes back, the player plays on, and a reload finds the last
// level reached.
// Chromium enforces a quota (even one set over CDP) only on large values, not on the small
// files of a saved game, so the page's storage is made to do what a full one does: each
// write transaction aborts at its commit, and no request reports an error, so no callback of
// the copy ever comes.
//   node tests/e2e/web_quota.mjs DIST_DIR
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { fail, launch, openGame, phoneContext, requireBundle, root, startServer } from './harness.mjs';

const dist = resolve(process.argv[2] ?? join(root, 'build/web/dist'));
const chromium = await requireBundle(dist);
const { url, server } = await startServer(dist);
const browser = await launch(chromium);
const solution = (level) =>
  JSON.parse(readFileSync(join(root, `assets/levels/ordinary/${String(level - 1).padStart(3, '0')}.json`), 'utf8'))
    .solution;
const UNSAVED = /progress can't be saved/;

// Taps the close of any popup (the rating request, the notice), counting the notices seen.
let notices = 0;
let noticeUp = false;
async function closePopups(game) {
  const s = await game.state();
  const notice = (s.widgets ?? []).some((w) => w.path.startsWith('MessagePopup/') && UNSAVED.test(w.text ?? ''));
  if (notice && !noticeUp) ++notices;
  noticeUp = notice;
  if (s.ui.popup && !s.ui.popupInTransition) {
    const close = (s.widgets ?? []).find((w) => w.path === `${s.ui.popup}/closeButton`);
    if (close) await game.tapAt(close.rect[0] + close.rect[2] / 2, close.rect[1] + close.rect[3] / 2);
  }
}

// Plays the stored level by its solution and claims its coins: the next level is stored.
async function win(game) {
  const level = (await game.state()).level;
  const onBoard = () => {
    const s = window.tumble.state();
    return s?.ui?.screen === 'Main' && !s.ui.inTransition && !s.ui.popup && s.settled === true && s.footprint !== undefined;
  };
  for (let tries = 0; tries < 100 && !(await game.until(onBoard, null, 100)); ++tries) await closePopups(game);
  for (const move of solution(level)) {
    const before = JSON.stringify((await game.state()).footprint);
    await game.swipe(move);
    await game.until((b) => JSON.stringify(window.tumble.state().footprint) !== b, before, 5000);
    await game.until(() => window.tumble.state().settled === true, null, 5000);
  }
  for (let tries = 0; tries < 120 && (await game.state()).level === level; ++tries) {
    await closePopups(game);
    const s = await game.state();
    if (s.ui.screen === 'Congrat' && !s.ui.inTransition && !s.ui.popup &&
        (s.widgets ?? []).some((w) => w.path === 'CongratScreen/claimButton'))
      await game.tap('CongratScreen/claimButton');
    await game.page.waitForTimeout(250);
  }
  if ((await game.state()).level !== level + 1) fail(`level ${level} was not won`);
}

// Keeps closing popups while waiting for a console line.
async function waitForLine(game, logged, pattern, seconds) {
  for (let i = 0; i < seconds * 4 && !logged.some((t) => pattern.test(t)); ++i) {
    await closePopups(game);
    await game.page.waitForTimeout(250);
  }
  return logged.some((t) => pattern.test(t));
}

try {
  const context = await phoneContext(browser, 390, 844, 1);
  await context.addInitScript(() => {
    window.tumbleStorageFull = false;
    const open = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
      const tx = open.call(this, stores, mode, ...rest);
      if (mode === 'readwrite' && window.tumbleStorageFull) {
        for (const name of ['oncomplete', 'onerror']) Object.defineProperty(tx, name, { set() {}, get() { return null; } });
        tx.addEventListener('error', (e) => e.stopImmediatePropagation(), true);
        setTimeout(() => { try { tx.abort(); } catch { /* finished already */ } }, 0);
      }
      return tx;
    };
  });
  const game = await openGame(context, `${url}?ads=none`);
  const logged = [];
  game.page.on('console', (m) => logged.push(m.text()));
  const full = (value) => game.page.evaluate((v) => { window.tumbleStorageFull = v; }, value);

  await win(game);  // level 2, saved
  await game.page.waitForTimeout(2500);
  await full(true);
  await win(game);  // level 3: its copy cannot reach the storage
  if (!(await waitForLine(game, logged, /progress could not be saved/, 25)))
    fail(`a failed copy was not reported: ${JSON.stringify(logged.filter((t) => !t.startsWith('[info]')))}`);
  for (let i = 0; i < 12 && notices === 0; ++i) {
    await closePopups(game);
    await game.page.waitForTimeout(250);
  }
  await win(game);  // level 4, still full
  await game.page.waitForTimeout(12000);  // more failed copies, each given up on
  await closePopups(game);
  const warnings = logged.filter((t) => /progress could not be saved/.test(t)).length;
  if (warnings !== 1) fail(`the failing copies were reported ${warnings} times, not once`);

  await full(false);  // the space is back
  await win(game);  // level 5
  if (!(await waitForLine(game, logged, /progress is saved again/, 25))) fail('saving did not resume');
  if (notices !== 1) fail(`the player was told ${notices} times that the progress can't be saved, not once`);

  await game.page.reload();
  await game.page.waitForFunction(() => window.tumble && window.tumble.ready === true, null, { timeout: 30000 });
  const back = await game.state();
  if (back.level !== 5) fail(`after the reload the game is at level ${back.level}, not 5`);
  await context.close();
} finally {
  await browser.close();
  server.kill();
}
