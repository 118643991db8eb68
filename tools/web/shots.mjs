// The main screen, the shop, the gallery and the level-complete screen on a 390x844 phone
// page at three device pixels, for comparing two bundles by eye (or byte for byte).
//   node tools/web/shots.mjs DIST_DIR OUT_DIR PREFIX
//   (writes PREFIX-main.png, -shop, -gallery, -complete)
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { launch, openGame, requireBundle, root, startServer } from '../../tests/e2e/harness.mjs';
const [dist, out, prefix] = process.argv.slice(2);
mkdirSync(out, { recursive: true });
const chromium = await requireBundle(dist);
const { url, server } = await startServer(dist);
const browser = await launch(chromium);
const onMain = () => { const s = window.tumble.state(); return s.ui && s.ui.scene === 'Main' && s.ui.screen === 'Main' && !s.ui.inTransition; };
const popupUp = (p) => { const u = window.tumble.state().ui; return u.popup === p && !u.inTransition; };
try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, locale: 'en-US' });
  const game = await openGame(context, `${url}?level=2&coins=1000&seed=3`);
  await game.until(onMain, null, 30000);
  await game.until(() => window.tumble.state().picturesLoaded !== false, null, 30000);
  await game.page.waitForTimeout(1500);
  await game.page.screenshot({ path: join(out, `${prefix}-main.png`) });
  for (const [button, popup, name] of [['shopButton', 'ShopPopup', 'shop'], ['galleryButton', 'CollectionPopup', 'gallery']]) {
    await game.tap(`MainScreen/${button}`);
    if (!(await game.until(popupUp, popup, 15000))) { await game.tap(`MainScreen/${button}`); await game.until(popupUp, popup, 15000); }
    await game.page.waitForTimeout(1200);
    await game.page.screenshot({ path: join(out, `${prefix}-${name}.png`) });
    await game.tap(`${popup}/closeButton`);
    await game.until(() => window.tumble.state().ui.popup === null && !window.tumble.state().ui.fadeActive, null, 15000);
    await game.page.waitForTimeout(500);
  }
  // Level 1 won by its solution, without ads, once the screen has come in and the confetti fallen.
  const won = await openGame(context, `${url}?level=1&coins=1000&seed=3&ads=none`);
  await won.until(onMain, null, 30000);
  const { solution } = JSON.parse(readFileSync(join(root, 'assets/levels/ordinary/000.json'), 'utf8'));
  for (const move of solution) {
    await won.until(() => window.tumble.state().settled, null, 8000);
    const before = JSON.stringify((await won.state()).footprint);
    await won.swipe(move);
    await won.until((b) => JSON.stringify(window.tumble.state().footprint) !== b, before, 8000);
  }
  await won.until(() => { const u = window.tumble.state().ui; return u.screen === 'Congrat' && !u.inTransition; }, null, 15000);
  await won.page.waitForTimeout(4000);
  await won.page.screenshot({ path: join(out, `${prefix}-complete.png`) });
  console.log('errors', JSON.stringify([...game.errors, ...won.errors]));
} finally { await browser.close(); server.kill(); }
