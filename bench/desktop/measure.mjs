// The window's start-up: from exec to the first frame shown, for the game and for the
// floor program (the smallest GLES 3 window made the same way), median of fresh starts.
// Runs under its own Xvfb when there is no display.
//   node bench/desktop/measure.mjs BIN_DIR [--starts N]
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const args = process.argv.slice(2);
const startsAt = args.indexOf('--starts');
const starts = startsAt >= 0 ? Number(args.splice(startsAt, 2)[1]) : 5;
if (!Number.isInteger(starts) || starts < 1 || starts > 50) {
  console.error('measure: --starts needs a whole number from 1 to 50');
  process.exit(2);
}
const bin = resolve(args[0] ?? 'build/release/bin');

let xvfb = null;
const env = { ...process.env };
if (!env.DISPLAY && !env.WAYLAND_DISPLAY) {
  const display = `:${90 + (process.pid % 50)}`;
  xvfb = spawn('Xvfb', [display, '-screen', '0', '1024x1024x24', '-nolisten', 'tcp'], { stdio: 'ignore' });
  env.DISPLAY = display;
  await new Promise((done) => setTimeout(done, 1000));
}

// Milliseconds from spawn to the line that says the first frame was shown, and the game's
// own start-up profile (the "start-up:" line that follows it: each step's milliseconds).
function firstFrame(program, programArgs) {
  return new Promise((done, reject) => {
    const started = performance.now();
    const child = spawn(program, programArgs, { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let text = '', seen = null, profile = null, killed = false;
    const stop = () => { if (!killed) { killed = true; child.kill('SIGTERM'); } };
    child.stderr.on('data', (chunk) => {
      text += chunk;
      if (seen === null && text.includes('first frame')) {
        seen = performance.now() - started;
        // The profile line comes right after; a program without one stops at once.
        setTimeout(stop, 500);
      }
      const line = /start-up: ([^\n]*)\n/.exec(text);
      if (seen !== null && profile === null && line) {
        profile = line[1];
        stop();
      }
    });
    child.on('exit', () => (seen === null ? reject(new Error(`${program} showed no frame:\n${text}`)) : done({ seen, profile })));
  });
}

const mid = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// "name +1.2, other +3.4; total 5.6 ms" of each start: the median of each step.
function medianProfile(profiles) {
  const steps = new Map();
  for (const p of profiles) {
    if (!p) continue;
    for (const [, name, ms] of p.split(';')[0].matchAll(/([^,+]+?) \+([0-9.]+)/g)) {
      if (!steps.has(name.trim())) steps.set(name.trim(), []);
      steps.get(name.trim()).push(Number(ms));
    }
  }
  return [...steps].map(([name, ms]) => `${name} ${mid(ms).toFixed(1)}`).join(', ');
}

async function median(program, programArgs) {
  const runs = [];
  for (let i = 0; i < starts; ++i) runs.push(await firstFrame(program, programArgs));
  const times = runs.map((r) => r.seen).sort((a, b) => a - b);
  const profile = medianProfile(runs.map((r) => r.profile));
  return {
    ms: times[Math.floor(times.length / 2)],
    text: `median ${times[Math.floor(times.length / 2)].toFixed(0)} ms (${times[0].toFixed(0)}-${times[times.length - 1].toFixed(0)})`,
    profile,
  };
}

const data = mkdtempSync(join(tmpdir(), 'tumble-window-'));
try {
  console.log(`exec to the first frame shown, ${starts} starts each:`);
  // A fresh data folder each time would count the first run's set-up; one folder for all.
  const game = await median(join(bin, 'tumble-play'), ['--data', data, '--ads=none']);
  const floor = await median(join(bin, 'tumble-floor-window'), []);
  console.log(`  the game                 ${game.text}`);
  console.log(`  the floor program        ${floor.text}`);
  console.log(`  ratio                    ${(game.ms / floor.ms).toFixed(2)}x`);
  if (game.profile) console.log(`  the game's steps (ms from main, median): ${game.profile}`);
} finally {
  rmSync(data, { recursive: true, force: true });
  if (xvfb) xvfb.kill();
}
