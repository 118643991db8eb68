// Splits the linked tumble.wasm in two: the functions the page runs up to its first
// interactive frame (named in tools/web/first-frame.txt) stay in tumble.wasm, the rest go to
// tumble.deferred.wasm, which the page fetches after its first frame. A function the list
// does not name is deferred: the page still runs it, loading the deferred part at once if it
// has not arrived yet, so a stale list costs time, never correctness.
// tools/web/first-frame.mjs writes the list anew.
//   node tools/web/split.mjs WHOLE.wasm SYMBOLS LIST PRIMARY.wasm DEFERRED.wasm
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { WASM_SPLIT, WASM_SPLIT_FEATURES, readModule, readSymbolMap } from './wasm-code.mjs';

const [whole, symbols, listFile, primary, deferred] = process.argv.slice(2);
if (!deferred) {
  console.error('usage: node tools/web/split.mjs WHOLE.wasm SYMBOLS LIST PRIMARY.wasm DEFERRED.wasm');
  process.exit(2);
}

// A name can stand for several functions (copies the link kept apart): each is kept.
const byName = new Map();
for (const [index, name] of readSymbolMap(symbols)) {
  if (!byName.has(name)) byName.set(name, []);
  byName.get(name).push(index);
}
const wanted = readFileSync(listFile, 'utf8').split('\n').filter((l) => l && !l.startsWith('#'));
// wasm-split names a module's unnamed functions by their place among its own functions; the
// symbol map counts the imports first (imports stay where they are).
const imports = readModule(whole).functionImports;
const keep = [];
let missing = 0;
for (const name of wanted) {
  const found = byName.get(name);
  if (found) keep.push(...found.filter((i) => i >= imports).map((i) => i - imports));
  else ++missing;
}
const folder = mkdtempSync(join(tmpdir(), 'tumble-split-'));
try {
  const keepFile = join(folder, 'keep.txt');
  writeFileSync(keepFile, keep.join('\n') + '\n');
  execFileSync(WASM_SPLIT, [whole, ...WASM_SPLIT_FEATURES, '--export-prefix=%', `--keep-funcs=@${keepFile}`,
    '-o1', primary, '-o2', deferred], { stdio: ['ignore', 'ignore', 'inherit'] });
} finally {
  rmSync(folder, { recursive: true, force: true });
}
const kb = (file) => `${(statSync(file).size / 1024).toFixed(1)} KB`;
console.log(`split: ${keep.length} functions in ${primary} (${kb(primary)}), the rest in ${deferred} (${kb(deferred)})` +
  (missing ? `; ${missing} names of ${listFile} are not in this build (node tools/web/first-frame.mjs lists them anew)` : ''));
