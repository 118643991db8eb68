#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// gzip as the desktop's HTTP client and the service speak it (zlib). The page compresses with
// the browser's own.
std::string GzipCompress(std::string_view data);

enum class GunzipFault { None, NotGzip, TooLarge };
struct Gunzipped {
    std::string data;
    GunzipFault fault = GunzipFault::None;
};
// Inflates one gzip stream, giving up as soon as the output would pass maxBytes (a small body
// that inflates to gigabytes never gets the memory). Trailing bytes after the stream are a fault.
Gunzipped GunzipCapped(std::string_view gz, std::size_t maxBytes);

}  // namespace engine
