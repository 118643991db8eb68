// What the tools that read the link's code share: its symbol map and how wasm-split is run.
import { readFileSync } from 'node:fs';

// The link's symbol map (tumble.js.symbols) names each function by its index, imports first,
// a line "index:name" each: [index, name] pairs in the file's order.
export function readSymbolMap(file) {
  const pairs = [];
  for (const line of readFileSync(file, 'utf8').split('\n')) {
    const at = line.indexOf(':');
    if (at > 0) pairs.push([Number(line.slice(0, at)), line.slice(at + 1)]);
  }
  return pairs;
}

// wasm-split (binaryen's, in the emscripten package; WASM_SPLIT names another) and the
// features the link's code uses, which it must be told.
export const WASM_SPLIT = process.env.WASM_SPLIT || 'wasm-split';
export const WASM_SPLIT_FEATURES = ['--enable-mutable-globals', '--enable-sign-ext', '--enable-bulk-memory',
  '--enable-nontrapping-float-to-int'];
