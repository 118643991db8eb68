// Browser test of the operator's report: a store of known events (four players over a week)
// filled through tumble-service, the report written by `tumble-service report`, opened in
// Chromium; every chart carries the store's numbers. Saves a screenshot of the page.
//   node tests/e2e/web_report.mjs SERVICE_BIN [SCREENSHOT.png]
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { fail, launch, requireBundle, root } from './harness.mjs';

const serviceBin = resolve(process.argv[2] ?? join(root, 'build/dev/bin/tumble-service'));
const shot = process.argv[3] ? resolve(process.argv[3]) : null;
const chromium = await requireBundle(join(root, 'build/web/dist'));
const dir = mkdtempSync(join(tmpdir(), 'tumble-report-'));
const store = `sqlite:${join(dir, 'events.db')}`;

const DAY = 86400, T0 = 1767225600;  // a midnight, UTC
const event = (device, name, level, at, values = []) => JSON.stringify({ time: at, event: name, values, appKey: 'tbtandroid',
  idfa: '', idfv: device, os: 'web', model: 'browser', version: '0.1.0', segment: 0, level, currency1: 0, currency2: 0 });
const play = (device, level, start, seconds) => [event(device, 'level_started', level, start)]
  .concat(seconds === null ? [] : [event(device, 'level_completed', level, start + seconds, [100])]);
// Level 1: all four (10, 20, 30, 40 s; median 25); level 2: A, B, C (15 and 25 s by two; median
// 20); level 3: A only. Hints on level 1: three among four players. A and B come back the next
// day, A on day 7 too.
const batches = {
  A: [...play('A', 1, T0, 10), event('A', 'hint_used', 1, T0 + 5, [1, 0]), event('A', 'hint_used', 1, T0 + 6, [1, 25]),
    ...play('A', 2, T0 + 100, 15), event('A', 'interstitial_tag', 2, T0 + 120, ['ad_interstitial_taptoplay']),
    ...play('A', 3, T0 + DAY + 50, null), event('A', 'language', 3, T0 + 7 * DAY + 9, ['en'])],
  B: [...play('B', 1, T0, 20), event('B', 'hint_used', 1, T0 + 8, [1, 0]), ...play('B', 2, T0 + 100, 25),
    event('B', 'interstitial_tag', 2, T0 + 140, ['ad_interstitial_taptoplay']), event('B', 'language', 2, T0 + DAY + 3, ['en'])],
  C: [...play('C', 1, T0, 30), ...play('C', 2, T0 + 200, null), event('C', 'rewarded_tag', 2, T0 + 260, ['ad_rewarded_skiplevel'])],
  D: [...play('D', 1, T0, 40)],
};
const expected = {
  players: { 'level 1': '4', 'level 2': '3', 'level 3': '1' },
  dropoff: { 'level 1': '25.0%', 'level 2': '66.7%', 'level 3': '0.0%' },
  seconds: { 'level 1': '25.0 s', 'level 2': '20.0 s' },
  hints: { 'level 1': '0.75', 'level 2': '0.00', 'level 3': '0.00' },
  interstitials: { ad_interstitial_taptoplay: '2' },
  rewarded: { ad_rewarded_skiplevel: '1' },
  takerate: { ad_interstitial_taptoplay: '50.0%', ad_rewarded_skiplevel: '25.0%' },
  retention: { 'day 1': '50.0%', 'day 7': '25.0%' },
};

const service = spawn(serviceBin, ['serve', '--port', '0', '--store', store, '--config-dir', join(dir, 'config')],
  { stdio: ['ignore', 'pipe', 'inherit'] });
process.on('exit', () => service.kill('SIGKILL'));
const port = await new Promise((done, reject) => {
  let text = '';
  service.stdout.on('data', (c) => { text += c; const m = /127\.0\.0\.1:(\d+)/.exec(text); if (m) done(m[1]); });
  setTimeout(() => reject(new Error('tumble-service did not start')), 10000);
});
for (const [device, lines] of Object.entries(batches)) {
  const r = await fetch(`http://127.0.0.1:${port}/v1/events?batch=known-${device}&device=${device}`,
    { method: 'POST', body: lines.join('\n') + '\n' });
  if (r.status !== 200) fail(`the batch of ${device} was answered ${r.status}: ${await r.text()}`);
}
await new Promise((done) => { service.once('exit', done); service.kill('SIGTERM'); });

const page = join(dir, 'report.html');
execFileSync(serviceBin, ['report', '--store', store, '--report', page]);
const browser = await launch(chromium);
try {
  const tab = await browser.newPage({ viewport: { width: 800, height: 900 } });
  await tab.goto(pathToFileURL(page).href);
  const charts = await tab.evaluate(() => Object.fromEntries([...document.querySelectorAll('svg.chart')].map((svg) => [svg.id,
    Object.fromEntries([...svg.querySelectorAll('g.bar')].map((g) => [g.dataset.label, g.dataset.value]))])));
  for (const [chart, bars] of Object.entries(expected))
    for (const [label, value] of Object.entries(bars))
      if (charts[chart]?.[label] !== value) fail(`${chart}: ${label} shows ${charts[chart]?.[label]}, the store gives ${value}`);
  // The figures are drawn, not only carried: each bar's text is its figure.
  const drawn = await tab.$$eval('#players g.bar text.figure', (t) => t.map((x) => x.textContent));
  if (drawn.join(',') !== '4,3,1') fail(`the players chart reads ${drawn}`);
  if (await tab.$('script')) fail('the report carries a script');
  if (shot) await tab.screenshot({ path: shot, fullPage: true });
  console.log(`report checked: ${Object.keys(charts).length} charts`);
} finally {
  await browser.close();
  rmSync(dir, { recursive: true, force: true });
}
