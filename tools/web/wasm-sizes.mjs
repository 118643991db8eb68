// What each library and part of the game costs in tumble.wasm: the code of every function,
// named by the symbol map the link writes beside it (tumble.js.symbols), summed by what it
// belongs to, raw and gzipped on its own (a part compresses a little better inside the whole
// file). The static data and the rest of the file are rows of their own.
// The whole code is the link's tumble.wasm.orig, before the split (tools/web/split.mjs); the
// last lines tell what the two parts the page loads weigh, when they are beside it.
//   node tools/web/wasm-sizes.mjs WHOLE_WASM SYMBOLS
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { root } from '../../tests/e2e/harness.mjs';
import { readModule, readSymbolMap } from './wasm-code.mjs';

const [wasmPath, symbolsPath] = process.argv.slice(2);
if (!wasmPath || !symbolsPath) {
  console.error('usage: node tools/web/wasm-sizes.mjs WASM SYMBOLS');
  process.exit(2);
}
const { bytes: wasm, bodies, data: dataBytes } = readModule(wasmPath);
const names = new Map(readSymbolMap(symbolsPath));

// Class names of a folder's headers, as the demangled names spell them.
const classes = (folder, space) => readdirSync(join(root, folder)).filter((f) => f.endsWith('.hpp'))
  .map((f) => `${space}::${basename(f, '.hpp')}`);
const PARTS = [
  ['JSON library (nlohmann)', ['nlohmann::']],
  ['fmt', ['fmt::']],
  ["the hint's solver", classes('src/game/hint', 'game').filter((n) => !n.endsWith('HintManager'))],
  ['the publisher kit', [...classes('src/game/publisher', 'game'), ...classes('src/app/kit', 'app')]],
  ['the shaper bridge', ['Shaper']],
];
// The engine and the game by the folder of the class a function belongs to; the standard
// library's templates count for the part whose types they were made for.
const folders = (top, space) => readdirSync(join(root, top), { withFileTypes: true }).filter((d) => d.isDirectory())
  .flatMap((d) => (d.name === 'ui' && space === 'game'
    ? readdirSync(join(root, top, 'ui')).map((u) => `ui/${u}`) : [d.name]))
  .map((sub) => [`${space} ${sub}`, classes(`${top}/${sub}`, space)]);
const OWNERS = [...folders('src/engine', 'engine'), ...folders('src/game', 'game'),
  ['engine (other)', ['engine::']], ['game (other)', ['game::']], ['app', ['app::']]];
const rows = new Map([...PARTS, ...OWNERS].map(([n]) => [n, []]));
rows.set('C++ standard library', []);
rows.set('C runtime and the rest', []);
const partOf = (name) => {
  const part = PARTS.find(([, keys]) => keys.some((k) => name.includes(k)));
  if (part) return part[0];
  const owner = OWNERS.find(([, keys]) => keys.some((k) => name.includes(`${k}`)));
  if (owner) return owner[0];
  return name.includes('std::') ? 'C++ standard library' : 'C runtime and the rest';
};
for (const { index, body } of bodies) rows.get(partOf(names.get(index) ?? '')).push(body);
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const codeBytes = bodies.reduce((t, b) => t + b.body.length, 0);
console.log(`the whole code (${basename(wasmPath)}), ${kb(wasm.length)} (${kb(gzipSync(wasm, { level: 9 }).length)} gzip): what its parts cost`);
console.log('  part                           functions        raw       gzip');
const line = (name, count, bytes) => {
  const raw = bytes.reduce((t, b) => t + b.length, 0);
  const gz = gzipSync(Buffer.concat(bytes), { level: 9 }).length;
  console.log(`  ${name.padEnd(30)} ${String(count).padStart(9)} ${kb(raw).padStart(10)} ${kb(gz).padStart(10)}`);
};
for (const [name, list] of [...rows].filter(([, l]) => l.length > 0).sort((a, b) => b[1].reduce((t, x) => t + x.length, 0) - a[1].reduce((t, x) => t + x.length, 0)))
  line(name, list.length, list);
if (dataBytes) line('static data', 0, [dataBytes]);
console.log(`  (code ${kb(codeBytes)}, names from ${basename(symbolsPath)}; code inlined into a caller counts for the caller)`);
// The two parts the page loads, beside the whole.
const parts = [['tumble.wasm', 'before the first frame'], ['tumble.deferred.wasm', 'after it']]
  .map(([name, when]) => [join(dirname(wasmPath), name), when]).filter(([file]) => existsSync(file));
for (const [file, when] of parts) {
  const body = readFileSync(file);
  console.log(`  ${basename(file)} (${when}): ${kb(body.length)}, ${kb(gzipSync(body, { level: 9 }).length)} gzip`);
}
