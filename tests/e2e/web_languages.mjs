// Browser test of text in every language: for each of the eleven, the page as a phone with
// ?lang=xx goes through the consent dialog, the main screen, the settings popup and the
// level-complete screen of level 1. On each, every visible text is the built-in
// configuration's translation of its key in that language (read from the configuration
// file, placeholders filled), no character is drawn as a box, and a screenshot is taken once
// every glyph has been drawn; only the font packs the language needs are fetched (a Latin
// player just the small accents pack). Then a configuration served from this machine with a
// new Japanese level label shows it.
//   node tests/e2e/web_languages.mjs DIST_DIR OUT_DIR
// The languages run as pages of one browser, a few at a time (LANGUAGE_JOBS, 3); LANGS=ja,ar
// runs only those. Screenshots go to OUT_DIR; SHEET=FILE also composes them into one sheet
// (eleven rows of three), e.g. SHEET=docs/screenshots/languages.png.
import { createServer } from 'node:http';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fail, launch, openGame, phoneContext, requireBundle, root, startServer } from './harness.mjs';
import { composeSheet } from '../../tools/web/sheet.mjs';

const dist = resolve(process.argv[2] ?? join(root, 'build/web/dist'));
const out = resolve(process.argv[3] ?? join(root, 'build/e2e/web-languages'));
const chromium = await requireBundle(dist);
mkdirSync(out, { recursive: true });

const ALL = ['en', 'ru', 'de', 'fr', 'es', 'it', 'pt', 'ja', 'zh', 'ko', 'ar'];
const LANGUAGES = process.env.LANGS ? process.env.LANGS.split(',') : ALL;
const JOBS = Math.max(1, Number(process.env.LANGUAGE_JOBS ?? 3) || 3);
const PACKS = { ar: ['arabic.ttf'], ja: ['cjk-ja.otf'], zh: ['cjk-zh.otf'], ko: ['cjk-ko.otf'] };
const SCREENS = ['main', 'settings', 'level complete'];
// Every wait is for the page's state, long enough for a crowded machine's slow frames.
const WAIT = 30000;
// Software rendering is slow: the checks run at 1 device pixel per CSS pixel, a sheet's
// pictures at 2.
const DPR = process.env.SHEET ? 2 : 1;

const config = JSON.parse(readFileSync(join(root, 'assets/config/remote_config_tbtandroid_0.1.0.json'), 'utf8'));
const messages = new Map(config.game_messages.map((m) => [m.code, m]));
// The text of a key as the game shows it: the language's own, English where that is empty,
// "{1}" ... filled with the values.
function translator(lang) {
  return (key, ...values) => {
    const m = messages.get(key);
    if (!m) throw new Error(`the configuration has no message "${key}"`);
    let text = m[`text_${lang}`] || m.text_en;
    values.forEach((v, i) => { text = text.replaceAll(`{${i + 1}}`, String(v)); });
    return text;
  };
}

// What each text on the screens shows, from its key; `optional` ones may be absent (the
// skip button comes after 10 s of play with a video ready). The consent dialog wraps its
// texts itself, so there the line breaks are not compared.
const wrapped = (key) => ({ wrapped: true, text: (t) => t(key) });
const optional = (key) => ({ optional: true, text: (t) => t(key) });
const LABELS = {
  consent: {
    'ConsentDialog/Panel/Title': (t) => t('gdpr_popup_title'),
    'ConsentDialog/Panel/TextTop': wrapped('gdpr_popup_text_top'),
    'ConsentDialog/Panel/AcceptLabel': wrapped('gdpr_popup_button_accept'),
    'ConsentDialog/Panel/TextBottom': wrapped('gdpr_popup_text_bottom'),
    'ConsentDialog/Panel/Ok': (t) => t('gdpr_popup_button_ok'),
    'ConsentDialog/declineButton': (t) => t('gdpr_popup_button_decline'),
  },
  main: {
    'MainScreen/currentLevel': (t, s) => `${t('lvlText')} ${s.progress.level}`,
    'MainScreen/skipRoot/face/label': optional('skipBtn'),
    'MainScreen/tutorial': optional('tutorialTouchText'),
  },
  settings: {
    'SettingsPopup/title': (t) => t('settingsText'),
    'SettingsPopup/soundLabel': (t) => t('soundText'),
    'SettingsPopup/vibroLabel': (t) => t('vibroText'),
    'SettingsPopup/privacyLabel': (t) => t('privacyText'),
    'SettingsPopup/privacyButton/face/label': (t) => t('privacyBtn'),
  },
  'level complete': {
    'CongratScreen/levelCompleteText': (t, s) => t('lvlComplete', s.progress.level),
    'CongratScreen/claimBtnText': (t) => t('claimBtn'),
    'CongratScreen/_socFbRoot/face/label': (t) => t('socFollowBtn'),
    'CongratScreen/_socInstaRoot/face/label': (t) => t('socLikeBtn'),
    'CongratScreen/noThxRoot/label': optional('noThanksBtn'),
  },
};
// The demo ad network's own texts stand for an advertiser's and are not the game's; the
// loading screen's title is the game's name in every language (on a slow page the consent
// dialog may come while it still shows).
const NOT_OURS = /^((DemoAd|KitBanner)\/|LoadingScreen\/title$)/;

// Every visible text of the screen: a known label reads its translation; any other text with
// a letter in it is a label no translation covers.
function checkTexts(lang, screen, s) {
  const t = translator(lang);
  const labels = LABELS[screen];
  // The dialog and the popup show over the main screen.
  const under = screen === 'consent' || screen === 'settings' ? LABELS.main : {};
  const seen = new Set();
  for (const w of s.widgets ?? []) {
    if (!w.text || NOT_OURS.test(w.path)) continue;
    const entry = labels[w.path] ?? under[w.path];
    if (!entry) {
      if (/\p{L}/u.test(w.text)) fail(`${lang} ${screen}: ${w.path} shows ${JSON.stringify(w.text)}, no translated label`);
      continue;
    }
    seen.add(w.path);
    const label = typeof entry === 'function' ? { text: entry } : entry;
    const unwrap = (text) => (label.wrapped ? text.replace(/\s+/g, '') : text);
    const expected = unwrap(label.text(t, s)), shown = unwrap(w.text);
    if (shown !== expected) fail(`${lang} ${screen}: ${w.path} shows ${JSON.stringify(w.text)}, not ${JSON.stringify(expected)}`);
  }
  for (const [path, entry] of Object.entries(labels))
    if (!entry.optional && !seen.has(path)) fail(`${lang} ${screen}: no ${path} on the screen`);
  if (s.ui.missingGlyphs !== 0) fail(`${lang} ${screen}: ${s.ui.missingGlyphs} characters drawn as boxes`);
}

const solution = JSON.parse(readFileSync(join(root, 'assets/levels/ordinary/000.json'), 'utf8')).solution;
const { url, server } = await startServer(dist);
const browser = await launch(chromium);

// Waits until nothing on the screen moves and every glyph of its texts is drawn: no popup or
// screen sliding, `path` at the same place over two frames, no font pack on its way and no
// glyph waiting to be made, all still true one frame later (a glyph made after a frame is
// drawn by the next one).
async function still(game, path, timeout = WAIT) {
  const ends = Date.now() + timeout;
  let last = null;
  while (Date.now() < ends) {
    const [s, frames] = await game.page.evaluate(() => [window.tumble.state(), window.tumble.stats().frames]);
    const w = (s.widgets ?? []).find((x) => x.path === path);
    const quiet = w && !s.ui.popupInTransition && !s.ui.inTransition && !s.ui.fontsPending && s.ui.glyphsPending === 0;
    const at = quiet ? JSON.stringify(w.rect) : null;
    if (at && last && at === last.at && frames >= last.frames + 2) return s;
    if (!last || at !== last.at) last = { at, frames };
    await game.page.waitForTimeout(60);
  }
  fail(`${path} never stood still with its text drawn: ${JSON.stringify((await game.state()).ui)}`);
  return null;
}

// One screen: wait for it, check its texts, keep its screenshot.
async function look(game, lang, screen, path) {
  const s = await still(game, path);
  if (!s) return null;
  checkTexts(lang, screen, s);
  const shot = await game.page.screenshot();
  writeFileSync(join(out, `${screen.replace(' ', '-')}-${lang}.png`), shot);
  return shot;
}

async function language(lang) {
  const started = Date.now();
  const context = await phoneContext(browser, 390, 844, DPR);
  const fonts = [];
  let shaper = false;
  context.on('request', (r) => {
    const m = /\/fonts\/([^/?]+)$/.exec(r.url());
    if (m) fonts.push(m[1]);
    if (/\/hb\.wasm$/.test(r.url())) shaper = true;
  });
  try {
    const game = await openGame(context, `${url}?lang=${lang}&gdpr=apply&seed=1`);
    game.page.on('crash', () => fail(`${lang}: the page crashed`));
    if (!(await game.until(() => window.tumble.state().consentShown === true, null, WAIT)))
      return fail(`${lang}: the consent dialog did not show`);
    const consent = await still(game, 'ConsentDialog/Panel/Ok');
    if (!consent) return;
    checkTexts(lang, 'consent', consent);
    await game.tap('ConsentDialog/Panel/Tick');
    if (!(await game.until(() => (window.tumble.state().widgets ?? [])
      .some((w) => w.path === 'ConsentDialog/Panel/Ok' && w.interactable), null, WAIT)))
      return fail(`${lang}: the consent's tick did not make its button usable`);
    await game.tap('ConsentDialog/Panel/Ok');
    if (!(await game.until(() => { const s = window.tumble.state(); return !s.consentShown && s.settled; }, null, WAIT)))
      return fail(`${lang}: the main screen did not come after the consent`);

    const shots = [await look(game, lang, 'main', 'MainScreen/currentLevel')];
    await game.tap('MainScreen/settingsButton');
    if (!(await game.until(() => window.tumble.state().ui.popup === 'SettingsPopup', null, WAIT)))
      return fail(`${lang}: the settings did not open`);
    shots.push(await look(game, lang, 'settings', 'SettingsPopup/closeButton'));
    await game.tap('SettingsPopup/closeButton');
    if (!(await game.until(() => { const s = window.tumble.state(); return s.ui.popup === null && s.settled; }, null, WAIT)))
      return fail(`${lang}: the settings did not close`);

    for (const move of solution) {
      await game.until(() => window.tumble.state().settled, null, WAIT);
      await game.swipe(move);
    }
    if (!(await game.until(() => window.tumble.state().ui.screen === 'Congrat', null, WAIT)))
      return fail(`${lang}: no level-complete screen after ${solution}`);
    shots.push(await look(game, lang, 'level complete', 'CongratScreen/claimButton'));

    // The page says which packs its language needs; it fetches those and no others.
    const expected = [...(await game.page.evaluate(() => window.tumble.state().ui.fontPacks))].sort();
    if (JSON.stringify([...new Set(fonts)].sort()) !== JSON.stringify(expected))
      fail(`${lang}: fetched the font packs ${JSON.stringify(fonts)}, expected ${JSON.stringify(expected)}`);
    // A Latin-script page needs only the accents; every other one its script's own pack.
    if (lang === 'en' && JSON.stringify(expected) !== '["latin.ttf"]')
      fail(`en: the page asks for the font packs ${JSON.stringify(expected)}, not only latin.ttf`);
    for (const pack of PACKS[lang] ?? [])
      if (!expected.includes(pack)) fail(`${lang}: the page's font packs ${JSON.stringify(expected)} lack ${pack}`);
    if (shaper && lang !== 'ar') fail(`${lang}: the page fetched the shaper (hb.wasm), which only Arabic needs`);
    if (game.errors.length) fail(`${lang}: page errors ${game.errors.join(' | ')}`);
    console.log(`${lang}: ${Date.now() - started} ms`);
    return shots;
  } finally {
    await context.close();
  }
}

// A label that reaches the page at run time, in characters the build never saw on a main screen.
async function servedLabel() {
  const DOCUMENT = JSON.stringify({ game_messages: [{ code: 'lvlText', text_en: 'LEVEL', text_ja: 'ステージ' }] });
  const service = createServer((req, res) => {
    res.writeHead(200, { 'Content-Type': 'application/json', 'Access-Control-Allow-Origin': '*' });
    res.end(DOCUMENT);
  });
  await new Promise((done) => service.listen(0, '127.0.0.1', done));
  const configUrl = encodeURIComponent(`http://127.0.0.1:${service.address().port}/v1/`);
  const context = await phoneContext(browser, 390, 844, DPR);
  try {
    const game = await openGame(context, `${url}?lang=ja&gdpr=never&config-url=${configUrl}`);
    const shown = await game.until(() => (window.tumble.state().widgets ?? [])
      .some((w) => w.path === 'MainScreen/currentLevel' && w.text.startsWith('ステージ')), null, WAIT);
    if (!shown) fail(`the Japanese level label did not show: ${JSON.stringify(await game.widget('MainScreen/currentLevel'))}`);
    const s = await still(game, 'MainScreen/currentLevel');
    writeFileSync(join(out, 'main-ja-config.png'), await game.page.screenshot());
    if (s && s.ui.missingGlyphs !== 0) fail(`the Japanese label: ${s.ui.missingGlyphs} characters drawn as boxes`);
  } finally {
    await context.close();
    service.close();
  }
}

const started = Date.now();
const rows = new Map();
try {
  const queue = [...LANGUAGES.map((lang) => async () => rows.set(lang, await language(lang))), servedLabel];
  await Promise.all(Array.from({ length: JOBS }, async () => {
    while (queue.length) {
      const job = queue.shift();
      try {
        await job();
      } catch (e) {
        fail(String(e?.stack ?? e));
      }
    }
  }));
  if (process.env.SHEET) {
    const sheet = resolve(process.env.SHEET);
    await composeSheet(browser, {
      columns: SCREENS,
      rows: LANGUAGES.map((lang) => ({ name: lang, cells: rows.get(lang) ?? [null, null, null] })),
    }, sheet);
    console.log(`the sheet: ${sheet}`);
  }
} finally {
  await browser.close();
  server.kill();
}
console.log(process.exitCode ? 'web languages: FAILED'
  : `web languages: ${LANGUAGES.length} languages checked in ${Math.round((Date.now() - started) / 1000)} s, screenshots in ${out}`);
