// Browser test of the interface: the loading and main screens, the popups over a dimmed
// board, the settings switches across a reload, the consent control, the skip-level video
// and the level-complete screen, all through taps on the widgets the state hook lists.
// Each story runs in a browser context of its own.
//   node tests/e2e/web_interface.mjs DIST_DIR OUT_DIR
import { createServer } from 'node:http';
import { mkdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fail, launch, openGame, phoneContext, requireBundle, root, startServer } from './harness.mjs';

const dist = resolve(process.argv[2] ?? join(root, 'build/web/dist'));
const out = resolve(process.argv[3] ?? join(root, 'build/e2e/web'));
const chromium = await requireBundle(dist);
mkdirSync(out, { recursive: true });
const level1 = JSON.parse(readFileSync(join(root, 'assets/levels/ordinary/000.json'), 'utf8'));

const { url, server } = await startServer(dist);
// A configuration service with a German level label.
const DOCUMENT = JSON.stringify({
  ads_places: [{ place: 'ad_rewarded_skiplevel', group: 'rewarded', status: 'always' }],
  game_messages: [{ code: 'lvlText', text_en: 'LEVEL', text_de: 'STUFE' }],
});
const service = createServer((req, res) => {
  res.writeHead(200, { 'Content-Type': 'application/json', 'Access-Control-Allow-Origin': '*' });
  res.end(DOCUMENT);
});
await new Promise((done) => service.listen(0, '127.0.0.1', done));
const configUrl = encodeURIComponent(`http://127.0.0.1:${service.address().port}/v1/`);
const browser = await launch(chromium);

// Screens and popups move in for a moment after they are current: taps wait for them to land.
const LAND_MS = 700;
const onMain = () => { const s = window.tumble.state(); return s.ui && s.ui.scene === 'Main' && s.ui.screen === 'Main' && !s.ui.inTransition; };
const text = async (game, path) => (await game.widget(path))?.text ?? null;
const settled = (game) => game.until(() => { const u = window.tumble.state().ui; return u.popup === null && !u.fadeActive; });

// The loading screen's fill rises, then "Main" names level 1; screenshots of both.
async function loadingAndMain() {
  const context = await phoneContext(browser, 360, 740);
  const page = await context.newPage();
  await page.goto(`${url}?level=1&seed=7`);
  await page.waitForFunction(() => window.tumble && window.tumble.state && window.tumble.state() !== null, null, { timeout: 30000 });
  const fills = [];
  for (let i = 0; i < 200; ++i) {
    const s = await page.evaluate(() => window.tumble.state());
    if (s?.ui?.scene === 'Main') break;
    const bar = (s?.widgets ?? []).find((w) => w.path === 'LoadingScreen/loading');
    if (bar && typeof bar.fill === 'number') fills.push(bar.fill);
    await page.waitForTimeout(15);
  }
  if (!fills.length) fail('the loading screen was never seen');
  else if (fills.some((f, i) => i > 0 && f < fills[i - 1])) fail(`the loading fill went down: ${fills}`);
  // A kit that never gets ready holds the loading screen long enough for its picture.
  const held = await openGame(context, `${url}?level=1&kit-hang=1`);
  await held.page.waitForTimeout(1500);
  await held.page.screenshot({ path: join(out, 'phone-loading.png') });
  await held.page.close();
  const game = await openGame(context, `${url}?level=1&seed=7`);
  if (!(await game.until(onMain, null, 10000))) fail('the main screen did not come');
  const label = await text(game, 'MainScreen/currentLevel');
  if (label !== 'LEVEL 1') fail(`the level label reads ${JSON.stringify(label)}, not "LEVEL 1"`);
  for (const path of ['MainScreen/galleryButton', 'MainScreen/shopButton', 'MainScreen/settingsButton'])
    if (!(await game.widget(path))) fail(`the main screen has no ${path}`);
  await game.page.screenshot({ path: join(out, 'phone-main.png') });
  await game.tap('MainScreen/settingsButton');
  await game.until(() => { const u = window.tumble.state().ui; return u.popup === 'SettingsPopup' && !u.inTransition; })
  await game.page.waitForTimeout(LAND_MS);
  await game.page.waitForTimeout(400);
  await game.page.screenshot({ path: join(out, 'phone-settings.png') });
  if (game.errors.length) fail(`page errors: ${game.errors.join(' | ')}`);
  await context.close();
}

// A configuration's "lvlText" in the page's language; a kit that never gets ready.
async function languageAndHang() {
  const context = await phoneContext(browser, 390, 844, 1);
  const de = await openGame(context, `${url}?level=1&lang=de&config-url=${configUrl}`);
  await de.until(onMain, null, 10000)
  await de.page.waitForTimeout(LAND_MS);
  await de.until(() => (window.tumble.state().widgets ?? []).some((w) => w.path === 'MainScreen/currentLevel' && w.text === 'STUFE 1'), null, 8000);
  const label = await text(de, 'MainScreen/currentLevel');
  if (label !== 'STUFE 1') fail(`with ?lang=de the level label reads ${JSON.stringify(label)}, not "STUFE 1"`);
  if ((await de.state()).ui.language !== 'de') fail(`with ?lang=de the state hook's language is ${(await de.state()).ui.language}`);
  // The built-in texts in a language to try, and English for a code the texts do not come in
  // (in a context of their own: this one keeps the service's configuration for the next start).
  const builtIn = await phoneContext(browser, 390, 844, 1);
  for (const [lang, want, language] of [['ja', '\u30EC\u30D9\u30EB 1', 'ja'], ['xx', 'LEVEL 1', 'en']]) {
    const game = await openGame(builtIn, `${url}?level=1&lang=${lang}`);
    await game.until(onMain, null, 10000);
    await game.until((w) => (window.tumble.state().widgets ?? []).some((x) => x.path === 'MainScreen/currentLevel' && x.text === w), want, 8000);
    const shown = await text(game, 'MainScreen/currentLevel');
    if (shown !== want) fail(`with ?lang=${lang} the level label reads ${JSON.stringify(shown)}, not ${JSON.stringify(want)}`);
    const s = await game.state();
    if (s.ui.language !== language) fail(`with ?lang=${lang} the state hook's language is ${JSON.stringify(s.ui.language)}, not "${language}"`);
    await game.page.close();
  }
  await builtIn.close();
  const hang = await openGame(context, `${url}?level=1&kit-hang=1`);
  const started = Date.now();  // the first frame: the loading screen is up
  // The loading screen gives a hung kit 8 s of game time; a frame's step is capped at 0.1 s,
  // so on a page drawing slowly (a crowded machine) those 8 s take longer on the wall clock.
  if (!(await hang.until(onMain, null, 14000))) fail('with ?kit-hang=1 the main screen did not come within 14 s');
  else console.log(`kit-hang: main screen ${Date.now() - started} ms after navigation`);
  await context.close();
}

// Each button opens its popup; while it is up swipes do nothing; a double tap opens once.
async function popups() {
  const context = await phoneContext(browser, 390, 844, 1);
  const game = await openGame(context, `${url}?level=1`);
  await game.until(onMain, null, 10000)
  await game.page.waitForTimeout(LAND_MS);
  const popupsOf = { galleryButton: 'CollectionPopup', shopButton: 'ShopPopup', settingsButton: 'SettingsPopup' };
  for (const [button, popup] of Object.entries(popupsOf)) {
    const w = await game.widget(`MainScreen/${button}`);
    if (!w) { fail(`no MainScreen/${button}`); continue; }
    // A double tap: one open, nothing queued.
    await game.tapAt(w.rect[0] + w.rect[2] / 2, w.rect[1] + w.rect[3] / 2);
    await game.tapAt(w.rect[0] + w.rect[2] / 2, w.rect[1] + w.rect[3] / 2);
    if (!(await game.until((p) => window.tumble.state().ui.popup === p, popup))) { fail(`${button} did not open ${popup}`); continue; }
    await game.page.waitForTimeout(LAND_MS);
    let s = await game.state();
    if (s.ui.allowMove !== false) fail(`allowMove is ${s.ui.allowMove} while ${popup} is up`);
    if (s.ui.popupQueue.length) fail(`a double tap on ${button} queued ${JSON.stringify(s.ui.popupQueue)}`);
    const before = JSON.stringify(s.footprint);
    await game.swipe('R');
    await game.page.waitForTimeout(400);
    if (JSON.stringify((await game.state()).footprint) !== before) fail(`a swipe moved the block under ${popup}`);
    await game.until((p) => !window.tumble.state().ui.inTransition, popup);
    const close = await game.widget(`${popup}/closeButton`);
    if (!close) { fail(`${popup} has no closeButton`); continue; }
    await game.tapAt(close.rect[0] + close.rect[2] / 2, close.rect[1] + close.rect[3] / 2);
    await game.tapAt(close.rect[0] + close.rect[2] / 2, close.rect[1] + close.rect[3] / 2);
    if (!(await settled(game))) fail(`${popup} did not close fully: ${JSON.stringify((await game.state()).ui)}`);
    await game.page.waitForTimeout(300);
    s = await game.state();
    if (s.ui.popup !== null || s.ui.popupQueue.length) fail(`after a double close: ${JSON.stringify(s.ui)}`);
  }
  // After the popups the board takes swipes again.
  const before = JSON.stringify((await game.state()).footprint);
  await game.swipe(level1.solution[0]);
  if (!(await game.until((b) => JSON.stringify(window.tumble.state().footprint) !== b, before)))
    fail('after the popups closed a swipe did not move the block');
  if (game.errors.length) fail(`page errors: ${game.errors.join(' | ')}`);
  await context.close();
}

// The two switches flip the stored switches and their sprites and survive a reload; the
// privacy row shows only where consent applies, and its dialog closes without consent. The
// first tap's click sounds through a running audio context; with the sound off, taps are silent.
async function settings() {
  const context = await phoneContext(browser, 390, 844, 1);
  // Counts the clips the page starts, with the loudest sample of the last, and keeps its
  // audio context.
  await context.addInitScript(() => {
    window.clipsStarted = 0;
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      ++window.clipsStarted;
      window.clipPeak = Math.max(...this.buffer.getChannelData(0).map(Math.abs));
      return start.apply(this, args);
    };
    const Base = window.AudioContext;
    window.AudioContext = class extends Base {
      constructor(...args) { super(...args); window.audioContext = this; }
    };
  });
  const game = await openGame(context, `${url}?level=1`);
  const sound = () => game.page.evaluate(() => ({ started: window.clipsStarted, peak: window.clipPeak, state: window.audioContext?.state }));
  await game.until(onMain, null, 10000)
  await game.page.waitForTimeout(LAND_MS);
  await game.tap('MainScreen/settingsButton');
  await game.until(() => { const u = window.tumble.state().ui; return u.popup === 'SettingsPopup' && !u.inTransition; })
  await game.page.waitForTimeout(LAND_MS);
  const clicked = await sound();
  if (clicked.started !== 1 || clicked.state !== 'running')
    fail(`the first tap's click: ${clicked.started} clips started, audio context ${clicked.state}; expected 1, running`);
  // The clip's samples arrive as heard: not silent, within full scale.
  if (!(clicked.peak > 0.01 && clicked.peak <= 1)) fail(`the click's loudest sample is ${clicked.peak}`);
  if (await game.widget('SettingsPopup/privacyButton')) fail('the privacy row shows where consent does not apply');
  const s0 = await game.state();
  for (const [toggle, key] of [['soundToggle', 'sound'], ['vibroToggle', 'vibro']]) {
    const before = (await game.widget(`SettingsPopup/${toggle}`))?.sprite;
    await game.tap(`SettingsPopup/${toggle}`);
    await game.page.waitForTimeout(150);
    const s = await game.state();
    const after = (await game.widget(`SettingsPopup/${toggle}`))?.sprite;
    if (s.progress[key] === s0.progress[key]) fail(`${toggle} did not flip progress.${key}`);
    if (before !== 'UiTogglerOn' || after !== 'UiTogglerOff') fail(`${toggle} sprite went ${before} -> ${after}`);
  }
  if ((await sound()).started !== clicked.started) fail('a tap with the sound off started a clip');
  await game.page.waitForTimeout(2500);  // the page copies the settings to the browser's storage
  await game.page.reload();
  await game.page.waitForFunction(() => window.tumble && window.tumble.ready === true, null, { timeout: 30000 });
  await game.until(onMain, null, 10000)
  await game.page.waitForTimeout(LAND_MS);
  const reloaded = await game.state();
  if (reloaded.progress.sound !== false || reloaded.progress.vibro !== false)
    fail(`the switches did not survive a reload: ${JSON.stringify(reloaded.progress)}`);

  const gdpr = await openGame(context, `${url}?level=1&gdpr=apply`);
  // Consent applies: the dialog comes first; accept it to reach the settings.
  await gdpr.until(() => window.tumble.state().consentShown === true, null, 10000);
  if (await gdpr.widget('ConsentDialog/closeButton')) fail('the first consent dialog offers a close without consenting');
  await gdpr.page.screenshot({ path: join(out, 'phone-consent.png') });
  // Tick the box, then the button that its tick makes usable.
  if (!(await gdpr.tap('ConsentDialog/Panel/Tick'))) fail('the consent dialog has no accept box');
  await gdpr.page.waitForTimeout(150);
  if (!(await gdpr.tap('ConsentDialog/Panel/Ok'))) fail('the consent dialog has no ok button');
  await gdpr.until(() => window.tumble.state().consentShown === false, null, 5000);
  await gdpr.until(onMain, null, 10000)
  await gdpr.page.waitForTimeout(LAND_MS);
  await gdpr.tap('MainScreen/settingsButton');
  await gdpr.until(() => { const u = window.tumble.state().ui; return u.popup === 'SettingsPopup' && !u.inTransition; })
  await gdpr.page.waitForTimeout(LAND_MS);
  if (!(await gdpr.widget('SettingsPopup/privacyButton'))) fail('with ?gdpr=apply the settings have no privacy row');
  else {
    await gdpr.tap('SettingsPopup/privacyButton');
    await gdpr.tap('SettingsPopup/privacyButton');
    if (!(await gdpr.until(() => window.tumble.state().consentShown === true))) fail('the privacy button did not open the consent dialog');
    await gdpr.page.waitForTimeout(300);
    if (!(await gdpr.tap('ConsentDialog/closeButton'))) fail('the withdrawn consent dialog cannot be closed');
    if (!(await gdpr.until(() => window.tumble.state().consentShown === false))) fail('the consent dialog stayed after its close');
    // The settings popup is still there and closes as usual.
    await gdpr.tap('SettingsPopup/closeButton');
    if (!(await settled(gdpr))) fail('the settings did not close after the consent dialog');
  }
  await context.close();
}

// Saying no is one tap beside the agreement: the dialog goes at once, the answer is a
// no, the board plays on, and the privacy row asks anew.
async function declineConsent() {
  const context = await phoneContext(browser, 390, 844, 2);
  const game = await openGame(context, `${url}?level=1&gdpr=apply`);
  await game.until(() => window.tumble.state().consentShown === true, null, 10000);
  if ((await game.state()).consentGranted !== null) fail('consentGranted is set before any answer');
  const ok = await game.widget('ConsentDialog/Panel/Ok'), no = await game.widget('ConsentDialog/declineButton');
  if (!no || !ok) fail('the consent dialog has no decline beside its agreement');
  else {
    if (Math.abs(no.rect[1] - ok.rect[1]) > 1 || Math.abs(no.rect[2] * no.rect[3] - ok.rect[2] * ok.rect[3]) > 2)
      fail(`the decline ${JSON.stringify(no.rect)} is not on the agreement's row at its size ${JSON.stringify(ok.rect)}`);
    if (!no.interactable) fail('the decline is not usable before the box is ticked');
    if (no.text !== 'Not now') fail(`the decline reads ${JSON.stringify(no.text)}`);
  }
  await game.page.waitForTimeout(LAND_MS);
  await game.page.screenshot({ path: join(out, 'phone-consent-decline.png') });
  await game.tap('ConsentDialog/declineButton');
  // At once: within the frames the tap takes to arrive.
  if (!(await game.until(() => window.tumble.state().consentShown === false, null, 500)))
    fail('the decline did not close the dialog at once');
  if ((await game.state()).consentGranted !== false) fail(`after the decline consentGranted is ${(await game.state()).consentGranted}`);
  await game.until(onMain, null, 10000);
  await game.page.waitForTimeout(LAND_MS);
  await game.tap('MainScreen/settingsButton');
  await game.until(() => { const u = window.tumble.state().ui; return u.popup === 'SettingsPopup' && !u.inTransition; });
  await game.page.waitForTimeout(LAND_MS);
  await game.tap('SettingsPopup/privacyButton');
  if (!(await game.until(() => window.tumble.state().consentShown === true))) fail('the privacy row did not ask again');
  await game.page.waitForTimeout(300);
  await game.tap('ConsentDialog/Panel/Tick');
  await game.page.waitForTimeout(150);
  await game.tap('ConsentDialog/Panel/Ok');
  if (!(await game.until(() => window.tumble.state().consentGranted === true, null, 3000)))
    fail('consent granted from the privacy row did not hold');
  await game.tap('SettingsPopup/closeButton');
  await settled(game);
  await game.page.waitForTimeout(LAND_MS);
  // The board played on under it all.
  const before = JSON.stringify((await game.state()).footprint);
  await game.swipe(level1.solution[0]);
  if (!(await game.until((b) => JSON.stringify(window.tumble.state().footprint) !== b, before)))
    fail('after the decline a swipe did not move the block');
  if (game.errors.length) fail(`page errors: ${game.errors.join(' | ')}`);
  await context.close();
}

// The skip button comes after 10 s with a video and never without; a watched video skips
// the level; a network that never answers leaves the game playable.
async function skipLevel() {
  const context = await phoneContext(browser, 390, 844, 1);
  // The slow network's page plays alone while its video loads: the network's 20 s run on
  // the game's clock, which a crowded software renderer would slow down.
  const slow = await openGame(context, `${url}?level=1&ads=slow&ad-seconds=1`);
  await slow.until(onMain, null, 10000);
  await slow.page.waitForTimeout(LAND_MS);
  const shownAt = Date.now();
  let early = false;
  while (Date.now() - shownAt < 9000) {
    if (await slow.widget('MainScreen/skipRoot')) early = true;
    await slow.page.waitForTimeout(250);
  }
  if (early) fail('the skip button showed before 10 s');
  // The slow network's video loads 20 s after the start: the poll finds it then.
  if (!(await slow.until(() => (window.tumble.state().widgets ?? []).some((w) => w.path === 'MainScreen/skipRoot'), null, 45000)))
    fail('with a video the skip button did not come after 10 s');
  else {
    await slow.tap('MainScreen/skipRoot');
    if (!(await slow.until(() => (window.tumble.state().widgets ?? []).some((w) => w.path === 'DemoAd/closeButton'), null, 8000)))
      fail('the skip video did not show its close button');
    else {
      // Closed after its countdown, the video pays its reward.
      if (!(await slow.until(() => (window.tumble.state().widgets ?? []).some((w) => w.text === 'Reward earned!'), null, 8000)))
        fail('the skip video never earned its reward');
      await slow.tap('DemoAd/closeButton');
      if (!(await slow.until(() => window.tumble.state().ui.screen === 'Congrat', null, 5000)))
        fail(`a watched skip video did not complete the level: ${JSON.stringify((await slow.state()).ui)}`);
    }
  }
  const none = await openGame(context, `${url}?level=1&ads=none`);
  const silent = await openGame(context, `${url}?level=1&ads=silent&ad-seconds=1`);
  await Promise.all([none, silent].map((g) => g.until(onMain, null, 10000)));
  // Past the 10 s a video would take to be offered.
  await none.page.waitForTimeout(10500);
  if (await none.widget('MainScreen/skipRoot')) fail('with ?ads=none the skip button showed');
  // A silent network: the button may come and go; the block still rolls.
  const before = JSON.stringify((await silent.state()).footprint);
  if (await silent.widget('MainScreen/skipRoot')) {
    await silent.tap('MainScreen/skipRoot');
    await silent.page.waitForTimeout(3000);
    const close = await silent.widget('DemoAd/closeButton');
    if (close) await silent.tap('DemoAd/closeButton');
  }
  await silent.until(() => window.tumble.state().ui.popup === null && !window.tumble.state().consentShown, null, 3000);
  await silent.swipe(level1.solution[0]);
  if (!(await silent.until((b) => JSON.stringify(window.tumble.state().footprint) !== b, before)))
    fail('with ?ads=silent the block no longer rolls');
  for (const g of [slow, none, silent]) if (g.errors.length) fail(`page errors: ${g.errors.join(' | ')}`);
  await context.close();
}

// Winning shows "Congrat" within its transition and a frame; its button leads on.
async function winAndMoveOn() {
  const context = await phoneContext(browser, 390, 844, 1);
  const game = await openGame(context, `${url}?level=1`);
  await game.until(onMain, null, 10000)
  await game.page.waitForTimeout(LAND_MS);
  for (const move of level1.solution) {
    const before = JSON.stringify((await game.state()).footprint);
    await game.swipe(move);
    await game.until((b) => JSON.stringify(window.tumble.state().footprint) !== b, before);
    await game.page.waitForTimeout(320);
  }
  const wonAt = Date.now();
  if (!(await game.until(() => window.tumble.state().ui.screen === 'Congrat' && !window.tumble.state().ui.inTransition, null, 5000)))
    fail(`the won level did not show Congrat: ${JSON.stringify((await game.state()).ui)}`);
  else console.log(`Congrat ${Date.now() - wonAt} ms after the last roll was seen`);
  const title = await text(game, 'CongratScreen/levelCompleteText');
  if (title !== 'LEVEL 1\nCOMPLETE!') fail(`the level-complete title reads ${JSON.stringify(title)}`);
  const coins = (await game.state()).progress.coins;
  await game.page.waitForTimeout(300);
  await game.tap('CongratScreen/claimButton');
  if (!(await game.until(() => { const s = window.tumble.state(); return s.ui.screen === 'Main' && s.level === 2; }, null, 5000)))
    fail(`the claim button did not lead to level 2: ${JSON.stringify((await game.state()).ui)}`);
  await game.until(onMain, null, 3000);
  const s = await game.state();
  if (!(s.progress.coins > coins)) fail(`claiming paid nothing: ${coins} -> ${s.progress.coins}`);
  const label = await text(game, 'MainScreen/currentLevel');
  if (label !== 'LEVEL 2') fail(`after the win the label reads ${JSON.stringify(label)}`);
  if (game.errors.length) fail(`page errors: ${game.errors.join(' | ')}`);
  await context.close();
}

try {
  // One story after another, so that each page keeps a steady frame rate on a small machine.
  const only = process.env.TUMBLE_E2E_ONLY?.split(',');
  const stories = { loadingAndMain, languageAndHang, popups, settings, declineConsent, skipLevel, winAndMoveOn };
  for (const [name, story] of Object.entries(stories))
    if (!only || only.includes(name)) await story().catch((e) => fail(`${name}: ${e.stack ?? e}`));
} finally {
  await browser.close();
  server.kill();
  service.close();
}
if (!process.exitCode) console.log('web interface: every story passed');
