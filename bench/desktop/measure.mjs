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

// Milliseconds from spawn to the line that says the first frame was shown.
function firstFrame(program, programArgs) {
  return new Promise((done, reject) => {
    const started = performance.now();
    const child = spawn(program, programArgs, { env, stdio: ['ignore', 'ignore', 'pipe'] });
    let text = '', seen = null;
    child.stderr.on('data', (chunk) => {
      text += chunk;
      if (seen === null && text.includes('first frame')) {
        seen = performance.now() - started;
        child.kill('SIGTERM');
      }
    });
    child.on('exit', () => (seen === null ? reject(new Error(`${program} showed no frame:\n${text}`)) : done(seen)));
  });
}

async function median(program, programArgs) {
  const times = [];
  for (let i = 0; i < starts; ++i) times.push(await firstFrame(program, programArgs));
  times.sort((a, b) => a - b);
  return `median ${times[Math.floor(times.length / 2)].toFixed(0)} ms (${times[0].toFixed(0)}-${times[times.length - 1].toFixed(0)})`;
}

const data = mkdtempSync(join(tmpdir(), 'tumble-window-'));
try {
  console.log(`exec to the first frame shown, ${starts} starts each:`);
  // A fresh data folder each time would count the first run's set-up; one folder for all.
  console.log(`  the game                 ${await median(join(bin, 'tumble-play'), ['--data', data, '--ads=none'])}`);
  console.log(`  the floor program        ${await median(join(bin, 'tumble-floor-window'), [])}`);
} finally {
  rmSync(data, { recursive: true, force: true });
  if (xvfb) xvfb.kill();
}
