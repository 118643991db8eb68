// Browser test of the page offline: a first visit leaves a service worker with the whole
// bundle in one versioned cache and an installable page (manifest, PNG icons); with the
// network switched off a reload still starts, the shop and gallery pictures and the picture
// levels (fetched after the first frame) arrive from the cache too, level 1 is won by touch
// swipes and so is a picture level opened from the address (its levels fetched before the
// start). A changed
// bundle is taken into use on the next start and the old cache is removed.
//   node tests/e2e/web_offline.mjs DIST_DIR OUT_DIR
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fail, launch, openGame, phoneContext, requireBundle, root, startServer } from './harness.mjs';

const dist = resolve(process.argv[2] ?? join(root, 'build/web/dist'));
const out = resolve(process.argv[3] ?? join(root, 'build/e2e/web-offline'));
const chromium = await requireBundle(dist);
mkdirSync(out, { recursive: true });
const level1 = JSON.parse(readFileSync(join(root, 'assets/levels/ordinary/000.json'), 'utf8'));
const picture1 = JSON.parse(readFileSync(join(root, 'assets/levels/picture/000.json'), 'utf8'));

// A copy of the bundle, so the test can publish a new version of it.
const served = mkdtempSync(join(tmpdir(), 'tumble-offline-'));
cpSync(dist, served, { recursive: true });
const { url, server } = await startServer(served);
const browser = await launch(chromium);

const cacheNames = (page) => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('tumbletile-')));
const controlled = (game) => game.until(() => navigator.serviceWorker.controller !== null, null, 15000);

try {
  const context = await phoneContext(browser, 390, 844, 1);
  let game = await openGame(context, url);
  if (!(await game.until(() => window.tumble.state()?.picturesLoaded === true, null, 15000)))
    fail('the shop and gallery pictures did not arrive after the first frame');
  if (!(await controlled(game))) fail('no service worker took the page after the first visit');
  const cdp = await context.newCDPSession(game.page);
  // The test's browser profile is an incognito one, which is no fault of the page.
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  const installErrors = installabilityErrors.filter((e) => e.errorId !== 'in-incognito');
  if (installErrors.length) fail(`the page is not installable: ${JSON.stringify(installErrors)}`);
  const first = await cacheNames(game.page);
  if (first.length !== 1) fail(`expected one offline cache, found ${JSON.stringify(first)}`);
  const cached = await game.page.evaluate(async (name) => (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.split('/').pop()), first[0]);
  for (const file of ['index.html', 'tumble.js', 'tumble.wasm', 'tumble.deferred.wasm', 'tumble.data', 'manifest.webmanifest', 'icon-192.png',
    'sponges_atlas.png', 'closed_atlas.png', 'picture.pack', 'ordinary.pack', 'ui_icons_atlas.png', 'ui_icons_atlas.json'])
    if (!cached.includes(file)) fail(`${file} is not kept offline (cached: ${cached.join(', ')})`);
  if (cached.includes('icon-512.png')) fail('the install-time icon is downloaded for offline play');

  // Offline: the page starts from the cache and level 1 is played to the end.
  await context.setOffline(true);
  await game.page.close();
  game = await openGame(context, url);
  if (!(await game.until(() => window.tumble.state()?.ui?.screen === 'Main', null, 15000))) fail('offline, the main screen did not come');
  if ((await game.state()).level !== 1) fail(`offline, expected level 1, the page reports ${(await game.state()).level}`);
  if (!(await game.until(() => window.tumble.state().picturesLoaded === true, null, 15000)))
    fail('offline, the shop and gallery pictures did not arrive from the offline copy');
  for (const move of level1.solution) {
    const before = JSON.stringify((await game.state()).footprint);
    await game.swipe(move);
    if (!(await game.until((b) => JSON.stringify(window.tumble.state().footprint) !== b, before)))
      fail(`offline, the swipe ${move} did not roll`);
    await game.page.waitForTimeout(320);  // the move cooldown
  }
  if (!(await game.until(() => window.tumble.state().complete === true))) fail('offline, level 1 was not won by its solution');
  await game.page.screenshot({ path: join(out, 'offline-won.png') });
  if (game.errors.length) fail(`page errors offline: ${game.errors.join(' | ')}`);

  // Offline, a picture level from the address: its levels come from the offline copy first.
  await game.page.close();
  game = await openGame(context, `${url}?picture=1&ads=none`);
  if (!(await game.until(() => window.tumble.state()?.ui?.screen === 'Main', null, 15000))) fail('offline, the picture level did not come');
  for (const move of picture1.solution) {
    const before = JSON.stringify((await game.state()).footprint);
    await game.swipe(move);
    if (!(await game.until((b) => JSON.stringify(window.tumble.state().footprint) !== b, before)))
      fail(`offline, the swipe ${move} on the picture level did not roll`);
    await game.page.waitForTimeout(320);
  }
  if (!(await game.until(() => window.tumble.state().progress.wonPictures.length === 1, null, 5000)))
    fail(`offline, the picture level was not won: ${JSON.stringify((await game.state()).progress)}`);
  if (game.errors.length) fail(`page errors offline on the picture level: ${game.errors.join(' | ')}`);

  // A new bundle: seen on the next visit, in use from the start after it, old cache gone.
  await context.setOffline(false);
  const sw = join(served, 'sw.js');
  writeFileSync(sw, readFileSync(sw, 'utf8').replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-next'"));
  await game.page.close();
  game = await openGame(context, url);
  await game.page.evaluate(async () => { const r = await navigator.serviceWorker.getRegistration(); await r.update(); });
  if (!(await game.until(async () => !!(await navigator.serviceWorker.getRegistration())?.waiting, null, 15000)))
    fail('the new bundle was not installed beside the one in use');
  await game.page.close();
  game = await openGame(context, url);
  if (!(await game.until(async () => (await caches.keys()).filter((k) => k.startsWith('tumbletile-')).length === 1 &&
      (await caches.keys()).some((k) => k.endsWith('-next')), null, 15000)))
    fail(`the next start did not switch to the new bundle alone: ${JSON.stringify(await cacheNames(game.page))}`);
  await context.close();
} catch (e) {
  fail(e.stack ?? String(e));
} finally {
  await browser.close();
  server.kill();
  rmSync(served, { recursive: true, force: true });
}
