// Served texts of 20,000 characters each, where consent applies: they are refused, so the
// consent dialog, the main screen's buttons and the settings popup are drawn as with the
// game's own texts (a region of each looks as it does on a page with no service) and work.
//   node tests/e2e/web_long_texts.mjs DIST_DIR
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { fail, launch, openGame, phoneContext, requireBundle, root, startServer } from './harness.mjs';

const dist = resolve(process.argv[2] ?? join(root, 'build/web/dist'));
const chromium = await requireBundle(dist);
const { url, server } = await startServer(dist);
const browser = await launch(chromium);

// Every text of the built-in configuration, 20,000 characters long, in English (the page's
// language; the other languages fall back to it, and the whole answer stays under the
// kit's 1 MB).
const builtIn = JSON.parse(readFileSync(join(root, 'assets/config/remote_config_tbtandroid_0.1.0.json'), 'utf8'));
const long = 'LONG TEXT '.repeat(2000);
const served = {
  ...builtIn,
  game_messages: builtIn.game_messages.map((m) => ({ code: m.code, text_en: long })),
};
const service = createServer((req, res) => {
  res.writeHead(200, { 'Content-Type': 'application/json', 'Access-Control-Allow-Origin': '*' });
  res.end(JSON.stringify(served));
});
await new Promise((done) => service.listen(0, '127.0.0.1', done));
const configUrl = encodeURIComponent(`http://127.0.0.1:${service.address().port}/v1/`);

// A widget's region of the canvas, scaled to 24 x 12 pixels (RGBA).
async function region(game, path) {
  const w = await game.widget(path);
  if (!w) return null;
  return game.page.evaluate((r) => {
    const gl = document.getElementById('canvas');
    const k = gl.width / gl.clientWidth;
    const c = document.createElement('canvas');
    c.width = 24;
    c.height = 12;
    const ctx = c.getContext('2d');
    ctx.drawImage(gl, r[0] * k, r[1] * k, r[2] * k, r[3] * k, 0, 0, c.width, c.height);
    return Array.from(ctx.getImageData(0, 0, c.width, c.height).data);
  }, w.rect);
}
const difference = (a, b) => a.reduce((sum, v, i) => sum + Math.abs(v - b[i]), 0) / a.length;

const idle = () => {
  const s = window.tumble.state();
  return s.ui.popup !== undefined && !s.ui.inTransition && !s.ui.popupInTransition && s.ui.glyphsPending === 0;
};
// The regions of the checked widgets on one page, tapping through the dialog and settings.
async function walk(game, logged) {
  const seen = {};
  if (!(await game.until(() => window.tumble.state().consentShown === true, null, 20000))) fail('no consent dialog');
  await game.until(idle, null, 5000);
  await game.page.waitForTimeout(1500);
  for (const path of ['ConsentDialog/Panel/Ok', 'ConsentDialog/Panel/Tick']) seen[path] = await region(game, path);
  if (!(await game.tap('ConsentDialog/Panel/Tick')) || !(await game.tap('ConsentDialog/Panel/Ok')))
    return seen;
  if (!(await game.until(() => window.tumble.state().consentShown === false, null, 5000))) fail('the consent dialog did not close');
  await game.until(() => window.tumble.state().ui.screen === 'Main' && window.tumble.state().ui.popup === null, null, 10000);
  await game.page.waitForTimeout(1500);
  for (const path of ['MainScreen/settingsButton', 'MainScreen/shopButton', 'MainScreen/galleryButton'])
    seen[path] = await region(game, path);
  await game.tap('MainScreen/settingsButton');
  if (!(await game.until(() => window.tumble.state().ui.popup === 'SettingsPopup' && !window.tumble.state().ui.popupInTransition, null, 5000)))
    fail('the settings popup did not open');
  await game.page.waitForTimeout(500);
  for (const path of ['SettingsPopup/soundToggle', 'SettingsPopup/closeButton']) seen[path] = await region(game, path);
  const sound = (await game.state()).progress.sound;
  await game.tap('SettingsPopup/soundToggle');
  if (!(await game.until((was) => window.tumble.state().progress.sound !== was, sound, 3000))) fail('the sound switch did not answer');
  await game.tap('SettingsPopup/closeButton');
  if (!(await game.until(() => window.tumble.state().ui.popup === null, null, 5000))) fail('the settings popup did not close');
  seen.refused = logged.filter((t) => t.includes('over 1000 characters')).length;
  seen.lines = logged.filter((t) => /config|characters/i.test(t));
  return seen;
}

async function page(address) {
  const context = await phoneContext(browser, 390, 844, 1);
  const game = await openGame(context, address);
  const logged = [];
  game.page.on('console', (m) => logged.push(m.text()));
  const seen = await walk(game, logged);
  await context.close();
  return seen;
}

try {
  const plain = await page(`${url}?gdpr=apply&ads=none`);
  const served20k = await page(`${url}?gdpr=apply&ads=none&config-url=${configUrl}`);
  for (const [path, pixels] of Object.entries(plain)) {
    if (path === 'refused' || path === 'lines') continue;
    if (!pixels || !served20k[path]) {
      fail(`${path} is not on the screen with the long texts`);
      continue;
    }
    const d = difference(pixels, served20k[path]);
    if (d > 12) fail(`${path} is drawn differently with the long texts (mean difference ${d.toFixed(1)} of 255)`);
  }
  if (served20k.refused !== 1)
    fail(`the refused texts were named in ${served20k.refused} lines, not one: ${JSON.stringify(served20k.lines)}`);
} finally {
  await browser.close();
  server.kill();
  service.close();
}
