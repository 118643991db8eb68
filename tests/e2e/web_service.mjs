// Browser test of the game's live operations against tumble-service on 127.0.0.1: the page,
// started with ?analytics-url= and ?config-url= at the service, plays three levels and their
// level_started and level_completed events are in the store within 35 s, with the device id;
// with the service stopped two more levels are played, and once it is back their events
// arrive once; a batch sent again is stored once. The flow runs against SQLite and against a
// PostgreSQL the test starts. The configuration the service publishes is the one the game
// starts with ("configuration: network"), and a page where consent applies and is declined
// sends nothing. A page being hidden sends what waits at once.
//   node tests/e2e/web_service.mjs DIST_DIR SERVICE_BIN
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fail, launch, openGame, phoneContext, requireBundle, root, startServer } from './harness.mjs';
import { reachMain, solution, steady, win } from './levels.mjs';

const dist = resolve(process.argv[2] ?? join(root, 'build/web/dist'));
const serviceBin = resolve(process.argv[3] ?? join(root, 'build/dev/bin/tumble-service'));
const chromium = await requireBundle(dist);
const APP_KEY = 'tbtandroid';

// Every service this test started goes when the test does, however it ends.
const running = new Set();
process.on('exit', () => { for (const p of running) p.kill('SIGKILL'); });

// One tumble-service process; `port` 0 asks for a free one.
async function startService(store, configDir, port = 0) {
  const proc = spawn(serviceBin, ['serve', '--port', String(port), '--store', store, '--config-dir', configDir],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  running.add(proc);
  proc.on('exit', () => running.delete(proc));
  let log = '';
  const bound = await new Promise((done, reject) => {
    proc.stdout.on('data', (chunk) => {
      log += chunk;
      const m = /127\.0\.0\.1:(\d+)/.exec(log);
      if (m) done(Number(m[1]));
    });
    proc.on('exit', (code) => reject(new Error(`tumble-service exited with ${code}: ${log}`)));
    setTimeout(() => reject(new Error('tumble-service did not start')), 10000);
  });
  return {
    port: bound,
    log: () => log,
    stop: () => new Promise((done) => {
      if (proc.exitCode !== null) return done();
      proc.once('exit', done);
      proc.kill('SIGTERM');
    }),
  };
}

const dump = (store) => execFileSync(serviceBin, ['dump', '--store', store], { encoding: 'utf8' })
  .split('\n').filter(Boolean).map((l) => JSON.parse(l));
const count = (rows, name, level) => rows.filter((r) => r.name === name && r.level === level).length;

// Waits (wall clock: the kit's batches wait on it) until every level's two events are in the store.
async function arrived(store, levels, seconds) {
  const ends = Date.now() + seconds * 1000;
  for (;;) {
    const rows = dump(store);
    if (levels.every((l) => count(rows, 'level_started', l) >= 1 && count(rows, 'level_completed', l) >= 1)) return rows;
    if (Date.now() > ends) return null;
    await new Promise((r) => setTimeout(r, 500));
  }
}

// Wins the level shown and goes on to the next one's main screen.
async function playLevel(game, level) {
  if (!(await win(game, solution('ordinary', level - 1)))) return false;
  await game.tap('CongratScreen/claimButton');
  return reachMain(game, level + 1);
}

function publish(configDir) {
  const doc = JSON.parse(readFileSync(join(root, `assets/config/remote_config_${APP_KEY}_0.1.0.json`), 'utf8'));
  doc.runtime = { ...(doc.runtime ?? {}), segment: 7 };
  mkdirSync(configDir, { recursive: true });
  const file = join(configDir, 'doc.json');
  writeFileSync(file, JSON.stringify(doc));
  execFileSync(serviceBin, ['publish', file, '--config-dir', configDir, '--app-key', APP_KEY]);
}

async function flow(browser, url, name, store, dir) {
  const configDir = join(dir, 'config');
  publish(configDir);
  let service = await startService(store, configDir);
  const base = `http://127.0.0.1:${service.port}`;
  const query = `?level=1&seed=3&gdpr=never&ads=none&analytics-url=${encodeURIComponent(`${base}/v1/events`)}` +
    `&config-url=${encodeURIComponent(`${base}/v1/`)}`;
  const context = await phoneContext(browser, 390, 844, 1);
  const logged = [];
  context.on('console', (m) => logged.push(m.text()));
  const game = await openGame(context, `${url}${query}`);
  try {
    await game.until(() => window.tumble.state().kitDoneMs >= 0, null, 15000);
    if (!logged.some((t) => t.includes('(configuration: network)')))
      fail(`${name}: the game did not start with the published document`);
    if (!new RegExp(`GET /v1/${APP_KEY}\\?.*version=0\\.1\\.0`).test(service.log()))
      fail(`${name}: the service logged no configuration request: ${service.log()}`);
    if (!(await reachMain(game, 1))) return;
    // The page hidden (the player switches away): what waits goes at once, in a keep-alive
    // request, long before a batch's 30 s.
    await setHidden(game.page, true);
    const early = Date.now();
    while (!dump(store).some((r) => r.name === 'app_start') && Date.now() - early < 10000)
      await new Promise((r) => setTimeout(r, 200));
    if (!dump(store).some((r) => r.name === 'app_start')) fail(`${name}: a hidden page did not send what waited`);
    await setHidden(game.page, false);
    for (const level of [1, 2, 3]) if (!(await playLevel(game, level))) return fail(`${name}: level ${level} was not won`);
    const first = await arrived(store, [1, 2, 3], 35);
    if (!first) return fail(`${name}: the first three levels' events did not reach the store within 35 s`);
    const devices = new Set(first.map((r) => r.device_id));
    if (devices.size !== 1 || ![...devices][0]) fail(`${name}: the events name devices ${[...devices]}`);
    console.log(`${name}: ${first.length} events of levels 1-3 stored, device ${[...devices][0]}`);

    await service.stop();
    for (const level of [4, 5]) if (!(await playLevel(game, level))) return fail(`${name}: level ${level} was not won`);
    service = await startService(store, configDir, Number(new URL(base).port));
    const later = await arrived(store, [4, 5], 60);
    if (!later) return fail(`${name}: the events played while the service was down never arrived`);
    for (const level of [1, 2, 3, 4, 5])
      for (const event of ['level_started', 'level_completed'])
        if (count(later, event, level) !== 1) fail(`${name}: ${event} of level ${level} stored ${count(later, event, level)} times`);

    // The same batch again, as a retry after a lost answer would send it: stored once.
    const repeat = later.find((r) => r.name === 'level_completed' && r.level === 5);
    const again = later.filter((r) => r.batch_id === repeat.batch_id);
    const line = (r) => JSON.stringify({ time: r.sent_at, event: r.name, values: r.value === '' ? [] : [Number(r.value) || r.value],
      appKey: APP_KEY, idfa: '', idfv: r.device_id, os: 'web', model: 'browser', version: '0.1.0', segment: 7,
      level: r.level, currency1: 0, currency2: 0 });
    const answer = await fetch(`${base}/v1/events?batch=${repeat.batch_id}&device=${repeat.device_id}`,
      { method: 'POST', body: gzipSync(again.map(line).join('\n') + '\n') });
    if (answer.status !== 200) fail(`${name}: the repeated batch was answered ${answer.status}`);
    const after = dump(store);
    if (after.length !== later.length) fail(`${name}: a repeated batch added ${after.length - later.length} rows`);
    if (game.errors.length) fail(`${name}: page errors: ${game.errors.join(' | ')}`);
  } finally {
    await context.close();
    await service.stop();
  }
}

// The page as hidden or shown again, as the browser tells it when the player switches away.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// Consent applies and the player declines it ("Not now"): the page is hidden (which sends what
// waits) and nothing reaches the service.
async function declined(browser, url, dir) {
  const store = `sqlite:${join(dir, 'declined.db')}`;
  const configDir = join(dir, 'config');
  const service = await startService(store, configDir);
  const base = `http://127.0.0.1:${service.port}`;
  const context = await phoneContext(browser, 390, 844, 1);
  try {
    const game = await openGame(context,
      `${url}?gdpr=apply&analytics-url=${encodeURIComponent(`${base}/v1/events`)}`);
    if (!(await steady(game, 'ConsentDialog/declineButton', 20000))) fail('the consent dialog did not come');
    await game.tap('ConsentDialog/declineButton');
    if (!(await game.until(() => window.tumble.state().consentGranted === false, null, 10000)))
      fail('the decline was not taken');
    await setHidden(game.page, true);
    await game.page.waitForTimeout(3000);
  } finally {
    await context.close();
    await service.stop();
  }
  if (dump(store).length) fail('events were stored from a page whose player did not consent');
  if (!/stopped: 0 batches \(0 events\) stored, 0 repeats, 0 refused/.test(service.log()))
    fail(`the service heard from a page without consent: ${service.log().split('\n').slice(-2).join(' ')}`);
}

const { url, server } = await startServer(dist);
const browser = await launch(chromium);
const dir = mkdtempSync(join(tmpdir(), 'tumble-e2e-service-'));
const pgDir = join('/tmp', `tumble-pg-${process.pid}-${Date.now()}`);
let pg = null;
try {
  try {
    pg = execFileSync(join(root, 'tools/service/postgres.sh'), ['start', pgDir], { encoding: 'utf8' }).trim();
  } catch (e) {
    console.error(`SKIP (PostgreSQL flow): ${e.stderr ?? e}`);
  }
  const flows = [flow(browser, url, 'sqlite', `sqlite:${join(dir, 'events.db')}`, join(dir, 'sqlite')), declined(browser, url, dir)];
  if (pg) flows.push(flow(browser, url, 'postgresql', pg, join(dir, 'pg')));
  await Promise.all(flows);
} finally {
  await browser.close();
  server.kill();
  if (pg) execFileSync(join(root, 'tools/service/postgres.sh'), ['stop', pgDir]);
  rmSync(pgDir, { recursive: true, force: true });
  rmSync(dir, { recursive: true, force: true });
}
