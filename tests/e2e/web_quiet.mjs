// Browser test of drawing on demand: a main screen left alone stops drawing (at most 5
// frames in 5 s once it is quiet), a swipe then rolls the block and is drawn, and the game's
// timers run on while nothing is drawn: the skip offer pops 10 s after the level started.
// First, a first visit's start fetches the second part of the code only after its first frame.
//   node tests/e2e/web_quiet.mjs DIST_DIR
import { join, resolve } from 'node:path';
import { fail, launch, openGame, phoneContext, requireBundle, root, startServer } from './harness.mjs';

const dist = resolve(process.argv[2] ?? join(root, 'build/web/dist'));
const chromium = await requireBundle(dist);
const { url, server } = await startServer(dist);
const browser = await launch(chromium);

const onMain = () => { const s = window.tumble.state(); return s.ui && s.ui.screen === 'Main' && !s.ui.inTransition && s.settled; };
const facts = (game) => game.page.evaluate(() => {
  const s = window.tumble.state();
  return { drawn: s.framesDrawn, quiet: s.quiet, seconds: s.playSeconds, footprint: JSON.stringify(s.footprint),
    skip: (s.widgets ?? []).some((w) => w.path === 'MainScreen/skipRoot'), stepped: window.tumble.stats().frames };
});
// Waits until the game has stepped through `seconds` more seconds of play.
const playFor = (game, seconds, from) =>
  game.until((end) => window.tumble.state().playSeconds >= end, from + seconds, 60000);

try {
  // A first visit's start runs only the first part of the code: the second part is asked for
  // after the first frame. A change to what the start runs that is not recorded in
  // tools/web/first-frame.txt makes the page fetch it early (and wait for it) instead.
  const first = await phoneContext(browser, 390, 844, 1);
  const visit = await openGame(first, url);
  const early = await visit.page.evaluate(() => performance.getEntriesByType('resource')
    .filter((r) => r.startTime < window.tumble.shownAt).map((r) => new URL(r.name).pathname.replace(/^\//, '')));
  if (early.includes('tumble.deferred.wasm'))
    fail('the start called code of the second part before its first frame: record it with node tools/web/first-frame.mjs');
  await first.close();

  // No ads: neither the skip offer nor the banner comes to move the screen.
  const context = await phoneContext(browser, 390, 844, 1);
  const still = await openGame(context, `${url}?level=3&ads=none&seed=3`);
  if (!(await still.until(onMain, null, 30000))) fail('the main screen did not come');
  if (!(await still.until(() => window.tumble.state().quiet, null, 30000))) fail('a still main screen never stopped drawing');
  const start = await facts(still);
  await playFor(still, 5, start.seconds);
  const end = await facts(still);
  if (end.drawn - start.drawn > 5) fail(`5 s of a still main screen drew ${end.drawn - start.drawn} frames`);
  if (end.stepped - start.stepped < 20) fail(`a quiet game stepped only ${end.stepped - start.stepped} times in 5 s`);
  // A swipe now: the block rolls and the roll is drawn, frame after frame.
  await still.swipe('R');
  if (!(await still.until(() => !window.tumble.state().quiet, null, 2000))) fail('a swipe did not wake the drawing');
  if (!(await still.until((f) => JSON.stringify(window.tumble.state().footprint) !== f, end.footprint, 5000)))
    fail('a swipe after the quiet seconds did not roll the block');
  await still.until(onMain, null, 5000);
  const rolled = await facts(still);
  if (rolled.drawn - end.drawn < 5) fail(`the roll drew only ${rolled.drawn - end.drawn} frames`);
  if (still.errors.length) fail(`page errors: ${still.errors.join(' | ')}`);
  await context.close();

  // With a video to offer, the skip button pops 10 s after the level started, though nothing
  // was drawn in the quiet seconds before it.
  const offers = await phoneContext(browser, 390, 844, 1);
  const game = await openGame(offers, `${url}?level=3&seed=3`);
  if (!(await game.until(onMain, null, 30000))) fail('the main screen did not come');
  const shown = await facts(game);
  if (!(await game.until(() => window.tumble.state().quiet, null, 30000))) fail('the main screen never stopped drawing');
  let quiet = await facts(game);
  if (quiet.skip) fail('the skip button showed before the screen was quiet');
  // Watched on the game's clock, one second of play at a time: no frame while it waits, and
  // the button's pop drawn once it comes.
  let now = quiet;
  while (!now.skip && now.seconds < shown.seconds + 20) {
    await playFor(game, 1, now.seconds);
    const next = await facts(game);
    if (!next.skip) {
      if (next.drawn !== now.drawn) fail(`a quiet screen drew ${next.drawn - now.drawn} frames before the skip offer`);
      quiet = next;
    }
    now = next;
  }
  if (!now.skip) fail('the skip button never came');
  const after = now.seconds - shown.seconds;
  if (after < 9 || after > 12) fail(`the skip button came ${after} s of play after the main screen, not 10`);
  if (!(await game.until((d) => window.tumble.state().framesDrawn > d + 2, quiet.drawn, 5000)))
    fail('the skip button popped without being drawn');
  if (game.errors.length) fail(`page errors: ${game.errors.join(' | ')}`);
  await offers.close();
} finally {
  await browser.close();
  server.kill();
}
