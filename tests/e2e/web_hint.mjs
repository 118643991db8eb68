// Browser test of the hint on the web bundle: the first-play hint and the coin balance on
// phone, landscape and desktop pages, none on level 3; no hint button before level 3; on level 3 the
// button offers a free hint, a tap shows the arrow (the state hook's "hint") for a roll the
// board takes, following the hints wins the board, and with the free hints gone and no
// coins the button offers a video, whose tap brings the demo ad up.
//   node tests/e2e/web_hint.mjs DIST_DIR OUT_DIR [--shots DIR]
// With --shots, the phone and desktop pictures of the arrow go into DIR (the README's).
import { mkdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { fail, launch, openGame, phoneContext, requireBundle, root, startServer } from './harness.mjs';

const args = process.argv.slice(2);
const shotsAt = args.indexOf('--shots');
const shots = shotsAt >= 0 ? resolve(args.splice(shotsAt, 2)[1]) : null;
const dist = resolve(args[0] ?? join(root, 'build/web/dist'));
const out = resolve(args[1] ?? join(root, 'build/e2e/web-hint'));

const chromium = await requireBundle(dist);
mkdirSync(out, { recursive: true });
const { url, server } = await startServer(dist);
const browser = await launch(chromium);

async function openLevel(context, level, more = '') {
  const game = await openGame(context, `${url}?level=${level}&ads=normal&ad-seconds=1${more}`);
  const up = await game.until(() => {
    const s = window.tumble.state();
    return s?.ui?.screen === 'Main' && !s.ui.inTransition && s.footprint !== undefined && s.settled === true;
  }, null, 20000);
  if (!up) fail(`level ${level}: the main screen never stood over a board`);
  await game.page.waitForTimeout(1000);  // its buttons slide in
  return game;
}
// A free hint taken and its arrow left to go by itself (2.5 s of game time: a slowly drawn
// page, each frame's time capped, takes longer on the wall clock). A tap while an arrow
// shows asks for nothing, so the next one waits for it to go.
async function freeHint(game, n) {
  await game.tap('MainScreen/hintButton');
  if (!(await game.until(() => window.tumble.state().hint !== null, null, 30000))) fail(`free hint ${n}: no arrow`);
  if (!(await game.until(() => window.tumble.state().hint === null, null, 30000))) fail(`free hint ${n}: the arrow stayed`);
}
const price = async (game) => (await game.widget('MainScreen/hintButton/priceTag/price'))?.text;

const level1 = JSON.parse(readFileSync(join(root, 'assets/levels/ordinary/000.json'), 'utf8'));

// The first-play hint on a fresh page: within 2 s of the first board, the level's first roll
// on the board's arrow with a text for the player's input, gone with the first accepted
// roll; the balance on the main screen and in the shop reads the stored coins.
async function firstPlay(context, kind, roll) {
  const game = await openGame(context, `${url}?level=1&coins=120&gdpr=never`);
  const readyAt = await game.page.evaluate(() => window.tumble.readyAt);
  if (!(await game.until(() => (window.tumble.state().widgets ?? []).some((w) => w.path === 'MainScreen/tutorial'), null, 10000)))
    return fail(`${kind}: no first-play hint on level 1`);
  const after = (await game.page.evaluate(() => performance.now())) - readyAt;
  if (after > 2000) fail(`${kind}: the first-play hint came ${Math.round(after)} ms after the board`);
  const text = (await game.widget('MainScreen/tutorial')).text;
  const want = kind === 'desktop' ? 'Arrow keys or drag to roll' : 'Swipe to roll the block';
  if (text !== want) fail(`${kind}: the first-play hint reads ${JSON.stringify(text)}, not ${JSON.stringify(want)}`);
  if (!(await game.until((d) => window.tumble.state().hint?.dir === d, level1.solution[0], 20000)))
    fail(`${kind}: the arrow does not show the level's first roll ${level1.solution[0]}`);
  const s = await game.state();
  const balance = (await game.widget('MainScreen/coinsBalance'))?.text;
  if (balance !== String(s.progress.coins) || s.progress.coins !== 120)
    fail(`${kind}: the main screen's balance reads ${balance} over ${s.progress.coins} stored coins`);
  await game.page.waitForTimeout(800);  // a stroke of the hand under way
  if (shots) await game.page.screenshot({ path: join(shots, `${kind}-tutorial.png`) });
  await roll(game);
  if (!(await game.until(() => !(window.tumble.state().widgets ?? []).some((w) => w.path === 'MainScreen/tutorial'), null, 3000)))
    fail(`${kind}: the first-play hint stayed after the first roll`);
  if (game.errors.length) fail(`${kind}: page errors ${game.errors.join('; ')}`);
  await game.page.close();
}

async function shopBalance(context, kind) {
  const game = await openLevel(context, 3, '&coins=120');
  await game.tap('MainScreen/shopButton');
  if (!(await game.until(() => { const u = window.tumble.state().ui; return u.popup === 'ShopPopup' && !u.popupInTransition; }, null, 10000)))
    return fail(`${kind}: the shop did not open`);
  await game.page.waitForTimeout(800);
  const balance = (await game.widget('ShopPopup/coinsBalance'))?.text;
  if (balance !== String((await game.state()).progress.coins)) fail(`${kind}: the shop's balance reads ${balance}`);
  if (shots) await game.page.screenshot({ path: join(shots, `${kind}-shop-balance.png`) });
  await game.page.close();
}

try {
  {
    const phone = await phoneContext(browser, 390, 844, 2);
    await firstPlay(phone, 'phone', (game) => game.swipe(level1.solution[0]));
    await shopBalance(phone, 'phone');
    await phone.close();
    const landscape = await phoneContext(browser, 844, 390, 2);
    await firstPlay(landscape, 'landscape', (game) => game.swipe(level1.solution[0]));
    await landscape.close();
    const desk = await browser.newContext({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, locale: 'en-US' });
    const keys = { R: 'ArrowRight', L: 'ArrowLeft', U: 'ArrowUp', D: 'ArrowDown' };
    await firstPlay(desk, 'desktop', async (game) => {
      await game.page.focus('#canvas');
      await game.page.keyboard.press(keys[level1.solution[0]]);
    });
    await shopBalance(desk, 'desktop');
    await desk.close();
    // Level 3 on a fresh page: never.
    const later = await phoneContext(browser, 390, 844, 1);
    const three = await openLevel(later, 3);
    await three.page.waitForTimeout(2000);
    if (await three.widget('MainScreen/tutorial')) fail('a first-play hint on level 3');
    await later.close();
  }

  const context = await phoneContext(browser, 390, 844, 2);
  const early = await openLevel(context, 2);
  if (await early.widget('MainScreen/hintButton')) fail('a hint button on level 2');
  await early.page.close();

  const game = await openLevel(context, 3);
  if (!(await game.widget('MainScreen/hintButton'))) fail('no hint button on level 3');
  if ((await price(game)) !== 'FREE') fail(`the first hint is not free: "${await price(game)}"`);
  let hints = 0;
  for (let roll = 0; roll < 20 && !(await game.state()).complete; ++roll) {
    await game.tap('MainScreen/hintButton');
    ++hints;
    if (!(await game.until(() => window.tumble.state().hint !== null, null, 10000))) {
      fail(`hint ${hints}: no arrow`);
      break;
    }
    const s = await game.state();
    if (hints === 1) await game.page.screenshot({ path: join(shots ?? out, 'phone-hint.png') });
    const before = JSON.stringify(s.footprint);
    await game.swipe(s.hint.dir);
    await game.until((b) => JSON.stringify(window.tumble.state().footprint) !== b, before, 5000);
    await game.until(() => window.tumble.state().settled === true, null, 10000);
    if (JSON.stringify((await game.state()).footprint) === before) fail(`hint ${hints} (${s.hint.dir}) did not roll`);
    if ((await game.state()).hint !== null) fail(`hint ${hints}: the arrow stayed after the roll`);
  }
  if (!(await game.until(() => window.tumble.state().complete === true, null, 5000)))
    fail(`following ${hints} hints did not win level 3`);
  if (hints > 3) fail(`level 3 took ${hints} hints`);

  // Spend what is left of the free hints on the next board, then the video is offered.
  await game.until(() => window.tumble.state().ui.screen === 'Congrat' && !window.tumble.state().ui.inTransition,
    null, 10000);
  await game.page.waitForTimeout(1000);
  await game.tap('CongratScreen/claimButton');
  await game.until(() => {
    const s = window.tumble.state();
    return s.ui.screen === 'Main' && !s.ui.inTransition && s.complete === false && s.settled === true;
  }, null, 20000);
  await game.page.waitForTimeout(1000);
  // Level 3's pay-out is the first to ask for a rating: answered later, it is closed.
  if ((await game.state()).ui.popup === 'RateUsPopup') {
    await game.tap('RateUsPopup/closeButton');
    if (!(await game.until(() => window.tumble.state().ui.popup === null, null, 5000))) fail('the rating popup did not close');
    await game.page.waitForTimeout(500);
  }
  for (let i = hints; i < 3; ++i) await freeHint(game, i + 1);
  const coins = (await game.state()).progress.coins;
  if (coins < 25) {
    if (!(await game.until(() => window.tumble.state().widgets.some(
      (w) => w.path === 'MainScreen/hintButton/priceTag/price' && w.text === 'VIDEO'), null, 15000)))
      fail(`with ${coins} coins and no free hints the button offers "${await price(game)}", not a video`);
    await game.tap('MainScreen/hintButton');
    if (!(await game.until(() => window.tumble.state().widgets.some((w) => w.path === 'DemoAd/closeButton'), null,
      10000)))
      fail('a tap on the video offer brought no ad');
  } else {
    const before = coins;
    await game.tap('MainScreen/hintButton');
    await game.until(() => window.tumble.state().hint !== null, null, 10000);
    const after = (await game.state()).progress.coins;
    if (after !== before - 25) fail(`a paid hint took ${before - after} coins, not 25`);
  }
  if (game.errors.length) fail(`page errors: ${game.errors.join('; ')}`);

  // With coins to spend (a fresh store given 100), the hint after the three free ones costs 25.
  const rich = await openLevel(await phoneContext(browser, 390, 844, 1), 40, '&coins=100');
  for (let i = 0; i < 3; ++i) await freeHint(rich, i + 1);
  const wealth = (await rich.state()).progress.coins;
  if (!(await rich.until(() => window.tumble.state().widgets.some(
    (w) => w.path === 'MainScreen/hintButton/priceTag/price' && w.text === '25'), null, 5000)))
    fail(`after the free hints the button asks "${await price(rich)}", not 25`);
  await rich.tap('MainScreen/hintButton');
  if (!(await rich.until(() => window.tumble.state().hint !== null, null, 10000))) fail('the paid hint showed no arrow');
  const spent = wealth - (await rich.state()).progress.coins;
  if (wealth !== 100 || spent !== 25) fail(`with ${wealth} coins a paid hint took ${spent}, not 25 of 100`);
  if (rich.errors.length) fail(`page errors with coins: ${rich.errors.join('; ')}`);

  // The arrow on a desktop page too.
  if (shots) {
    const wide = await browser.newContext({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, locale: 'en-US' });
    const desk = await openLevel(wide, 3);
    await desk.page.waitForTimeout(500);
    const w = await desk.widget('MainScreen/hintButton');
    if (w) await desk.page.mouse.click(w.rect[0] + w.rect[2] / 2, w.rect[1] + w.rect[3] / 2, { delay: 50 });
    if (await desk.until(() => window.tumble.state().hint !== null, null, 10000))
      await desk.page.screenshot({ path: join(shots, 'desktop-hint.png') });
    else fail('no arrow on the desktop page');
  }
} finally {
  await browser.close();
  server.kill();
}
