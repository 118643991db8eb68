// Browser test of text in every language: for each of the eleven, the page as a phone with
// ?lang=xx shows the consent dialog and the main screen in that language with no character
// drawn as a box, having fetched only the font packs the language needs (a Latin player just
// the small display pack); a sheet of all eleven goes to OUT/languages.png. Then a
// configuration served from this machine with a new Japanese level label shows it.
//   node tests/e2e/web_languages.mjs DIST_DIR OUT_DIR
import { createServer } from 'node:http';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fail, launch, openGame, phoneContext, requireBundle, root, startServer } from './harness.mjs';

const dist = resolve(process.argv[2] ?? join(root, 'build/web/dist'));
const out = resolve(process.argv[3] ?? join(root, 'build/e2e/web-languages'));
const chromium = await requireBundle(dist);
mkdirSync(out, { recursive: true });
const config = JSON.parse(readFileSync(join(root, 'assets/config/remote_config_tbtandroid_0.1.0.json'), 'utf8'));
const title = Object.fromEntries(Object.entries(config.game_messages.find((m) => m.code === 'gdpr_popup_title'))
  .filter(([k]) => k.startsWith('text_')).map(([k, v]) => [k.slice(5), v]));

const LANGUAGES = ['en', 'ru', 'de', 'fr', 'es', 'it', 'pt', 'ja', 'zh', 'ko', 'ar'];
const PACKS = { ru: [], ar: ['arabic.ttf'], ja: ['cjk-ja.otf'], zh: ['cjk-zh.otf'], ko: ['cjk-ko.otf'] };
const { url, server } = await startServer(dist);
const browser = await launch(chromium);
const shots = [];

// The glyphs of a new screen are made a few per frame: wait until the picture stops changing.
async function settledShot(game) {
  let last = null;
  for (let i = 0; i < 40; ++i) {
    const shot = await game.page.locator('#canvas').screenshot();
    if (last && shot.equals(last)) return shot;
    last = shot;
    await game.page.waitForTimeout(400);
  }
  return last;
}

for (const lang of LANGUAGES) {
  const context = await phoneContext(browser, 390, 844, 2);
  const fonts = [];
  context.on('request', (r) => { const m = /\/fonts\/([^/?]+)$/.exec(r.url()); if (m) fonts.push(m[1]); });
  const game = await openGame(context, `${url}?lang=${lang}&gdpr=apply&seed=1`);
  if (!(await game.until(() => window.tumble.state().consentShown === true, null, 15000)))
    fail(`${lang}: the consent dialog did not show`);
  const dialogTitle = (await game.state()).widgets.find((w) => w.text === title[lang]);
  if (!dialogTitle) fail(`${lang}: no widget shows the translated title "${title[lang]}"`);
  const shot = await settledShot(game);
  shots.push({ lang, shot });
  writeFileSync(join(out, `consent-${lang}.png`), shot);
  const s = await game.state();
  if (s.ui.missingGlyphs !== 0) fail(`${lang}: ${s.ui.missingGlyphs} characters drawn as boxes`);
  const expected = ['display.ttf', ...(PACKS[lang] ?? [])].sort();
  if (JSON.stringify([...new Set(fonts)].sort()) !== JSON.stringify(expected))
    fail(`${lang}: fetched the font packs ${JSON.stringify(fonts)}, expected ${JSON.stringify(expected)}`);
  if (game.errors.length) fail(`${lang}: page errors ${game.errors.join(' | ')}`);
  await context.close();
}

// One sheet of the eleven dialogs, drawn by the browser itself.
{
  const page = await browser.newPage({ viewport: { width: 6 * 300, height: 2 * 680 }, deviceScaleFactor: 1 });
  const cells = shots.map(({ lang, shot }) =>
    `<figure><img src="data:image/png;base64,${shot.toString('base64')}"><figcaption>${lang}</figcaption></figure>`).join('');
  await page.setContent(`<style>body{margin:0;display:flex;flex-wrap:wrap;background:#223;font:20px sans-serif;color:#fff}
    figure{margin:4px;width:292px}img{width:292px;height:632px;display:block}figcaption{text-align:center}</style>${cells}`);
  await page.screenshot({ path: join(out, 'languages.png'), fullPage: true });
  await page.close();
}

// A label that reaches the page at run time, in characters the build never saw on a main screen.
{
  const DOCUMENT = JSON.stringify({ game_messages: [{ code: 'lvlText', text_en: 'LEVEL', text_ja: 'ステージ' }] });
  const service = createServer((req, res) => {
    res.writeHead(200, { 'Content-Type': 'application/json', 'Access-Control-Allow-Origin': '*' });
    res.end(DOCUMENT);
  });
  await new Promise((done) => service.listen(0, '127.0.0.1', done));
  const configUrl = encodeURIComponent(`http://127.0.0.1:${service.address().port}/v1/`);
  const context = await phoneContext(browser, 390, 844, 2);
  const game = await openGame(context, `${url}?lang=ja&gdpr=never&config-url=${configUrl}`);
  const shown = await game.until(() => (window.tumble.state().widgets ?? [])
    .some((w) => w.path === 'MainScreen/currentLevel' && w.text.startsWith('ステージ')), null, 15000);
  if (!shown) fail(`the Japanese level label did not show: ${JSON.stringify(await game.widget('MainScreen/currentLevel'))}`);
  writeFileSync(join(out, 'main-ja-config.png'), await settledShot(game));
  const s = await game.state();
  if (s.ui.missingGlyphs !== 0) fail(`the Japanese label: ${s.ui.missingGlyphs} characters drawn as boxes`);
  await context.close();
  service.close();
}

await browser.close();
server.kill();
console.log(process.exitCode ? 'web languages: FAILED' : `web languages: ${LANGUAGES.length} languages checked, sheet in ${out}`);
