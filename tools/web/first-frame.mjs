// Writes tools/web/first-frame.txt anew: the functions the page runs from its start to its
// first interactive frame, which tools/web/split.mjs keeps in tumble.wasm (the rest is
// fetched after the first frame). The page runs the build's recording copy of the code
// (tumble.instrumented.wasm) in Chromium, fresh, as a phone (at full speed and slowed as the
// bench's phone) and as a desktop page; each records the functions it ran until a swipe would
// roll and through the first frames after.
//   node tools/web/first-frame.mjs [DIST_DIR [WASM_BIN_DIR]]
// Run it after a change that moves what the start runs; `./tumble bench` tells how many of
// the first frame's functions a build had to fetch late.
import { execFileSync, spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { launch, phoneContext, requireBundle, root, slowAsAPhone, startServer } from '../../tests/e2e/harness.mjs';
import { WASM_SPLIT, WASM_SPLIT_FEATURES, readModule, readSymbolMap } from './wasm-code.mjs';

const [distArg, binArg] = process.argv.slice(2);
const dist = resolve(distArg ?? join(root, 'build/web/dist'));
const bin = resolve(binArg ?? join(root, 'build/web/wasm/bin'));
const chromium = await requireBundle(dist);

const folder = mkdtempSync(join(tmpdir(), 'tumble-first-frame-'));
try {
  const served = join(folder, 'dist');
  cpSync(dist, served, { recursive: true });
  cpSync(join(bin, 'tumble.instrumented.wasm'), join(served, 'tumble.wasm'));
  const { url, server } = await startServer(served);
  const browser = await launch(chromium);
  const profiles = [];
  try {
    const contexts = [[() => phoneContext(browser, 390, 844, 1), false], [() => phoneContext(browser, 390, 844, 1), true],
      [() => browser.newContext({ viewport: { width: 1280, height: 800 }, locale: 'en-US' }), false]];
    for (const [n, [make, slowed]] of contexts.entries()) {
      const context = await make();
      const page = await context.newPage();
      // As the bench's phone too: what runs while the start waits depends on its pace.
      if (slowed) await slowAsAPhone(context, page);
      await page.goto(url);
      await page.waitForFunction(() => window.tumble && window.tumble.ready === true, null, { timeout: 60000 });
      // And the first frames after it: the rest of the code may still be on its way then.
      await page.waitForTimeout(300);
      // The recording copy writes what it saw into a fresh page of memory past the heap.
      const bytes = await page.evaluate(() => {
        const asm = Module['asm'];
        const memory = Object.values(asm).find((v) => v instanceof WebAssembly.Memory);
        const at = memory.buffer.byteLength;
        memory.grow(4);
        const length = asm['__write_profile'](at, 4 * 65536);
        return Array.from(new Uint8Array(memory.buffer, at, length));
      });
      const file = join(folder, `profile-${n}.data`);
      writeFileSync(file, Buffer.from(bytes));
      profiles.push(file);
      await context.close();
    }
  } finally {
    await browser.close();
    server.kill();
  }
  const merged = join(folder, 'profile.data');
  execFileSync(WASM_SPLIT, ['--merge-profiles', ...profiles, '-o', merged]);
  // wasm-split names the functions it keeps by their place among the module's own functions;
  // the symbol map counts the imports first.
  const split = spawnSync(WASM_SPLIT, [join(bin, 'tumble.wasm.orig'), ...WASM_SPLIT_FEATURES, `--profile=${merged}`,
    '-o1', join(folder, 'p.wasm'), '-o2', join(folder, 'd.wasm'), '-v'], { encoding: 'utf8' });
  if (split.status !== 0) throw new Error(`wasm-split failed: ${split.stderr}`);
  const told = split.stdout + split.stderr;
  const kept = /Keeping functions: ([^\n]*)/.exec(told)?.[1].split(', ').map(Number) ?? [];
  const names = new Map(readSymbolMap(join(bin, 'tumble.js.symbols')));
  const imports = readModule(join(bin, 'tumble.wasm.orig')).functionImports;
  const list = [...new Set(kept.map((i) => names.get(i + imports)).filter(Boolean))].sort();
  const out = join(root, 'tools/web/first-frame.txt');
  writeFileSync(out, '# The functions the page runs up to its first interactive frame, kept in tumble.wasm\n'
    + '# (tools/web/split.mjs). Written by tools/web/first-frame.mjs; one name a line.\n' + list.join('\n') + '\n');
  console.log(`first-frame: ${list.length} functions run before the first interactive frame, listed in ${out}`);
} finally {
  rmSync(folder, { recursive: true, force: true });
}
