// Browser test of the letters that need more than the bundle: with ?lang=ar the page fetches
// the shaper (hb.wasm) after its first frame and the main screen's Arabic labels come out
// glyph for glyph as HarfBuzz's own command-line tool shapes them in the same font pack; a
// Japanese player never fetches the shaper. The packs and the shaper a first visit fetched
// (before the offline copy took the page) are kept offline: a reload without the network
// still shapes the Arabic and shows the Japanese with no character drawn as a box. A shaper
// that cannot be fetched leaves the Arabic unjoined, with one warning line.
//   node tests/e2e/web_fonts.mjs DIST_DIR OUT_DIR
import { spawnSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fail, launch, openGame, phoneContext, requireBundle, root, startServer } from './harness.mjs';

const dist = resolve(process.argv[2] ?? join(root, 'build/web/dist'));
const out = resolve(process.argv[3] ?? join(root, 'build/e2e/web-fonts'));
const chromium = await requireBundle(dist);
mkdirSync(out, { recursive: true });
const ARABIC = /[\u0600-\u06FF]/;

// What HarfBuzz's own tool gives for one right-to-left run in the page's Arabic pack: "12|7|...".
function toolGlyphs(text) {
  const run = spawnSync('hb-shape', [`--font-file=${join(dist, 'fonts/arabic.ttf')}`, '--direction=rtl',
    '--no-glyph-names', '--no-positions', '--no-clusters', text], { encoding: 'utf8' });
  if (run.status !== 0) return `(hb-shape failed: ${run.error ?? run.stderr})`;
  return run.stdout.trim().replace(/^\[|\]$/g, '');
}

// The names of the files in the page's offline copy.
const kept = (page) => page.evaluate(async () => {
  const names = [];
  for (const key of (await caches.keys()).filter((k) => k.startsWith('tumbletile-')))
    for (const r of await (await caches.open(key)).keys()) names.push(new URL(r.url).pathname.replace(/^\//, ''));
  return names;
});

// Waits until the offline copy holds every one of `want`.
async function keptOffline(game, want, when) {
  let names = [];
  for (let i = 0; i < 40; ++i) {
    names = await kept(game.page);
    if (want.every((n) => names.includes(n))) return;
    await game.page.waitForTimeout(500);
  }
  fail(`${when}: not kept offline: ${want.filter((n) => !names.includes(n)).join(', ')} (kept: ${names.join(', ')})`);
}

// The glyphs of a new screen are made a few per frame: wait until the picture stops changing.
async function settledShot(game) {
  let last = null;
  for (let i = 0; i < 40; ++i) {
    const shot = await game.page.screenshot();
    if (last && shot.equals(last)) return shot;
    last = shot;
    await game.page.waitForTimeout(400);
  }
  return last;
}

// The Arabic labels on the screen, each shaped on the page as the tool shapes it.
async function checkShaped(game, when, fewest) {
  if (!(await game.until(() => window.tumble.state()?.ui?.screen === 'Main' &&
      window.tumble.shaped('\u0627')?.shaping === true, null, 30000)))
    return fail(`${when}: the shaper did not arrive on the main screen`);
  const labels = (await game.state()).widgets.filter((w) => ARABIC.test(w.text ?? ''));
  if (labels.length < fewest) return fail(`${when}: only ${labels.length} Arabic labels`);
  let runs = 0;
  for (const label of labels) {
    const shaped = await game.page.evaluate((text) => window.tumble.shaped(text), label.text);
    if (!shaped.runs.length) fail(`${when}: "${label.text}" (${label.path}) was not shaped`);
    for (const run of shaped.runs) {
      ++runs;
      const ours = run.glyphs.join('|');
      const tool = toolGlyphs(run.text);
      if (ours !== tool) fail(`${when}: "${run.text}" of ${label.path} shaped as ${ours}, hb-shape gives ${tool}`);
    }
  }
  console.log(`${when}: ${labels.length} Arabic labels, ${runs} runs shaped as hb-shape shapes them`);
}

// No character drawn as a box once the packs are in and the glyphs made.
async function checkNoBoxes(game, when) {
  const shot = await settledShot(game);
  const s = await game.state();
  if (s.ui.missingGlyphs !== 0) fail(`${when}: ${s.ui.missingGlyphs} characters drawn as boxes`);
  if (game.errors.length) fail(`${when}: page errors ${game.errors.join(' | ')}`);
  return shot;
}

const { url, server } = await startServer(dist);
const browser = await launch(chromium);
try {
  // Arabic: the shaper after the first frame, then kept offline with the pack.
  {
    const context = await phoneContext(browser, 390, 844, 3);
    const fetched = [];
    context.on('request', (r) => fetched.push(new URL(r.url()).pathname));
    let game = await openGame(context, `${url}?lang=ar&gdpr=never&level=3`);
    await checkShaped(game, 'ar main screen', 1);
    writeFileSync(join(out, 'phone-main-ar.png'), await checkNoBoxes(game, 'ar'));
    await game.tap('MainScreen/settingsButton');
    if (!(await game.until(() => { const u = window.tumble.state().ui; return u.popup === 'SettingsPopup' && !u.popupInTransition; }, null, 10000)))
      fail('ar: the settings popup did not open');
    await checkShaped(game, 'ar settings', 3);
    writeFileSync(join(out, 'phone-settings-ar.png'), await checkNoBoxes(game, 'ar settings'));
    if (!fetched.some((p) => p.endsWith('/hb.wasm'))) fail('ar: the shaped labels came without fetching hb.wasm');
    if (!(await game.until(() => navigator.serviceWorker.controller !== null, null, 20000)))
      fail('ar: no service worker took the page');
    await keptOffline(game, ['hb.wasm', 'fonts/arabic.ttf'], 'ar');
    await context.setOffline(true);
    await game.page.close();
    game = await openGame(context, `${url}?lang=ar&gdpr=never&level=3`);
    await checkShaped(game, 'ar offline', 1);
    await checkNoBoxes(game, 'ar offline');
    await context.close();
  }

  // Japanese: no shaper; the CJK pack fetched before the offline copy existed is kept.
  {
    const context = await phoneContext(browser, 390, 844, 1);
    const fetched = [];
    context.on('request', (r) => fetched.push(new URL(r.url()).pathname));
    const packs = [];
    context.on('response', (r) => { if (r.ok() && r.url().endsWith('/fonts/cjk-ja.otf')) packs.push(r.url()); });
    // Boxes are only counted once the pack has come (or failed): wait for it first.
    const packCame = async (n, when) => {
      for (let i = 0; i < 60 && packs.length < n; ++i) await new Promise((done) => setTimeout(done, 250));
      if (packs.length < n) fail(`${when}: the Japanese pack did not come`);
    };
    let game = await openGame(context, `${url}?lang=ja&gdpr=never&level=3`);
    if (!(await game.until(() => window.tumble.state()?.ui?.screen === 'Main', null, 30000))) fail('ja: no main screen');
    await packCame(1, 'ja');
    const before = (await game.state()).widgets.map((w) => w.text).filter(Boolean);
    await checkNoBoxes(game, 'ja');
    if (fetched.some((p) => p.endsWith('/hb.wasm'))) fail('ja: the page fetched the shaper, which Japanese does not need');
    if (!(await game.until(() => navigator.serviceWorker.controller !== null, null, 20000)))
      fail('ja: no service worker took the page');
    await keptOffline(game, ['fonts/cjk-ja.otf'], 'ja');
    await context.setOffline(true);
    await game.page.close();
    game = await openGame(context, `${url}?lang=ja&gdpr=never&level=3`);
    if (!(await game.until(() => window.tumble.state()?.ui?.screen === 'Main', null, 30000))) fail('ja offline: no main screen');
    await packCame(2, 'ja offline');
    const japanese = (await game.state()).widgets.filter((w) => /[\u3040-\u30FF\u4E00-\u9FFF]/.test(w.text ?? ''));
    if (!japanese.length) fail(`ja offline: no Japanese label on the main screen (${before.join(' | ')})`);
    writeFileSync(join(out, 'phone-main-ja-offline.png'), await checkNoBoxes(game, 'ja offline'));
    await context.close();
  }

  // Offline after an English visit, Japanese has no pack to draw with: the texts stand in
  // English, never as boxes, until the network is back and the pack arrives.
  {
    const context = await phoneContext(browser, 390, 844, 1);
    let game = await openGame(context, `${url}?gdpr=never&level=3`);
    if (!(await game.until(() => navigator.serviceWorker.controller !== null, null, 20000)))
      fail('en: no service worker took the page');
    await context.setOffline(true);
    await game.page.close();
    game = await openGame(context, `${url}?lang=ja&gdpr=never&level=3`);
    if (!(await game.until(() => { const s = window.tumble.state(); return s?.ui?.screen === 'Main' && s.ui.textsInEnglish === true; }, null, 30000)))
      fail('ja offline, never fetched: English did not stand in');
    // The browser's own lines for the refused requests are no fault of the page.
    game.errors.splice(0, game.errors.length, ...game.errors.filter((e) => !e.startsWith('Failed to load resource')));
    // The labels follow the stand-in on the game's next step, not in the same one.
    const english = () => /^LEVEL \d+$/.test(
      (window.tumble.state().widgets ?? []).find((w) => w.path === 'MainScreen/currentLevel')?.text ?? '');
    if (!(await game.until(english, null, 10000))) {
      const label = (await game.widget('MainScreen/currentLevel'))?.text;
      fail(`ja offline, never fetched: the level label reads ${JSON.stringify(label)}`);
    }
    writeFileSync(join(out, 'phone-main-ja-no-pack.png'), await checkNoBoxes(game, 'ja offline, never fetched'));
    if ((await game.state()).ui.language !== 'ja') fail('ja offline: the language asked for was forgotten');
    await context.setOffline(false);
    if (!(await game.until(() => window.tumble.state().ui.textsInEnglish === false, null, 20000)))
      fail('ja back online: the pack did not arrive, English stayed');
    const back = (await game.widget('MainScreen/currentLevel'))?.text ?? '';
    if (!/[\u3040-\u30FF\u4E00-\u9FFF]/.test(back)) fail(`ja back online: the level label reads ${JSON.stringify(back)}`);
    game.errors.splice(0, game.errors.length, ...game.errors.filter((e) => !e.startsWith('Failed to load resource')));
    await checkNoBoxes(game, 'ja back online');
    await keptOffline(game, ['fonts/cjk-ja.otf'], 'ja back online');
    await context.close();
  }

  // A shaper that cannot be fetched: one warning line, the Arabic stays readable unjoined.
  {
    const context = await phoneContext(browser, 390, 844, 1);
    await context.route('**/hb.wasm', (route) => route.abort());
    const warnings = [];
    context.on('page', (page) => page.on('console', (m) => {
      if (m.type() === 'warning' && m.text().includes('hb.wasm')) warnings.push(m.text());
    }));
    const game = await openGame(context, `${url}?lang=ar&gdpr=never&level=3`);
    if (!(await game.until(() => window.tumble.state()?.ui?.screen === 'Main', null, 30000))) fail('ar without hb.wasm: no main screen');
    for (let i = 0; i < 40 && !warnings.length; ++i) await game.page.waitForTimeout(250);
    // The browser's own line for the refused request is no fault of the page.
    game.errors.splice(0, game.errors.length, ...game.errors.filter((e) => !e.startsWith('Failed to load resource')));
    await checkNoBoxes(game, 'ar without hb.wasm');
    const level = (await game.state()).widgets.find((w) => ARABIC.test(w.text ?? ''));
    const shaped = level && (await game.page.evaluate((text) => window.tumble.shaped(text), level.text));
    if (!shaped || shaped.shaping || shaped.runs.length) fail(`ar without hb.wasm: expected unshaped text, got ${JSON.stringify(shaped)}`);
    if (warnings.length !== 1) fail(`ar without hb.wasm: expected one warning line, got ${JSON.stringify(warnings)}`);
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}
