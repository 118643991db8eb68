// Browser test of the level-complete screen: the plain claim and its flying coins, the
// five-fold video (watched, cut short), the reward chest and its first skin, the rating
// request once per installation and the two social rewards, and a table of the screen's
// branches under networks that never answer or never load: the player always reaches the
// next level. Phone screenshots (390x844 at 3 device pixels) of the plain, five-fold, chest
// and new-skin states and of the main screen go to OUT_DIR.
//   node tests/e2e/web_congrat.mjs DIST_DIR OUT_DIR
// The stories are independent pages of one browser, run a few at a time (CONGRAT_JOBS: one
// for every five cores, at most three: each page's software renderer draws on several);
// STORIES=chest,rating5 runs only those. Every wait is on the page's state, never on the
// wall clock alone: a loaded machine slows the game's own time.
import { createServer } from 'node:http';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { availableParallelism } from 'node:os';
import { join, resolve } from 'node:path';
import { fail, launch, openGame, phoneContext, requireBundle, root, startServer } from './harness.mjs';
import { onCongrat, reachMain, solution, steady, tapSteady, watchAd, win } from './levels.mjs';

const dist = resolve(process.argv[2] ?? join(root, 'build/web/dist'));
const out = resolve(process.argv[3] ?? join(root, 'build/e2e/web'));
const chromium = await requireBundle(dist);
mkdirSync(out, { recursive: true });

const builtIn = JSON.parse(readFileSync(join(root, 'assets/config/remote_config_tbtandroid_0.1.0.json'), 'utf8'));

const { url, server } = await startServer(dist);
// A configuration service that asks for the five-fold offer on every level.
const FIVE_FOLD = JSON.stringify({ ...builtIn, game_settings: { ...builtIn.game_settings, xcoinsalways: 1 } });
const service = createServer((req, res) => {
  res.writeHead(200, { 'Content-Type': 'application/json', 'Access-Control-Allow-Origin': '*' });
  res.end(FIVE_FOLD);
});
await new Promise((done) => service.listen(0, '127.0.0.1', done));
const configUrl = encodeURIComponent(`http://127.0.0.1:${service.address().port}/v1/`);
const browser = await launch(chromium);

const shows = (path) => (window.tumble.state().widgets ?? []).some((w) => w.path === path);
const text = async (game, path) => (await game.widget(path))?.text ?? null;

// Every page plays at one device pixel per CSS pixel, where the software renderer keeps up;
// the pictures are taken at three (shoot) on a 390x844 phone, and the stories without a
// picture play on a smaller one (360x640: a third fewer pixels to draw every frame).
async function open(path, { pictures = false } = {}) {
  const context = await phoneContext(browser, pictures ? 390 : 360, pictures ? 844 : 640, 1);
  const game = await openGame(context, `${url}${path}`);
  game.page.on('crash', () => fail(`the page ${path} crashed`));
  await game.until(() => window.tumble.state().settled, null, 15000);
  return { context, game };
}

// A phone picture at three device pixels: the page is switched to them once, and the
// picture waits for frames drawn at the new size. Taken through the devtools protocol, which
// captures the device pixels (the page's own screenshot goes by the context's one).
async function shoot(game, name) {
  if (!game.sharp) {
    game.sharp = await game.page.context().newCDPSession(game.page);
    await game.sharp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
    const frames = await game.page.evaluate(() => window.tumble.stats().frames);
    if (!(await game.until((f) => window.devicePixelRatio === 3 && window.tumble.stats().frames >= f + 3, frames, 10000)))
      fail(`the page did not draw at three device pixels for ${name}`);
  }
  const { data } = await game.sharp.send('Page.captureScreenshot', { format: 'png' });
  writeFileSync(join(out, name), Buffer.from(data, 'base64'));
}

async function done({ context, game }, name) {
  if (game.errors.length) fail(`${name}: page errors: ${game.errors.join(' | ')}`);
  await context.close();
}

// Level 1: the plain claim pays the shown coins within 1.5 s with at most 10 coin copies.
async function plain() {
  const run = await open('?level=1&seed=3');
  const { game } = run;
  if (!(await win(game, solution('ordinary', 0)))) return done(run, 'plain');
  const title = await text(game, 'CongratScreen/levelCompleteText');
  if (title !== 'LEVEL 1\nCOMPLETE!') fail(`the title reads ${JSON.stringify(title)}`);
  const shown = Number(await text(game, 'CongratScreen/levelCoinsCount'));
  if (!(shown >= 10 && shown <= 20)) fail(`levelCoinsCount is ${shown}, not 10..20`);
  if ((await text(game, 'CongratScreen/claimBtnText')) !== 'CLAIM') fail('the caption is not "CLAIM"');
  const before = (await game.state()).progress.coins;
  await game.tap('CongratScreen/claimButton');
  const tappedAt = Date.now();
  let copies = 0, paidAt = -1;
  while (Date.now() - tappedAt < 1500) {
    const s = await game.state();
    copies = Math.max(copies, s.ui.coinCopies);
    if (paidAt < 0 && s.progress.coins !== before) paidAt = Date.now() - tappedAt;
    await game.page.waitForTimeout(40);
  }
  const after = (await game.state()).progress.coins;
  if (after !== before + shown) fail(`claiming paid ${after - before} within 1.5 s, not ${shown}`);
  else console.log(`plain: paid ${shown} ${paidAt} ms after the tap, ${copies} coin copies`);
  if (copies < 1 || copies > 10) fail(`${copies} flying coin copies`);
  if (await reachMain(game, 2)) {
    const label = await text(game, 'MainScreen/currentLevel');
    if (label !== 'LEVEL 2') fail(`the main screen reads ${JSON.stringify(label)}`);
  }
  await done(run, 'plain');
}

// From level 4 with the configuration's five-fold switch: the watched video pays five times,
// one closed early pays once; the banner covers no widget.
async function fiveFold(mode, factor, screenshot) {
  const run = await open(`?level=4&seed=5&ads=${mode}&ad-seconds=1&config-url=${configUrl}`, { pictures: screenshot });
  const { game } = run;
  // The kit loads its first video before the win: the demo network takes a second of game
  // time once the kit is done, which a quick win on a quiet machine came before (the
  // five-fold offer then falls back to the plain claim).
  await game.until(() => window.tumble.state().kitDoneMs >= 0, null, 15000);
  const played = (await game.state()).playSeconds;
  if (!(await game.until((t) => window.tumble.state().playSeconds >= t + 2, played, 30000)))
    fail(`${mode}: the game's clock did not reach 2 s of play after the kit was done`);
  // No banner is shown in the first 10 s of play, and one asked for sooner waits for the next
  // screen that asks: the screenshot's win comes after them (counted in game time, which a
  // slowly drawn page makes longer on the wall clock).
  if (screenshot && !(await game.until(() => window.tumble.state().playSeconds >= 11, null, 60000)))
    fail(`the game's clock reached only ${(await game.state()).playSeconds} s of play in a minute`);
  if (!(await win(game, solution('ordinary', 3)))) return done(run, mode);
  const shown = Number(await text(game, 'CongratScreen/levelCoinsCount'));
  const caption = await text(game, 'CongratScreen/claimBtnText');
  if (caption !== 'CLAIM X5') fail(`${mode}: the caption reads ${JSON.stringify(caption)}`);
  if (!(await game.until(shows, 'CongratScreen/noThxRoot', 10000))) fail(`${mode}: no-thanks did not come after a second`);
  if (screenshot) {
    // The banner comes after the kit's first seconds of play: it covers no widget.
    await game.until(() => (window.tumble.state().widgets ?? []).some((w) => w.text === 'Demo banner ad'), null, 45000);
    const s = await game.state();
    const banner = s.widgets.find((w) => w.text === 'Demo banner ad');
    if (!banner) fail('no banner on the five-fold screen at level 4');
    else
      for (const w of s.widgets.filter((x) => x.path.startsWith('CongratScreen/')))
        if (w.rect[1] + w.rect[3] > banner.rect[1] + 0.5) fail(`the banner covers ${w.path}`);
    await steady(game, 'CongratScreen/noThxRoot');
    await shoot(game, 'phone-congrat-fivefold.png');
  }
  const before = (await game.state()).progress.coins;
  await game.tap('CongratScreen/claimButton');
  if (mode === 'normal') await watchAd(game);
  await reachMain(game, 5);
  const paid = (await game.state()).progress.coins - before;
  if (paid !== shown * factor) fail(`${mode}: paid ${paid}, not ${shown} x ${factor}`);
  else console.log(`${mode}: paid ${paid}`);
  await done(run, mode);
}

// Level 5, then the picture level numbered 6 offers the chest; its first opening gives a skin.
async function chest() {
  const run = await open('?level=5&seed=9&ad-seconds=1', { pictures: true });
  const { game } = run;
  await game.until(() => window.tumble.state().kitDoneMs >= 0, null, 15000);
  if (!(await win(game, solution('ordinary', 4)))) return done(run, 'chest');
  if (await game.widget('CongratScreen/chestRoot')) fail('level 5 offers a chest');
  await game.tap('CongratScreen/claimButton');
  if (!(await reachMain(game, 6))) return done(run, 'chest');
  const before = await game.state();
  if (!(await win(game, solution('picture', 0)))) return done(run, 'chest');
  const title = await text(game, 'CongratScreen/levelCompleteText');
  if (title !== 'BONUS LEVEL\nCOMPLETE!') fail(`the picture title reads ${JSON.stringify(title)}`);
  if (!(await game.until(() => window.tumble.state().chest.clip === 'Chest_Idle', null, 25000)))
    fail(`the chest does not idle: ${JSON.stringify((await game.state()).chest)}`);
  if (!(await game.widget('CongratScreen/chestRoot'))) fail('the picture level numbered 6 offers no chest');
  if (!(await steady(game, 'CongratScreen/bonusChestText/label'))) fail('the chest caption never stood still');
  await game.page.waitForTimeout(400);  // the chest's scale-in
  await shoot(game, 'phone-congrat-chest.png');
  await game.tap('CongratScreen/claimButton');
  await watchAd(game);
  if (!(await game.until(() => window.tumble.state().chest.clip === 'Chest_Opening', null, 15000)))
    fail(`the chest did not open: ${JSON.stringify((await game.state()).chest)}`);
  if (!(await game.until(() => window.tumble.state().ui.popup === 'NewUnlockPopup', null, 15000)))
    fail(`the first chest gave no NewUnlockPopup: ${JSON.stringify((await game.state()).ui)}`);
  await steady(game, 'NewUnlockPopup/selectButton');
  const s = await game.state();
  if (s.progress.ownedSkins.length !== before.progress.ownedSkins.length + 1) fail('the first chest gave no skin');
  if (s.progress.chestOpenedCount !== 1) fail(`chestOpenedCount is ${s.progress.chestOpenedCount}`);
  if (s.progress.coins !== before.progress.coins) fail('the first chest paid coins');
  await shoot(game, 'phone-congrat-newskin.png');
  const won = s.progress.ownedSkins[s.progress.ownedSkins.length - 1];
  await game.tap('NewUnlockPopup/selectButton');
  if (await reachMain(game, 6)) {
    const after = await game.state();
    if (after.progress.currentSkin !== won) fail(`select did not put on ${won}: ${after.progress.currentSkin}`);
    await steady(game, 'MainScreen/shopButton');
    await shoot(game, 'phone-main-after-chest.png');
  }
  await done(run, 'chest');
}

// Level 3's first pay-out asks for a rating, never again after a reload; stars decide the
// link. The social buttons pay 50 once each and stay hidden after a reload.
async function ratingAndSocial(stars, opensStore) {
  const run = await open('?level=3&seed=11&ad-seconds=1');
  const { game } = run;
  if (!(await win(game, solution('ordinary', 2)))) return done(run, `rating${stars}`);
  let coins = (await game.state()).progress.coins;
  if (opensStore) {
    for (const path of ['CongratScreen/_socFbRoot', 'CongratScreen/_socInstaRoot']) {
      await tapSteady(game, path);
      await game.until((p) => !(window.tumble.state().widgets ?? []).some((w) => w.path === p), path, 3000);
      const s = await game.state();
      if (s.progress.coins !== coins + 50) fail(`${path} paid ${s.progress.coins - coins}`);
      if (await game.widget(path)) fail(`${path} still shows once paid`);
      if (!s.lastOpenedUrl) fail(`${path} opened no link`);
      coins = s.progress.coins;
    }
  }
  await game.tap('CongratScreen/claimButton');
  if (!(await game.until(() => window.tumble.state().ui.popup === 'RateUsPopup', null, 6000))) {
    fail(`level 3 did not ask for a rating: ${JSON.stringify((await game.state()).ui)}`);
    return done(run, `rating${stars}`);
  }
  const linkBefore = (await game.state()).lastOpenedUrl;
  const star = `RateUsPopup/star${stars - 1}`;
  await tapSteady(game, star);
  if (!(await game.until((p) => (window.tumble.state().widgets ?? []).find((w) => w.path === p)?.sprite === 'UiStar', star, 8000)))
    fail(`${star} was not chosen`);
  await tapSteady(game, 'RateUsPopup/rateButton');
  if (!(await game.until(() => window.tumble.state().ui.popup === null, null, 5000))) fail(`${stars} stars did not close the request`);
  const link = (await game.state()).lastOpenedUrl;
  if (opensStore && !(link && link !== linkBefore && /store/.test(link))) fail(`${stars} stars opened ${link}`);
  if (!opensStore && link !== linkBefore) fail(`${stars} stars opened ${link}`);
  await reachMain(game, 4);
  // The page copies the stores to the browser's storage right after each write.
  await game.page.waitForTimeout(1000);
  // The same stored game opened again, without the start options (a start level over a
  // stored game would play a trial copy).
  await game.page.goto(`${url}?seed=11&ad-seconds=1`);
  await game.page.waitForFunction(() => window.tumble && window.tumble.ready === true, null, { timeout: 60000 });
  await game.until(() => window.tumble.state().settled, null, 15000);
  if ((await game.state()).progress.level !== 4) fail('the level did not survive the reload');
  if (await win(game, solution('ordinary', 3))) {
    if (opensStore)
      for (const path of ['CongratScreen/_socFbRoot', 'CongratScreen/_socInstaRoot'])
        if (await game.widget(path)) fail(`${path} shows again after a reload`);
    await tapSteady(game, 'CongratScreen/claimButton');
    const seen = {};
    await reachMain(game, 5, { seen });
    if (seen.rating) fail('the rating was asked again after a reload');
  }
  await done(run, `rating${stars}`);
}

// Every branch of the screen under a network that never answers (silent) and one that never
// loads (fail): the player reaches the next level and is paid at most once.
//   plain     level 4 with the built-in configuration; moving on asks for an interstitial
//   fivefold  level 4 with the five-fold switch: the video request that is never answered
//   chest     level 5, then the chest of the picture level numbered 6
// The chest's three-fold offer follows a watched opening only, which neither network gives.
const BRANCHES = {
  plain: { start: 4, config: false, next: 5, boards: [['ordinary', 3]] },
  fivefold: { start: 4, config: true, next: 5, boards: [['ordinary', 3]] },
  chest: { start: 5, config: false, next: 6, boards: [['ordinary', 4], ['picture', 0]] },
};
async function branch(name, mode, screenshot) {
  const b = BRANCHES[name];
  const tag = `${name}/${mode}`;
  const run = await open(`?level=${b.start}&seed=7&ads=${mode}&ad-seconds=1${b.config ? `&config-url=${configUrl}` : ''}`,
    { pictures: !!screenshot });
  const { game } = run;
  await game.until(() => window.tumble.state().kitDoneMs >= 0, null, 15000);
  for (let i = 0; i < b.boards.length; ++i) {
    const [kind, index] = b.boards[i];
    if (!(await win(game, solution(kind, index)))) return done(run, tag);
    const shown = Number(await text(game, 'CongratScreen/levelCoinsCount'));
    const offered = (await text(game, 'CongratScreen/claimBtnText')) !== 'CLAIM' || !!(await game.widget('CongratScreen/chestRoot'));
    if (mode === 'fail' && offered) fail(`${tag}: a video is offered with none loaded`);
    if (screenshot) await shoot(game, screenshot);
    const before = (await game.state()).progress.coins;
    await game.tap('CongratScreen/claimButton');
    const last = i === b.boards.length - 1;
    if (!(await reachMain(game, last ? b.next : b.start + 1 + i - (kind === 'picture' ? 1 : 0)))) return done(run, tag);
    const paid = (await game.state()).progress.coins - before;
    const chestOffered = last && name === 'chest' && offered;
    const expected = chestOffered ? 0 : shown;
    if (paid !== expected) fail(`${tag}: paid ${paid}, not ${expected}`);
    else console.log(`${tag}: board ${kind} ${index} paid ${paid}${offered ? ' (offer refused by the network)' : ''}`);
  }
  await done(run, tag);
}

const stories = {
  plain: () => plain(),
  fivefold: () => fiveFold('normal', 5, true),
  noreward: () => fiveFold('noreward', 1, false),
  chest: () => chest(),
  rating3: () => ratingAndSocial(3, false),
  rating5: () => ratingAndSocial(5, true),
};
for (const mode of ['silent', 'fail'])
  for (const name of Object.keys(BRANCHES))
    stories[`${name}-${mode}`] = () => branch(name, mode, name === 'plain' && mode === 'fail' ? 'phone-congrat-plain.png' : null);

// The plain story measures its pay-out on the wall clock, so it runs alone first; the others
// go the longest first (the three that play the picture level's 66 rolls), so no page runs
// on alone at the end.
const LONGEST = ['chest', 'chest-silent', 'chest-fail'];
const chosen = (process.env.STORIES ?? [...LONGEST, ...Object.keys(stories).filter((n) => !LONGEST.includes(n))].join(','))
  .split(',');
const jobs = Math.max(1, Number(process.env.CONGRAT_JOBS) || Math.min(3, Math.floor(availableParallelism() / 5)));
async function runStory(name) {
  if (!stories[name]) return fail(`no story ${name}`);
  const started = Date.now();
  try {
    await stories[name]();
  } catch (e) {
    fail(`${name}: ${String(e?.stack ?? e)}`);
  }
  console.log(`${name}: ${Date.now() - started} ms`);
}
const started = Date.now();
try {
  if (chosen.includes('plain')) await runStory('plain');
  const queue = chosen.filter((n) => n !== 'plain');
  await Promise.all(Array.from({ length: jobs }, async () => {
    while (queue.length) await runStory(queue.shift());
  }));
  console.log(`all stories: ${Date.now() - started} ms`);
} catch (e) {
  fail(String(e?.stack ?? e));
} finally {
  await browser.close();
  server.kill();
  service.close();
}
