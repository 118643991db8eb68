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

// A module's code as the tools read it: how many functions it imports (the symbol map counts
// them first; wasm-split names a function without a name by its place among the module's own
// functions, imports not counted, so a map index is that name plus this), each function's
// body by its index, and the static data.
export function readModule(file) {
  const wasm = readFileSync(file);
  let pos = 8;  // past the magic and the version
  const leb = () => {
    let value = 0, shift = 0, byte;
    do {
      byte = wasm[pos++];
      value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return value;
  };
  let functionImports = 0;
  const bodies = [];
  let data = null;
  while (pos < wasm.length) {
    const id = wasm[pos++];
    const size = leb();
    const end = pos + size;
    if (id === 2) {  // imports: functions among them come first in the index space
      for (let n = leb(); n > 0; --n) {
        for (let k = 0; k < 2; ++k) { const length = leb(); pos += length; }  // module and field names
        const kind = wasm[pos++];
        if (kind === 0) { leb(); ++functionImports; }
        else if (kind === 1) { pos++; const flags = leb(); leb(); if (flags & 1) leb(); }
        else if (kind === 2) { const flags = leb(); leb(); if (flags & 1) leb(); }
        else if (kind === 3) { pos += 2; }
      }
    } else if (id === 10) {
      for (let n = leb(), i = 0; i < n; ++i) {
        const length = leb();
        bodies.push({ index: functionImports + i, body: wasm.subarray(pos, pos + length) });
        pos += length;
      }
    } else if (id === 11) {
      data = wasm.subarray(pos, end);
    }
    pos = end;
  }
  return { bytes: wasm, functionImports, bodies, data };
}
