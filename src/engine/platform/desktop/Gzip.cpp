/*
 * Compresses and inflates whole gzip buffers in memory with zlib, each call on a stream of its
 * own. zlib failures come back by value: an empty string from compression, a fault with no data
 * from inflation.
 */
#include <zlib.h>

#include "engine/platform/PlatformGzip.hpp"

namespace engine {

namespace {
constexpr int GZIP_WINDOW = 15 + 16;  // zlib's window bits, +16: a gzip header and trailer
}

std::string GzipCompress(std::string_view data) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GZIP_WINDOW, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound is the worst case for this stream, so one deflate call with Z_FINISH can
    // complete without a loop.
    std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::string{};
}

Gunzipped GunzipCapped(std::string_view gz, std::size_t maxBytes) {
    Gunzipped r;
    z_stream z{};
    if (inflateInit2(&z, GZIP_WINDOW) != Z_OK) {
        r.fault = GunzipFault::NotGzip;
        return r;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
    z.avail_in = static_cast<uInt>(gz.size());
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const std::size_t n = sizeof chunk - z.avail_out;
        // Tested before appending: with maxBytes 100 and 90 bytes held, 10 more fit and 11 are
        // refused.
        if (r.data.size() + n > maxBytes) {
            r.fault = GunzipFault::TooLarge;
            break;
        }
        r.data.append(chunk, n);
        if (rc == Z_OK && n == 0 && z.avail_in == 0) break;  // the input ended mid-stream
    }
    // Trailing bytes leave avail_in above 0, so a complete stream followed by anything is not
    // whole.
    const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    // Keeps TooLarge when that was already found.
    if (r.fault == GunzipFault::None && !whole) r.fault = GunzipFault::NotGzip;
    if (r.fault != GunzipFault::None) r.data.clear();
    return r;
}

}  // namespace engine
