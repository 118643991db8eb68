// The page's stored game against links and tabs: a reload right after a win keeps the level
// and the coins; a second tab waits and writes nothing until the first is closed; a page
// served from elsewhere takes no game-changing option, and a progress-writing option over a
// stored game plays on a trial copy; a hostile configuration address is never fetched.
//   node tests/e2e/web_store.mjs DIST_DIR
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fail, requireBundle, root, startServer } from './harness.mjs';

const dist = resolve(process.argv[2] ?? join(root, 'build/web/dist'));
const chromium = await requireBundle(dist);
const level = JSON.parse(readFileSync(join(root, 'assets/levels/ordinary/003.json'), 'utf8'));
const { url, server } = await startServer(dist);
const port = new URL(url).port;

// A configuration service on 127.0.0.1 whose flow starts with template 3.
let requests = 0;
const service = createServer((req, res) => {
  ++requests;
  res.writeHead(200, { 'Content-Type': 'application/json', 'Access-Control-Allow-Origin': '*' });
  res.end(JSON.stringify({ game_settings: { flowJson: '[3,2,1]', bonusFlowJson: '[0]' } }));
});
await new Promise((done) => service.listen(0, '127.0.0.1', done));
const configUrl = encodeURIComponent(`http://127.0.0.1:${service.address().port}/v1/`);

// "tumble.test" is this machine under a name that is not a loopback host.
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
    '--host-resolver-rules=MAP tumble.test 127.0.0.1'],
});

async function open(context, address) {
  const page = await context.newPage();
  page.logged = [];
  page.on('console', (m) => page.logged.push(m.text()));
  page.on('pageerror', (e) => fail(`page error: ${e}`));
  await page.goto(address);
  return page;
}
const ready = (page, timeout = 30000) =>
  page.waitForFunction(() => window.tumble && window.tumble.ready === true, null, { timeout }).then(() => true, () => false);
const state = (page) => page.evaluate(() => window.tumble.state());
const onMain = (page) => page.waitForFunction(() => {
  const s = window.tumble.state();
  return s?.ui?.screen === 'Main' && !s.ui.inTransition && s.settled === true && s.footprint !== undefined;
}, null, { timeout: 20000 });

// Plays level 1 and taps the claim; `until` 'complete' stops once the board is won, 'claimed'
// right after the claim's tap; `play` false only taps the claim of a screen already up.
async function winLevel(context, page, until = 'moved on', play = true) {
  const cdp = await context.newCDPSession(page);
  const box = await page.locator('#canvas').boundingBox();
  const cx = box.x + box.width / 2, cy = box.y + box.height * 0.6;
  const vectors = { R: [1, 0], L: [-1, 0], U: [0, -1], D: [0, 1] };
  for (const move of play ? level.solution : []) {
    const before = JSON.stringify((await state(page)).footprint);
    const [dx, dy] = vectors[move];
    const point = (k) => [{ x: cx + dx * 90 * k, y: cy + dy * 90 * k, id: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
    for (let k = 1; k <= 5; ++k) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(k / 5) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await page.waitForFunction((b) => JSON.stringify(window.tumble.state().footprint) !== b, before, { timeout: 5000 });
    await page.waitForFunction(() => { const t = window.tumble.state(); return t.settled === true || t.complete === true; },
      null, { timeout: 5000, polling: 'raf' });
  }
  if (until === 'complete') return;
  // The claim, tapped once the level-complete screen stands still.
  for (let tries = 0; tries < 60 && (await state(page)).level !== 2; ++tries) {
    const s = await state(page);
    const claim = (s.widgets ?? []).find((w) => w.path === 'CongratScreen/claimButton');
    if (claim && s.ui.screen === 'Congrat' && !s.ui.inTransition) {
      const at = [{ x: claim.rect[0] + claim.rect[2] / 2, y: claim.rect[1] + claim.rect[3] / 2, id: 1 }];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      if (until === 'claimed') return;
    }
    await page.waitForTimeout(250);
  }
  await page.waitForFunction(() => window.tumble.state().level === 2, null, { timeout: 10000 });
}

try {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, locale: 'en-US' });

  // A reload 100 ms after the win still finds the level and the coins.
  const first = await open(context, `${url}?ads=none&config-url=${configUrl}`);
  if (!(await ready(first))) fail('the first page never got ready');
  await onMain(first);
  await winLevel(context, first);
  const won = await state(first);
  await first.waitForTimeout(100);
  await first.reload();
  if (!(await ready(first))) fail('the page never got ready after the reload');
  const back = await state(first);
  if (back.level !== 2) fail(`a reload 100 ms after the win is at level ${back.level}, not 2`);
  if (back.progress.coins !== won.progress.coins || won.progress.coins <= 0)
    fail(`coins ${won.progress.coins} before the reload, ${back.progress.coins} after`);

  // Reloads right after the winning roll and right after the claim: the win comes back as
  // its level-complete screen unpaid, or as the next level paid once, never as the won
  // level to play again.
  for (const [after, ms] of [['roll', 0], ['roll', 150], ['roll', 400], ['claim', 0], ['claim', 150], ['claim', 400]]) {
    const when = `a reload ${ms} ms after the ${after}`;
    const fresh = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, locale: 'en-US' });
    const page = await open(fresh, `${url}?ads=none&config-url=${configUrl}`);
    if (!(await ready(page))) { fail(`${when}: the page never got ready`); await fresh.close(); continue; }
    await onMain(page);
    const pays = (await state(page)).coins;
    await winLevel(fresh, page, after === 'roll' ? 'complete' : 'claimed');
    await page.waitForTimeout(ms);
    await page.reload();
    if (!(await ready(page))) { fail(`${when}: the page never got ready again`); await fresh.close(); continue; }
    await page.waitForTimeout(1500);  // a won level's screen comes over the main screen
    let s = await state(page);
    const cameBack = s.level === 1 && s.ui.screen === 'Congrat';
    if (cameBack) {
      if (s.progress.coins !== 0) fail(`${when}: the screen came back over ${s.progress.coins} coins paid`);
      const count = (s.widgets ?? []).find((w) => w.path === 'CongratScreen/levelCoinsCount');
      if (count?.text !== String(pays)) fail(`${when}: the screen came back paying ${count?.text}, not ${pays}`);
      await winLevel(fresh, page, 'claimed', false);
      await page.waitForFunction(() => window.tumble.state().level === 2, null, { timeout: 10000 }).catch(() => {});
      await page.waitForTimeout(1500);
      s = await state(page);
    }
    if (s.level !== 2 || s.progress.coins !== pays)
      fail(`${when}: level ${s.level} on the ${s.ui.screen} screen with ${s.progress.coins} coins; expected level 2 with ${pays}`);
    else console.log(`${when}: level 2 with ${pays} coins${cameBack ? ', paid on the screen that came back' : ''}`);
    await fresh.close();
  }

  // A second tab on the stored game says so and waits; it starts once the first is closed.
  const second = await open(context, url);
  if (await ready(second, 3000)) fail('a second tab started a game on the same stored progress');
  const message = await second.locator('#message').textContent();
  if (!/open in another tab/.test(message)) fail(`the second tab says ${JSON.stringify(message)}`);
  await first.close();
  if (!(await ready(second))) fail('the second tab did not start when the first was closed');
  else if ((await state(second)).level !== 2) fail('the second tab did not start with the saved progress');

  // On this machine ?level over the stored game plays on a trial copy; the stored game stays.
  const trial = await open(context, `${url}?ads=none&level=9`);
  if (!(await ready(trial))) fail('the trial page never got ready');
  if ((await state(trial)).level !== 9) fail('?level did not apply on the trial copy');
  if (!trial.logged.some((t) => t.includes('a trial game over a copy of the stored one'))) fail('no trial line');
  await trial.close();
  await second.close();
  const after = await open(context, `${url}?ads=none`);
  if (!(await ready(after))) fail('the page after the trial never got ready');
  else if ((await state(after)).level !== 2) fail(`the trial wrote over the stored game: level ${(await state(after)).level}`);
  await after.close();

  // A configuration address that the browser would read as another host is never taken.
  const asked = requests;
  const hostile = encodeURIComponent(`http://evil.example:${service.address().port}\\@127.0.0.1:${service.address().port}/v1/`);
  const tricked = await open(context, `${url}?ads=none&config-url=${hostile}`);
  if (!(await ready(tricked))) fail('the page with a hostile config-url never got ready');
  await tricked.waitForTimeout(500);
  if (!tricked.logged.some((t) => t.includes('only a service on this machine is taken'))) fail('the hostile config-url was not refused');
  if (requests !== asked) fail('the hostile config-url was fetched');
  await tricked.close();
  await context.close();

  // A page served from elsewhere takes no option that changes the game.
  const elsewhere = await browser.newContext({ viewport: { width: 390, height: 844 }, locale: 'en-US' });
  const link = await open(elsewhere, `http://tumble.test:${port}/?level=40&gdpr=never&ads=none&config-url=${configUrl}`);
  if (!(await ready(link))) fail('the page served from elsewhere never got ready');
  else {
    const s = await state(link);
    if (s.level !== 1) fail(`a link from elsewhere set the level to ${s.level}`);
    const line = link.logged.filter((t) => t.includes('start options ignored'));
    if (line.length !== 1 || !/\?level, \?ads, \?gdpr, \?config-url|\?level.*\?gdpr.*\?config-url/.test(line[0]))
      fail(`the ignored options were not named in one line: ${JSON.stringify(line)}`);
  }
  await elsewhere.close();
} finally {
  await browser.close();
  server.kill();
  service.close();
}
