#pragma once
#include "engine/ui/TextShaper.hpp"

namespace engine::platform {

// The platform's text shaper. Natively it is HarfBuzz linked in (NativeShaper). On the web
// it is a bridge to HarfBuzz's own wasm build (hb.wasm), which the page fetches only when
// LoadShaper is called: until it arrives the bridge takes no font, so text is laid out
// character by character; a failed fetch logs one line and leaves it so.
TextShaper* PlatformShaper();
// Starts fetching the shaper where it comes later (the web page); natively nothing to do.
void LoadShaper();
// Whether the shaper takes fonts now.
bool ShaperLoaded();

}  // namespace engine::platform
