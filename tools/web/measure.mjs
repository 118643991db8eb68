// The page's delivery figures: the size of each file of the bundle (raw, gzip, brotli) and
// the time from navigation to the first interactive frame (median of fresh loads, served
// compressed by tools/web/serve.mjs) beside the floor program's, in the same run.
//   node tools/web/measure.mjs DIST_DIR FLOOR_DIR [--loads N]
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { launch, phoneContext, requireBundle, slowAsAPhone, startServer } from '../../tests/e2e/harness.mjs';

const args = process.argv.slice(2);
const loadsAt = args.indexOf('--loads');
const loads = loadsAt >= 0 ? Number(args.splice(loadsAt, 2)[1]) : 5;
if (!Number.isInteger(loads) || loads < 1 || loads > 50) {
  console.error('measure: --loads needs a whole number from 1 to 50');
  process.exit(2);
}
const [dist, floor] = args.map((a) => resolve(a));
if (!dist || !floor) {
  console.error('usage: node tools/web/measure.mjs DIST_DIR FLOOR_DIR [--loads N]');
  process.exit(2);
}
const chromium = await requireBundle(dist);

const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const rows = [];
let total = { raw: 0, gzip: 0, br: 0 };
// A Latin-script player fetches the accents pack after the first frame (the other packs only
// for their languages): its row is shown with the rest of what comes later.
const names = readdirSync(dist).sort();
if (existsSync(join(dist, 'fonts', 'latin.ttf'))) names.push('fonts/latin.ttf');
for (const name of names) {
  const file = join(dist, name);
  if (!statSync(file).isFile()) continue;
  const body = readFileSync(file);
  const size = {
    raw: body.length,
    gzip: gzipSync(body, { level: 9 }).length,
    br: brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
  };
  for (const k of Object.keys(total)) total[k] += size[k];
  rows.push([name, size]);
}
// What a first visit asks for before its first frame: not the rest of the code
// (tumble.deferred.wasm), the ordinary levels and the interface icons, the skin and gallery pictures nor the picture levels, the accents
// pack, the shaper (only for a language whose letters join), the icon and the install
// manifest, nor the offline worker — each asked for after the first frame — nor the large
// icon (fetched only when the page is installed), nor the licence texts shipped beside the
// files they cover (the page never fetches them).
const LATER = new Set(['tumble.deferred.wasm', 'ordinary.pack', 'ui_icons_atlas.png', 'ui_icons_atlas.json',
  'sponges_atlas.png', 'closed_atlas.png', 'picture.pack', 'hb.wasm',
  'fonts/latin.ttf', 'icon-192.png', 'manifest.webmanifest', 'sw.js']);
const NOT_IN_PLAY = new Set(['icon-512.png', 'font-licence.txt', 'hb-licence.txt']);
const sum = (filter) => rows.filter(([name]) => filter(name)).reduce((t, [, s]) => ({
  raw: t.raw + s.raw, gzip: t.gzip + s.gzip, br: t.br + s.br }), { raw: 0, gzip: 0, br: 0 });
const first = sum((name) => !LATER.has(name) && !NOT_IN_PLAY.has(name));
const later = sum((name) => LATER.has(name));
console.log('bundle file                    raw        gzip       brotli');
for (const [name, s] of [...rows, ['total', total], ['first visit', first], ['after the first frame', later]])
  console.log(`${name.padEnd(26)} ${kb(s.raw).padStart(10)} ${kb(s.gzip).padStart(10)} ${kb(s.br).padStart(10)}`);
// The floor page's whole download beside the first visit's.
const floorGzip = readdirSync(floor).map((n) => join(floor, n)).filter((f) => statSync(f).isFile())
  .reduce((t, f) => t + gzipSync(readFileSync(f), { level: 9 }).length, 0);
console.log(`the floor page, gzip -9: ${kb(floorGzip)}`);

// What the data package holds, file by file (each compressed alone, so the parts add up to a
// little more than the package does), read from the package's own file list in tumble.js.
const script = readFileSync(join(dist, 'tumble.js'), 'latin1');
const data = readFileSync(join(dist, 'tumble.data'));
const packed = [...script.matchAll(/\{"?filename"?:"([^"]+)","?start"?:(\d+),"?end"?:(\d+)\}/g)]
  .map(([, name, start, end]) => [name, data.subarray(Number(start), Number(end))])
  .filter(([, body]) => body.length > 0);
if (packed.length > 0) {
  console.log('in tumble.data, largest first (gzip):');
  for (const [name, body] of packed.sort((a, b) => b[1].length - a[1].length).slice(0, 12))
    console.log(`  ${name.padEnd(46)} ${kb(body.length).padStart(10)} ${kb(gzipSync(body, { level: 9 }).length).padStart(10)}`);
  if (packed.length > 12) console.log(`  and ${packed.length - 12} smaller files`);
}

// Each load in a fresh context: nothing cached, no service worker yet. With the game's own
// profile: when each file had arrived (resource timing) and each step of its start
// (window.tumble.stats().startup, marks on the page's clock).
// With `phone`, the load runs as Chromium's own device emulation does it: the CPU 4 times
// slower, 10 Mbit/s down and up, 40 ms round trips.
const firstAsked = new Set();
async function readyTimes(folder, browser, phone = false, floorPage = 'floor.html') {
  const { url, server } = await startServer(folder);
  const page = folder === floor ? `${url}${floorPage}` : url;
  const times = [];
  const profiles = [];
  let stalls = 0;
  try {
    for (let i = 0; i < loads; ++i) {
      const context = await phoneContext(browser, 390, 844, 1);
      const tab = await context.newPage();
      if (phone) await slowAsAPhone(context, tab);
      await tab.goto(page);
      await tab.waitForFunction(() => window.tumble && window.tumble.ready === true, null, { timeout: 30000 });
      // The first moments of play too: the rest of the code fetched synchronously then (a
      // function of it called before it had joined) is a stall.
      if (folder !== floor) await tab.waitForTimeout(500);
      const { readyAt, profile, asked, stalled } = await tab.evaluate(() => {
        const events = [];
        const nav = performance.getEntriesByType('navigation')[0];
        if (nav) events.push(['page', nav.responseEnd]);
        for (const r of performance.getEntriesByType('resource'))
          if (/tumble\.(js|wasm|data)$/.test(r.name)) events.push([r.name.replace(/.*\//, ''), r.responseEnd]);
        const stats = window.tumble.stats && window.tumble.stats();
        for (const [name, at] of (stats && stats.startup) || []) events.push([name, at]);
        for (const [name, at] of window.tumble.marks || []) events.push([name, at]);
        events.push(['ready', window.tumble.readyAt]);
        // The files the page asked for before its first frame was shown.
        const asked = window.tumble.shownAt === undefined ? null : performance.getEntriesByType('resource')
          .filter((r) => r.startTime < window.tumble.shownAt).map((r) => new URL(r.name).pathname.replace(/^\//, ''));
        const stalled = performance.getEntriesByType('resource')
          .some((r) => /tumble\.deferred\.wasm$/.test(r.name) && r.initiatorType === 'xmlhttprequest');
        return { readyAt: window.tumble.readyAt, profile: events, asked, stalled };
      });
      if (asked) for (const name of asked) firstAsked.add(name);
      times.push(readyAt);
      profiles.push(profile);
      if (stalled) ++stalls;
      await context.close();
    }
  } finally {
    server.kill();
  }
  times.sort((a, b) => a - b);
  return { median: times[Math.floor(times.length / 2)], min: times[0], max: times[times.length - 1], profiles, stalls };
}

const mid = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The median of each event's time since navigation, in the order they came, and of each
// step's time since the one before it (files download side by side: theirs is arrival only).
function profileLines(profiles) {
  const at = new Map(), step = new Map();
  for (const events of profiles) {
    const sorted = [...events].sort((a, b) => a[1] - b[1]);
    sorted.forEach(([name, t], i) => {
      if (!at.has(name)) { at.set(name, []); step.set(name, []); }
      at.get(name).push(t);
      step.get(name).push(i > 0 ? t - sorted[i - 1][1] : t);
    });
  }
  return [...at].map(([name, ts]) => [name, mid(ts), mid(step.get(name))]).sort((a, b) => a[1] - b[1])
    .map(([name, t, d]) => `    ${name.padEnd(16)} at ${t.toFixed(0).padStart(5)} ms  (+${d.toFixed(1)})`);
}

// A main screen left alone: how many frames it draws in 5 s and how long the page's main
// thread is busy meanwhile (Chromium's task time), from the moment the game says it is quiet;
// and the WebAssembly memory then. A bundle without those state names reports every frame
// it stepped and waits a second for the screen to settle instead.
async function stillScreen(folder, browser) {
  const { url, server } = await startServer(folder);
  const runs = [];
  try {
    for (let i = 0; i < loads; ++i) {
      const context = await phoneContext(browser, 390, 844, 1);
      const tab = await context.newPage();
      const cdp = await context.newCDPSession(tab);
      // No ads: neither the skip offer nor the banner comes to move the screen.
      // Level 3: the first-play hand moves on levels 1 and 2.
      await tab.goto(`${url}?ads=none&seed=3&level=3`);
      await tab.waitForFunction(() => {
        const s = window.tumble && window.tumble.ready && window.tumble.state();
        return s && s.settled && s.ui.screen === 'Main' && !s.ui.inTransition && s.quiet !== false;
      }, null, { timeout: 60000, polling: 100 });
      if ((await tab.evaluate(() => window.tumble.state().quiet)) === undefined) await tab.waitForTimeout(1000);
      await cdp.send('Performance.enable');
      const read = async () => {
        const { metrics } = await cdp.send('Performance.getMetrics');
        const busy = metrics.find((m) => m.name === 'TaskDuration').value;
        const [drawn, bytes] = await tab.evaluate(() => {
          const s = window.tumble.state();
          return [s.framesDrawn ?? window.tumble.stats().frames, s.wasmBytes ?? 0];
        });
        return { busy, drawn, bytes };
      };
      const before = await read();
      await tab.waitForTimeout(5000);
      const after = await read();
      runs.push({ frames: after.drawn - before.drawn, busy: after.busy - before.busy, bytes: after.bytes });
      await context.close();
    }
  } finally {
    server.kill();
  }
  return { frames: mid(runs.map((r) => r.frames)), busy: mid(runs.map((r) => r.busy)), bytes: mid(runs.map((r) => r.bytes)) };
}

const browser = await launch(chromium);
try {
  const line = (what, t) => `${what.padEnd(26)} median ${t.median.toFixed(0)} ms (${t.min.toFixed(0)}-${t.max.toFixed(0)})`;
  let game;
  for (const phone of [false, true]) {
    game = await readyTimes(dist, browser, phone);
    const bare = await readyTimes(floor, browser, phone);
    console.log(`navigation to interactive${phone ? ', phone emulation (CPU 4x slower, 10 Mbit/s, 40 ms round trip)' : ''}, ${loads} fresh loads each:`);
    console.log(line('  the game', game));
    console.log(`  the rest of the code fetched synchronously (a stall) in ${game.stalls} of ${loads} loads`);
    console.log(line('  the floor program', bare));
    console.log(`  ratio                    ${(game.median / bare.median).toFixed(2)}x${phone ? ' (goal: at most 1.6x)' : ''}`);
    // What no start of the game can go below, whatever its code: the floor program keeping
    // the start's own waits (the kit's 0.1 s between its first check and ready, the loading
    // screen's frame, "Main"'s first frame).
    const waits = await readyTimes(floor, browser, phone, 'floor-waits.html');
    console.log(line('  the floor with the waits', waits));
    console.log(`  its ratio to the floor    ${(waits.median / bare.median).toFixed(2)}x`);
  }
  // The first visit as the page asked for it: the document and every file requested before
  // the first frame was shown, in any of the loads.
  const asked = ['index.html', ...[...firstAsked].filter((n) => n !== '' && n !== 'index.html')].sort();
  const sizeOf = new Map(rows);
  const firstVisit = asked.reduce((t, n) => t + (sizeOf.get(n)?.gzip ?? 0), 0);
  console.log(`first visit, gzip -9: ${kb(firstVisit)} (goal: at most 300 KB), the files asked for before the first frame: ${asked.join(', ')}`);
  const unlisted = asked.filter((n) => !sizeOf.has(n));
  if (unlisted.length) console.log(`  not files of the bundle: ${unlisted.join(', ')}`);
  const early = asked.filter((n) => LATER.has(n));
  if (early.length) console.log(`  asked for before the first frame, though the table counts them later: ${early.join(', ')}`);
  console.log("  the game's start under phone emulation (median of each mark since navigation, and since the mark before it):");
  for (const l of profileLines(game.profiles)) console.log(l);
  const still = await stillScreen(dist, browser);
  console.log(`a still main screen, 5 s from when it is quiet (median of ${loads} pages):`);
  console.log(`  frames drawn             ${still.frames} (goal: at most 5)`);
  console.log(`  main-thread busy time    ${still.busy.toFixed(2)} s (goal: at most 0.5 s)`);
  console.log(`  WebAssembly memory       ${(still.bytes / 1048576).toFixed(1)} MB (goal: at most 24 MB)`);
} finally {
  await browser.close();
}
