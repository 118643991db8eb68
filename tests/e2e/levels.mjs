// Playing levels through the page as a player does: a board by its solution, the level-complete
// screen, full-screen ads and the rating request on the way back to the main screen.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fail, root } from './harness.mjs';

// The moves that solve a shipped level ("ordinary" or "picture", index from 0).
export const solution = (kind, index) =>
  JSON.parse(readFileSync(join(root, `assets/levels/${kind}/${String(index).padStart(3, '0')}.json`), 'utf8')).solution;

export const onCongrat = () => { const u = window.tumble.state().ui; return u.screen === 'Congrat' && !u.inTransition; };

// Waits until a widget is on the screen and stands still (popups and screens slide in), so a
// tap lands where it is drawn: no popup is sliding and the widget's place is the same over
// two frames drawn apart.
export async function steady(game, path, timeout = 15000) {
  const ends = Date.now() + timeout;
  let last = null;
  while (Date.now() < ends) {
    const [s, frames] = await game.page.evaluate(() => [window.tumble.state(), window.tumble.stats().frames]);
    const w = (s.widgets ?? []).find((x) => x.path === path);
    const at = w && !s.ui.popupInTransition ? JSON.stringify(w.rect) : null;
    if (at && last && at === last.at && frames >= last.frames + 2) return true;
    if (!last || at !== last.at) last = { at, frames };
    await game.page.waitForTimeout(100);
  }
  return false;
}

export async function tapSteady(game, path, timeout) {
  if (!(await steady(game, path, timeout))) {
    fail(`${path} never stood still on the screen: ${JSON.stringify((await game.state()).ui)}`);
    return false;
  }
  return game.tap(path);
}

// Plays a board by its solution (each swipe once the last roll has settled) and waits for
// the level-complete screen.
export async function win(game, moves) {
  for (const move of moves) {
    await game.until(() => window.tumble.state().settled, null, 8000);
    const before = JSON.stringify((await game.state()).footprint);
    await game.swipe(move);
    if (!(await game.until((b) => JSON.stringify(window.tumble.state().footprint) !== b, before, 8000)))
      fail(`the swipe ${move} did not roll`);
  }
  if (!(await game.until(onCongrat, null, 15000))) {
    fail(`no level-complete screen after ${moves}: ${JSON.stringify((await game.state()).ui)}`);
    return false;
  }
  return steady(game, 'CongratScreen/claimButton');
}

// Watches a full-screen demo ad to its end (or, for one that never ends, closes it once its
// countdown is over) and closes it.
export async function watchAd(game) {
  if (!(await game.until(() => (window.tumble.state().widgets ?? []).some((w) => w.path === 'DemoAd/closeButton'), null, 6000)))
    return false;
  // Over when it says so, or when it is gone: a network that cuts its video short closes it
  // by itself.
  await game.until(() => {
    const c = (window.tumble.state().widgets ?? []).find((w) => w.path === 'DemoAd/Countdown');
    return !c || c.text === 'Reward earned!' || c.text === '' || / 0 s$/.test(c.text);
  }, null, 15000);
  const close = await game.widget('DemoAd/closeButton');
  if (close) await game.tapAt(close.rect[0] + close.rect[2] / 2, close.rect[1] + close.rect[3] / 2);
  return true;
}

// Waits for "Main" to show the level; closes any full-screen ad on the way (an ad holds the
// game) and the rating request without a rating (noted in `seen.rating`).
export async function reachMain(game, level, { seen = {}, timeout = 60000 } = {}) {
  const ends = Date.now() + timeout;
  while (Date.now() < ends) {
    const s = await game.state();
    const paths = new Set((s.widgets ?? []).map((w) => w.path));
    if (paths.has('DemoAd/closeButton')) {
      await watchAd(game);
      continue;
    }
    if (s.ui.popup === 'RateUsPopup') {
      seen.rating = true;
      if (await steady(game, 'RateUsPopup/closeButton', 5000)) await game.tap('RateUsPopup/closeButton');
      await game.until(() => window.tumble.state().ui.popup === null, null, 5000);
      continue;
    }
    if (s.ui.screen === 'Main' && !s.ui.inTransition && s.progress.level === level && s.ui.popup === null) {
      // An interstitial may come with the main screen.
      await game.page.waitForTimeout(300);
      if (!(await game.widget('DemoAd/closeButton'))) return true;
      continue;
    }
    await game.page.waitForTimeout(150);
  }
  const s = await game.state();
  fail(`did not reach the main screen of level ${level}: ${JSON.stringify(s.ui)} level ${s.progress.level}`);
  return false;
}
