// Browser test of the skin shop and the picture gallery on a phone page: the grid and its
// selection, dragging against tapping, a purchase paid and owned at the tap with the roll
// shown after it, closing mid-roll, the badge and the video reward; a won picture in the
// gallery, its badge across a reload and its zoom. Screenshots go to OUT_DIR.
//   node tests/e2e/web_shop.mjs DIST_DIR OUT_DIR
import { mkdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fail, launch, openGame, phoneContext, requireBundle, root, startServer } from './harness.mjs';

const dist = resolve(process.argv[2] ?? join(root, 'build/web/dist'));
const out = resolve(process.argv[3] ?? join(root, 'build/e2e/web-shop'));
const chromium = await requireBundle(dist);
mkdirSync(out, { recursive: true });
const skins = JSON.parse(readFileSync(join(root, 'assets/skins/skins.json'), 'utf8')).skins;
const economy = JSON.parse(readFileSync(join(root, 'assets/config/economy.json'), 'utf8'));
const picture = JSON.parse(readFileSync(join(root, 'assets/levels/picture/000.json'), 'utf8'));

const { url, server } = await startServer(dist);
const browser = await launch(chromium);
const LAND_MS = 700;
const onMain = () => { const s = window.tumble.state(); return s.ui && s.ui.scene === 'Main' && s.ui.screen === 'Main' && !s.ui.inTransition; };
const popupUp = (p) => { const u = window.tumble.state().ui; return u.popup === p && !u.inTransition; };
// The cells themselves, not the labels inside them.
const cells = async (game, prefix) =>
  ((await game.state()).widgets ?? []).filter((w) => w.path.startsWith(prefix) && !w.path.slice(prefix.length).includes('/'));

// Software rendering at three device pixels draws few frames on a loaded machine: a tap
// that came before the screen took taps is tried once more.
async function open(game, button, popup) {
  await game.tap(`MainScreen/${button}`);
  if (!(await game.until(popupUp, popup, 8000))) {
    await game.tap(`MainScreen/${button}`);
    if (!(await game.until(popupUp, popup, 15000))) fail(`${button} did not open ${popup}`);
  }
  await game.page.waitForTimeout(LAND_MS);
}
async function close(game, popup) {
  await game.tap(`${popup}/closeButton`);
  if (!(await game.until(() => window.tumble.state().ui.popup === null && !window.tumble.state().ui.fadeActive, null, 15000)))
    fail(`${popup} did not close`);
  await game.page.waitForTimeout(300);
}
// A finger dragged up over the grid from a cell's middle, then let go.
async function dragUp(game, from, distance) {
  const cdp = await game.page.context().newCDPSession(game.page);
  const x = from.rect[0] + from.rect[2] / 2, y = from.rect[1] + from.rect[3] / 2;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  for (let k = 1; k <= 8; ++k) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y: y - (distance * k) / 8, id: 1 }] });
    await game.page.waitForTimeout(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// How much of a button's icon square (84 of its reference width's units, 28 in from its
// right end) differs from the button's face: a missing icon leaves the face colour alone.
async function iconCover(game, path, referenceWidth) {
  const w = await game.widget(path);
  if (!w) fail(`no ${path}`);
  return game.page.evaluate(([rect, referenceWidth]) => {
    const c = document.getElementById('canvas');
    const k = c.width / c.clientWidth, unit = (rect[2] / referenceWidth) * k;
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const midY = Math.round((rect[1] + rect[3] / 2) * k);
    const face = g.getImageData(Math.round((rect[0] + rect[2] * 0.025) * k), midY, 1, 1).data;
    const side = Math.round(84 * unit), x0 = Math.round((rect[0] + rect[2]) * k - 112 * unit);
    const d = g.getImageData(x0, midY - Math.round(side / 2), side, side).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4)
      if (Math.abs(d[i] - face[0]) + Math.abs(d[i + 1] - face[1]) + Math.abs(d[i + 2] - face[2]) > 60) ++n;
    return n / (d.length / 4);
  }, [w.rect, referenceWidth]);
}

// Behaviour checks run at one device pixel per CSS pixel: software rendering keeps its pace.
async function shop() {
  const context = await phoneContext(browser, 390, 844, 1);
  const game = await openGame(context, `${url}?level=1&coins=1000&seed=7&ad-seconds=1`);
  if (!(await game.until(onMain, null, 10000))) fail('the main screen did not come');
  await game.page.waitForTimeout(LAND_MS);
  let s = await game.state();
  if (s.progress.coins !== 1000) fail(`?coins=1000 started with ${s.progress.coins} coins`);
  if (!(await game.widget('MainScreen/shopBadge'))) fail('no shop badge with coins for a skin');
  await open(game, 'shopButton', 'ShopPopup');
  // The buttons carry their coin and video pictures from the interface's icon atlas.
  for (const [button, width] of [['unlockButton', 720], ['videoButton', 560]]) {
    const cover = await iconCover(game, `ShopPopup/${button}`, width);
    console.log(`${button}: its icon covers ${(cover * 100).toFixed(0)}% of its square`);
    if (cover < 0.2) fail(`${button} draws no icon (${(cover * 100).toFixed(1)}% of its square differs from the face)`);
  }

  // The current skin's cell is selected; the first rows show unscrolled.
  let seen = await cells(game, 'ShopPopup/cell/');
  const first = seen.find((w) => w.path === `ShopPopup/cell/${s.progress.currentSkin}`);
  if (!first || first.selected !== true || first.locked !== false) fail(`the current skin's cell: ${JSON.stringify(first)}`);
  if (seen.filter((w) => w.selected).length !== 1) fail('more than one cell is selected');
  // Drags scroll the grid (it glides on after the finger lifts) and select nothing.
  const names = new Set(seen.map((w) => w.path));
  const locked = seen.find((w) => w.locked === true);
  for (let i = 0; i < 8; ++i) {
    // The lowest cell in full view, dragged up by a cell's height.
    const shown = (await cells(game, 'ShopPopup/cell/')).filter((w) => w.rect[3] > 60);
    const startCell = shown.sort((a, b) => b.rect[1] - a.rect[1])[0];
    const before = startCell.rect[1];
    await dragUp(game, startCell, startCell.rect[3]);
    const lifted = (await game.widget(startCell.path))?.rect[1];
    await game.page.waitForTimeout(150);
    const glided = (await game.widget(startCell.path))?.rect[1];
    if (i === 0 && !(lifted < before - 30)) fail(`a drag did not move the grid: ${before} -> ${lifted}`);
    if (i === 0) console.log(`a cell ${before} -> ${lifted} at the lift -> ${glided} after it`);
    await game.page.waitForTimeout(700);
    for (const w of await cells(game, 'ShopPopup/cell/')) names.add(w.path);
  }
  if (names.size !== skins.length + 1) fail(`the grid shows ${names.size} cells, the catalogue has ${skins.length} + 1`);
  if (!names.has('ShopPopup/cell/placeholder')) fail('no placeholder cell at the end');
  s = await game.state();
  if (s.progress.currentSkin !== skins[0] || s.ui.shopRolling) fail(`a drag changed the skin: ${JSON.stringify(s.progress)}`);
  if (locked) {
    const cell = await game.widget(locked.path);
    if (cell) await game.tap(locked.path);
    if ((await game.state()).progress.currentSkin !== skins[0]) fail('a tap on a locked cell changed the skin');
  }

  // Buying: paid and owned at once, two quick taps charge once, the roll lands by 3.1 s.
  const unlock = await game.widget('ShopPopup/unlockButton');
  const x = unlock.rect[0] + unlock.rect[2] / 2, y = unlock.rect[1] + unlock.rect[3] / 2;
  await game.tapAt(x, y);
  const tapped = Date.now();
  await game.tapAt(x, y);
  s = await game.state();
  if (s.progress.coins !== 1000 - economy.spongeCostCoins || s.progress.ownedSkins.length !== 2)
    fail(`after the tap: ${s.progress.coins} coins, owned ${JSON.stringify(s.progress.ownedSkins)}`);
  if (!s.ui.shopRolling) fail('no roll after the tap');
  const won = s.progress.ownedSkins[1];
  await game.page.waitForTimeout(1200 - (Date.now() - tapped));
  const lit = (await cells(game, 'ShopPopup/cell/')).filter((w) => w.selected).length;
  if (lit < 1 || lit > 2) fail(`${lit} cells light up mid-roll`);
  // 3.1 s of game time; a loaded machine may draw fewer frames, so only the lower bound is firm.
  if (!(await game.until(() => !window.tumble.state().ui.shopRolling, null, 10000))) fail('the roll never ended');
  const took = Date.now() - tapped;
  if (took < 2800) fail(`the roll took ${took} ms, not 3.1 s`);
  else console.log(`the roll ended ${took} ms after the tap`);
  s = await game.state();
  if (s.progress.coins !== 1000 - economy.spongeCostCoins) fail(`the second tap charged again: ${s.progress.coins}`);
  if (s.progress.currentSkin !== won) fail(`after the roll the skin is ${s.progress.currentSkin}, not ${won}`);
  const wonCell = await game.widget(`ShopPopup/cell/${won}`);
  if (!wonCell || wonCell.selected !== true || wonCell.locked !== false) fail(`the won cell: ${JSON.stringify(wonCell)}`);

  // Closing mid-roll keeps the skin; the buttons work on reopening.
  await game.tap('ShopPopup/unlockButton');
  const second = (await game.state()).progress.ownedSkins[2];
  await game.page.waitForTimeout(900);
  await close(game, 'ShopPopup');
  s = await game.state();
  if (!second || s.progress.currentSkin !== second || s.ui.shopRolling) fail(`closed mid-roll: ${JSON.stringify(s.progress)}`);
  await open(game, 'shopButton', 'ShopPopup');
  if ((await game.widget('ShopPopup/unlockButton'))?.interactable !== true) fail('the unlock button is off after reopening');
  await game.tap('ShopPopup/unlockButton');
  s = await game.state();
  if (s.progress.coins !== 1000 - 3 * economy.spongeCostCoins || s.progress.ownedSkins.length !== 4)
    fail(`the third purchase: ${JSON.stringify(s.progress)}`);
  await game.until(() => !window.tumble.state().ui.shopRolling, null, 10000);

  // The video pays the shop's reward.
  if (!(await game.until(() => (window.tumble.state().widgets ?? []).some((w) => w.path === 'ShopPopup/videoButton'), null, 20000)))
    fail('no video button');
  else {
    const coins = (await game.state()).progress.coins;
    await game.tap('ShopPopup/videoButton');
    if (!(await game.until(() => (window.tumble.state().widgets ?? []).some((w) => w.text === 'Reward earned!'), null, 15000)))
      fail('the video did not count down');
    await game.tap('DemoAd/closeButton');
    if (!(await game.until((c) => window.tumble.state().progress.coins === c, coins + economy.shopVideoCoins, 5000)))
      fail(`the video paid ${(await game.state()).progress.coins - coins}, not ${economy.shopVideoCoins}`);
  }
  await close(game, 'ShopPopup');
  // 200 coins left: nothing affordable, no badge.
  if ((await game.state()).progress.coins < economy.spongeCostCoins && (await game.widget('MainScreen/shopBadge')))
    fail('the shop badge shows without coins for a skin');
  if (game.errors.length) fail(`page errors: ${game.errors.join(' | ')}`);
  await context.close();
}

async function gallery() {
  const context = await phoneContext(browser, 390, 844, 1);
  const game = await openGame(context, `${url}?picture=1&seed=7&ads=none`);
  if (!(await game.until(onMain, null, 10000))) fail('the main screen did not come');
  await game.page.waitForTimeout(LAND_MS);
  if (await game.widget('MainScreen/galleryBadge')) fail('a gallery badge before any picture is won');
  for (const move of picture.solution) {
    const before = JSON.stringify((await game.state()).footprint);
    await game.swipe(move);
    await game.until((b) => JSON.stringify(window.tumble.state().footprint) !== b, before);
    await game.page.waitForTimeout(300);
  }
  if (!(await game.until(() => window.tumble.state().progress.wonPictures.length === 1, null, 5000)))
    fail(`the picture was not won: ${JSON.stringify((await game.state()).progress)}`);
  await game.until(() => window.tumble.state().ui.screen === 'Congrat' && !window.tumble.state().ui.inTransition, null, 5000);
  await game.page.waitForTimeout(LAND_MS);
  await game.tap('CongratScreen/claimButton');
  if (!(await game.until(onMain, null, 8000))) fail('the main screen did not come back');
  await game.page.waitForTimeout(LAND_MS);
  if (!(await game.widget('MainScreen/galleryBadge'))) fail('no gallery badge after the first won picture');
  await game.page.waitForTimeout(2500);  // the page copies the store to the browser's storage
  await game.page.reload();
  await game.page.waitForFunction(() => window.tumble && window.tumble.ready === true, null, { timeout: 30000 });
  await game.until(onMain, null, 10000);
  await game.page.waitForTimeout(LAND_MS);
  if (!(await game.widget('MainScreen/galleryBadge'))) fail('the gallery badge did not survive a reload');

  await open(game, 'galleryButton', 'CollectionPopup');
  const shown = await cells(game, 'CollectionPopup/cell/');
  const wonCell = shown.find((w) => w.path === 'CollectionPopup/cell/0');
  if (!wonCell || wonCell.locked !== false) fail(`the won picture's cell: ${JSON.stringify(wonCell)}`);
  if (!shown.some((w) => w.locked === true)) fail('no locked picture in the gallery');
  await game.tap('CollectionPopup/cell/0');
  const started = Date.now();
  if (!(await game.until(() => window.tumble.state().ui.zoomScale === 1, null, 2000))) fail('the picture did not zoom to 1');
  else if (Date.now() - started > 900) fail(`the zoom took ${Date.now() - started} ms`);
  await game.tap('CollectionPopup/zoomRoot');
  if (!(await game.until(() => window.tumble.state().ui.zoomScale === 0, null, 2000))) fail('the picture did not zoom away');
  await close(game, 'CollectionPopup');
  if (await game.widget('MainScreen/galleryBadge')) fail('the gallery badge stayed after opening the gallery');
  await open(game, 'galleryButton', 'CollectionPopup');
  if ((await game.state()).ui.zoomScale !== 0) fail('the gallery opened zoomed');
  await close(game, 'CollectionPopup');
  if (game.errors.length) fail(`page errors: ${game.errors.join(' | ')}`);
  await game.page.waitForTimeout(2500);  // stored in the browser before the store is copied
  const store = await context.storageState({ indexedDB: true });
  await context.close();

  // The same store on a phone page at three device pixels: the gallery and a zoomed picture.
  const phone = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, locale: 'en-US',
    storageState: store,
  });
  const shot = await openGame(phone, `${url}?level=2&seed=7`);
  await shot.until(onMain, null, 20000);
  await shot.page.waitForTimeout(LAND_MS);
  await open(shot, 'galleryButton', 'CollectionPopup');
  if ((await shot.widget('CollectionPopup/cell/0'))?.locked !== false) fail('the won picture did not come with the store');
  await shot.page.screenshot({ path: join(out, 'phone-gallery.png') });
  await shot.tap('CollectionPopup/cell/0');
  await shot.until(() => window.tumble.state().ui.zoomScale === 1, null, 10000);
  await shot.page.waitForTimeout(500);
  await shot.page.screenshot({ path: join(out, 'phone-gallery-zoom.png') });
  await phone.close();
}

// Phone pictures at three device pixels per CSS pixel: the shop mid-roll and after it.
async function shopPictures() {
  const context = await phoneContext(browser, 390, 844, 3);
  const game = await openGame(context, `${url}?level=1&coins=1000&seed=3`);
  await game.until(onMain, null, 20000);
  await game.page.waitForTimeout(LAND_MS);
  await open(game, 'shopButton', 'ShopPopup');
  await game.page.waitForTimeout(LAND_MS);
  await game.tap('ShopPopup/unlockButton');
  await game.until(() => (window.tumble.state().widgets ?? []).filter((w) => w.path.startsWith('ShopPopup/cell/') && w.selected).length > 0, null, 5000);
  await game.page.waitForTimeout(300);
  await game.page.screenshot({ path: join(out, 'phone-shop-rolling.png') });
  if (!(await game.until(() => !window.tumble.state().ui.shopRolling, null, 30000))) fail('the roll never ended at 3 device pixels');
  await game.page.waitForTimeout(1500);
  await game.page.screenshot({ path: join(out, 'phone-shop-after.png') });
  await close(game, 'ShopPopup');
  await game.page.waitForTimeout(500);
  await game.page.screenshot({ path: join(out, 'phone-shop-worn.png') });
  if (game.errors.length) fail(`page errors: ${game.errors.join(' | ')}`);
  await context.close();
}

try {
  for (const [name, story] of Object.entries({ shop, gallery, shopPictures })) await story().catch((e) => fail(`${name}: ${e.stack ?? e}`));
} finally {
  await browser.close();
  server.kill();
}
if (process.exitCode) console.error('web_shop: FAILED');
else console.log('web_shop: passed');
