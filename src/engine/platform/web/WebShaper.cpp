// The page's shaper: HarfBuzz's own wasm build (hb.wasm, from the harfbuzzjs package), a
// module of its own with its own memory, fetched only when LoadShaper is called. Font bytes
// are copied into its memory once per font; each run's characters go in and its glyph ids,
// advances and offsets come out in font units, as the native HarfBuzz gives them.
#include <emscripten.h>

#include "engine/platform/Shaper.hpp"

// clang-format off
// The page's script goes through the closure compiler: names hb.wasm and the page define
// are quoted, so they are never renamed.
EM_JS(void, tumble_shaper_load, (), {
    if (Module.tumbleShaper) return;
    var hb = Module.tumbleShaper = { exports: null, fonts: [], scratch: 0, scratchSize: 0, buffer: 0 };
    var memory = null;
    // hb.wasm was linked by emscripten: these are all it asks of its host.
    var imports = {
        'env': {
            'emscripten_resize_heap': function(size) {
                try {
                    memory.grow(Math.ceil(((size >>> 0) - memory.buffer.byteLength) / 65536));
                    return 1;
                } catch (e) {
                    return 0;
                }
            },
            '_abort_js': function() { throw new Error('hb.wasm aborted'); },
            '_emscripten_runtime_keepalive_clear': function() {},
            '_setitimer_js': function() { return 0; }
        },
        'wasi_snapshot_preview1': { 'proc_exit': function(code) { throw new Error('hb.wasm exited with ' + code); } }
    };
    fetch('hb.wasm')
        .then(function(r) {
            if (!r.ok) throw new Error('HTTP ' + r.status);
            return r.arrayBuffer();
        })
        .then(function(bytes) { return WebAssembly.instantiate(bytes, imports); })
        .then(function(made) {
            var e = made['instance']['exports'];
            memory = e['memory'];
            e['__wasm_call_ctors']();
            hb.exports = e;
            if (window['tumble'] && window['tumble']['keep']) window['tumble']['keep']('hb.wasm');
        })
        .catch(function(e) {
            hb.failed = true;
            console.warn('tumbletile: hb.wasm could not be loaded (' + e + '); joined letters stay unjoined');
        });
});

EM_JS(int, tumble_shaper_loaded, (), {
    return Module.tumbleShaper && Module.tumbleShaper.exports ? 1 : 0;
});

EM_JS(int, tumble_shaper_open, (const unsigned char* data, int size, int face), {
    var hb = Module.tumbleShaper;
    if (!hb || !hb.exports) return 0;
    var e = hb.exports;
    var bytes = e['malloc'](size);
    if (!bytes) return -1;
    new Uint8Array(e['memory'].buffer, bytes, size).set(HEAPU8.subarray(data, data + size));
    var blob = e['hb_blob_create'](bytes, size, 1 /* read-only */, 0, 0);
    var hbFace = e['hb_face_create'](blob, face);
    e['hb_blob_destroy'](blob);
    var cmap = e['hb_face_reference_table'](hbFace, 0x636d6170);  // 'cmap': HarfBuzz reads junk as an empty face
    var empty = e['hb_blob_get_length'](cmap) === 0;
    e['hb_blob_destroy'](cmap);
    if (empty) {
        e['hb_face_destroy'](hbFace);
        e['free'](bytes);
        return -1;
    }
    var font = e['hb_font_create'](hbFace);
    e['hb_face_destroy'](hbFace);
    var slot = hb.fonts.indexOf(null);
    if (slot < 0) slot = hb.fonts.push(null) - 1;
    hb.fonts[slot] = { font: font, bytes: bytes };
    return slot + 1;
});

EM_JS(void, tumble_shaper_close, (int handle), {
    var hb = Module.tumbleShaper;
    var f = hb && hb.fonts[handle - 1];
    if (!f) return;
    hb.exports['hb_font_destroy'](f.font);
    hb.exports['free'](f.bytes);
    hb.fonts[handle - 1] = null;
});

EM_JS(int, tumble_shaper_shape, (int handle, const char32_t* text, int count, int rtl, int* out, int capacity), {
    var hb = Module.tumbleShaper;
    var f = hb && hb.fonts[handle - 1];
    if (!f) return -1;
    var e = hb.exports;
    if (!hb.buffer) hb.buffer = e['hb_buffer_create']();
    if (hb.scratchSize < count) {
        if (hb.scratch) e['free'](hb.scratch);
        hb.scratch = e['malloc'](count * 4);
        hb.scratchSize = count;
    }
    // Views of its memory are made again only when the memory has grown.
    var view = function() {
        if (hb.heap !== e['memory'].buffer) {
            hb.heap = e['memory'].buffer;
            hb.u32 = new Uint32Array(hb.heap);
            hb.i32 = new Int32Array(hb.heap);
        }
    };
    view();
    for (var k = 0; k < count; ++k) hb.u32[(hb.scratch >> 2) + k] = HEAPU32[(text >> 2) + k];
    var buffer = hb.buffer;
    e['hb_buffer_clear_contents'](buffer);
    e['hb_buffer_add_codepoints'](buffer, hb.scratch, count, 0, count);
    e['hb_buffer_guess_segment_properties'](buffer);
    e['hb_buffer_set_direction'](buffer, rtl ? 5 : 4);  // HB_DIRECTION_RTL : HB_DIRECTION_LTR
    e['hb_shape'](f.font, buffer, 0, 0);
    var n = e['hb_buffer_get_length'](buffer);
    var info = e['hb_buffer_get_glyph_infos'](buffer, 0) >> 2;
    var pos = e['hb_buffer_get_glyph_positions'](buffer, 0) >> 2;
    view();
    var written = Math.min(n, capacity);
    // hb_glyph_info_t and hb_glyph_position_t are five 32-bit fields each.
    for (var i = 0; i < written; ++i) {
        var o = (out >> 2) + i * 4;
        HEAP32[o] = hb.u32[info + i * 5];          // the glyph id
        HEAP32[o + 1] = hb.i32[pos + i * 5];       // x advance
        HEAP32[o + 2] = hb.i32[pos + i * 5 + 2];   // x offset
        HEAP32[o + 3] = hb.i32[pos + i * 5 + 3];   // y offset
    }
    return written;
});
// clang-format on

namespace engine::platform {
namespace {

static_assert(sizeof(TextShaper::Glyph) == 4 * sizeof(int), "the bridge writes four ints a glyph");

class WebShaper final : public TextShaper {
public:
    int OpenFont(const unsigned char* data, std::size_t size, int faceIndex) override {
        if (!data || size == 0 || size > 0x7fffffff || faceIndex < 0) return -1;
        return tumble_shaper_open(data, static_cast<int>(size), faceIndex);
    }
    void CloseFont(int handle) override { tumble_shaper_close(handle); }
    int Shape(int handle, const char32_t* text, int count, bool rightToLeft, Glyph* out, int capacity) override {
        if (count <= 0) return 0;
        return tumble_shaper_shape(handle, text, count, rightToLeft ? 1 : 0, reinterpret_cast<int*>(out), capacity);
    }
};

}  // namespace

TextShaper* PlatformShaper() {
    static WebShaper shaper;
    return &shaper;
}

void LoadShaper() {
    tumble_shaper_load();
}

bool ShaperLoaded() {
    return tumble_shaper_loaded() != 0;
}

}  // namespace engine::platform
