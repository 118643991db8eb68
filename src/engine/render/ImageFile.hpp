#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
};

// The largest image file read: a bigger one is refused rather than decoded.
inline constexpr std::uintmax_t MAX_IMAGE_FILE_BYTES = 16u << 20;

// Writes an RGBA image as PNG; false (and a log line naming the file) when it cannot.
bool WritePng(const std::string& path, const Bitmap& image);
// Reads a PNG as RGBA through the file store (a regular file of at most
// MAX_IMAGE_FILE_BYTES); false (and a log line naming the file) when it cannot.
bool ReadPng(const std::string& path, Bitmap& image);
// Pixels as the decoder made them (no copy), freed by it.
using DecodedPixels = std::unique_ptr<std::uint8_t[], void (*)(void*)>;
// Reads the first channel of a PNG (its grey, or the red of a colour image), one byte a
// pixel, top row first; null (and a log line naming the file) when it cannot.
DecodedPixels ReadPngChannel(const std::string& path, int& width, int& height);

// Counts pixels clearly unlike the background (each row's left-most pixel, so a
// vertical gradient counts as background): a blank frame has none.
std::size_t CountNonBackgroundPixels(const Bitmap& image);

}  // namespace engine
