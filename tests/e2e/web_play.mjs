// Browser test of the web bundle: serves build/web/dist from the real server, opens it in
// headless Chromium as a phone, swipes level 1's solution with touch events and waits for
// the board to be complete, then checks the canvas is not blank and saves a screenshot.
// The page's publisher kit fetches its configuration from a small service on 127.0.0.1
// and, after a reload with the service broken, goes on with the document it cached. A page
// whose ad network never reports and whose kit never gets ready still plays.
//   node tests/e2e/web_play.mjs DIST_DIR OUT_DIR
import { createServer } from 'node:http';
import { mkdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fail, launch, phoneContext, requireBundle, root, startServer } from './harness.mjs';
import { steady } from './levels.mjs';

const dist = resolve(process.argv[2] ?? join(root, 'build/web/dist'));
const out = resolve(process.argv[3] ?? join(root, 'build/e2e'));
const chromium = await requireBundle(dist);

// The service's flow starts with template 3: the main screen comes once the kit is ready,
// so the first board is built from the fetched flow.
const level = JSON.parse(readFileSync(join(root, 'assets/levels/ordinary/003.json'), 'utf8'));
mkdirSync(out, { recursive: true });

// The real server, on a free port.
const { url, server } = await startServer(dist);

// The configuration service: another origin, so it allows the page's cross-origin GET.
const DOCUMENT = JSON.stringify({
  ads_places: [{ place: 'ad_rewarded_skiplevel', group: 'rewarded', status: 'always' }],
  game_settings: { flowJson: '[3,2,1]', bonusFlowJson: '[0]' },
});
let serviceBroken = false, serviceRequests = 0;
const service = createServer((req, res) => {
  ++serviceRequests;
  res.writeHead(serviceBroken ? 500 : 200, { 'Content-Type': 'application/json', 'Access-Control-Allow-Origin': '*' });
  res.end(serviceBroken ? '{"error": "down"}' : DOCUMENT);
});
await new Promise((done) => service.listen(0, '127.0.0.1', done));
const configUrl = encodeURIComponent(`http://127.0.0.1:${service.address().port}/v1/`);

const browser = await launch(chromium);
try {
  const context = await phoneContext(browser);
  const page = await context.newPage();
  const errors = [], logged = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const serviceOrigin = `http://127.0.0.1:${service.address().port}`;
  page.on('console', (m) => {
    // The browser reports the broken service's 500 itself; the kit's answer to it is checked.
    const fromService = serviceBroken && (m.location().url ?? '').startsWith(serviceOrigin);
    if (m.type() === 'error' && !fromService) errors.push(m.text());
    else logged.push(m.text());
  });
  // The kit reaches Done within 5 s and a check; the page's log names the document in force.
  const kitDone = async (source) => {
    await page.waitForFunction(() => window.tumble.state().kitDoneMs >= 0, null, { timeout: 10000 })
      .catch(() => fail('the publisher kit did not reach Done'));
    if (!logged.some((t) => t.includes(`(configuration: ${source})`)))
      fail(`the kit did not go on with the ${source} document: ${logged.filter((t) => t.includes('kit')).join(' | ')}`);
    return (await page.evaluate(() => window.tumble.state().kitDoneMs));
  };

  // The stored level may be anything on a reused profile: ask for level 1.
  await page.goto(`${url}?level=1&config-url=${configUrl}`);
  await page.waitForFunction(() => window.tumble && window.tumble.ready === true, null, { timeout: 30000 });
  // Touch swipes through the browser's own input pipeline.
  const cdp = await context.newCDPSession(page);
  const box = await page.locator('#canvas').boundingBox();
  const cx = box.x + box.width / 2, cy = box.y + box.height * 0.6;
  const vectors = { R: [1, 0], L: [-1, 0], U: [0, -1], D: [0, 1] };
  // Swipes once and waits for the roll to the new footprint, then until a swipe is taken again.
  const state = () => page.evaluate(() => window.tumble.state());
  const roll = async (move) => {
    const before = JSON.stringify((await state()).footprint);
    const [dx, dy] = vectors[move.toUpperCase()];
    const point = (k) => [{ x: cx + dx * 90 * k, y: cy + dy * 90 * k, id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
    for (let k = 1; k <= 5; ++k) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(k / 5) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForFunction((b) => JSON.stringify(window.tumble.state().footprint) !== b, before, { timeout: 5000 });
    // A won board takes no more swipes, so it never settles.
    await page.waitForFunction(() => { const t = window.tumble.state(); return t.settled === true || t.complete === true; },
      null, { timeout: 5000, polling: 50 });
  };
  // Ready means the board takes swipes: the first move, sent at once, rolls.
  await roll(level.solution[0]).catch(() => fail('a swipe sent the moment the page was ready did not roll'));
  let s = await state();
  const readyMs = await page.evaluate(() => window.tumble.readyAt);
  console.log(`first interactive frame ${Math.round(readyMs)} ms after navigation`);
  console.log(`publisher kit done ${Math.round(await kitDone('network'))} ms after the game started`);
  if (serviceRequests !== 1) fail(`the service was asked ${serviceRequests} times, not once`);
  // The bundle's data carries the skin and gallery pictures.
  const missing = logged.filter((t) => t.includes('has no pictures'));
  if (missing.length) fail(`picture atlases missing from the bundle: ${missing.join(' | ')}`);

  // The board the first move rolled on is level 1's, on the main screen.
  await page.waitForFunction(() => window.tumble.state()?.ui?.screen === 'Main', null, { timeout: 15000 })
    .catch(() => fail('the main screen did not come'));
  s = await state();
  if (s.level !== 1) fail(`expected level 1, the page reports ${s.level}`);
  if (s.painted.length !== level.rows || s.painted[0].length !== level.columns)
    fail(`board is ${s.painted.length}x${s.painted[0].length}, level 1 is ${level.rows}x${level.columns}`);
  // The hooks are read-only.
  const readOnly = await page.evaluate(() => { try { window.tumble.ready = false; } catch (e) {} return window.tumble.ready; });
  if (readOnly !== true) fail('window.tumble.ready could be overwritten');

  for (const move of level.solution.slice(1)) {
    await roll(move);  // every move of a solution rolls
    s = await state();
  }
  await page.waitForFunction(() => window.tumble.state().complete === true, null, { timeout: 5000 })
    .catch(() => fail(`level 1 not complete after its solution: ${JSON.stringify(s)}`));

  // Not blank: count pixels unlike their row's left-most pixel (the sky is a gradient).
  const differing = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = c.width;
    copy.height = c.height;
    const g = copy.getContext('2d');
    g.drawImage(c, 0, 0);
    const d = g.getImageData(0, 0, copy.width, copy.height).data;
    let n = 0;
    for (let y = 0; y < copy.height; ++y) {
      const row = y * copy.width * 4;
      for (let x = 0; x < copy.width; ++x) {
        const i = row + x * 4;
        if (Math.abs(d[i] - d[row]) + Math.abs(d[i + 1] - d[row + 1]) + Math.abs(d[i + 2] - d[row + 2]) > 24) ++n;
      }
    }
    return n / (d.length / 4);
  });
  console.log(`${(differing * 100).toFixed(1)}% of the canvas differs from the background`);
  if (differing < 0.02) fail('the canvas is blank');
  console.log(`frame figures: ${JSON.stringify(await page.evaluate(() => window.tumble.stats()))}`);
  await page.screenshot({ path: join(out, 'phone.png') });

  // The won level's claim moves the flow on to level 2; the page keeps it across a reload.
  await page.waitForFunction(() => (window.tumble.state().widgets ?? []).some((w) => w.path === 'CongratScreen/claimButton'),
    null, { timeout: 10000 }).catch(() => fail('the level-complete screen did not offer its claim'));
  // The screen slides in: a tap before the button stands still can miss it.
  if (!(await steady({ page }, 'CongratScreen/claimButton', 10000))) fail('the claim button never stood still');
  const claim = (await state()).widgets.find((w) => w.path === 'CongratScreen/claimButton');
  if (claim) {
    const at = [{ x: claim.rect[0] + claim.rect[2] / 2, y: claim.rect[1] + claim.rect[3] / 2, id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  await page.waitForFunction(() => window.tumble.state().level === 2, null, { timeout: 10000 })
    .catch(() => fail('the game did not move on to level 2 after the win'));
  await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
  await page.waitForTimeout(2500);  // the progress is written back within two seconds
  serviceBroken = true;
  logged.length = 0;
  await page.goto(`${url}?config-url=${configUrl}`);
  await page.waitForFunction(() => window.tumble && window.tumble.ready === true, null, { timeout: 30000 });
  const reloaded = await state();
  if (reloaded.level !== 2) fail(`after a reload the page is at level ${reloaded.level}, not 2`);
  await kitDone('cached');

  // An ad network that never reports and a kit that never gets ready: the board still plays,
  // the state reports the stored progress, and a bad number in the address is one line.
  logged.length = 0;
  await page.goto(`${url}?level=1&ads=silent&kit-hang=1&ad-seconds=1&seed=x`);
  await page.waitForFunction(() => window.tumble && window.tumble.ready === true, null, { timeout: 30000 });
  // The loading screen gives up on the kit after 8 s of game time and the main screen comes;
  // a loaded machine draws fewer frames than the game's longest step asks for, so the wait is long.
  await page.waitForFunction(() => window.tumble.state()?.ui?.screen === 'Main', null, { timeout: 30000 })
    .catch(() => fail('with ?kit-hang=1 the main screen did not come'));
  await page.waitForTimeout(700);  // the main screen moves in
  // Whichever board the cached flow gives, one of the four directions rolls.
  let rolled = false;
  for (const move of 'RDLU') if (!rolled) rolled = await roll(move).then(() => true, () => false);
  if (!rolled) fail('with ?ads=silent&kit-hang=1 the board does not move on a swipe');
  const hung = await state();
  if (hung.kitDoneMs !== -1) fail(`with ?kit-hang=1 the kit reported ready after ${hung.kitDoneMs} ms`);
  if (typeof hung.progress?.coins !== 'number') fail(`no progress.coins in the state: ${JSON.stringify(hung)}`);
  if (hung.lastOpenedUrl !== null) fail(`lastOpenedUrl is ${hung.lastOpenedUrl}, no link was opened`);
  if (!logged.some((t) => t.includes('?seed: "x" is not a whole number')))
    fail(`the bad ?seed was not reported: ${logged.join(' | ')}`);
  if (errors.length) fail(`page errors: ${errors.join(' | ')}`);
} finally {
  await browser.close();
  server.kill();
  service.close();
}
