/*
 * Builds the interface's derived strings: GetHash reduces text to ASCII and spells out its MD5
 * digest, ConvertToNumberString groups characters, and HasHTMLTag searches for a tag in one
 * forward pass. The MD5 code works byte by byte on a padded copy of its input. No state is kept
 * between calls.
 */
#include "game/ui/framework/StringHelper.hpp"

#include <cstdint>
#include <vector>

#include "engine/ui/Utf8.hpp"

namespace game {

namespace {

// One additive constant for each of the 64 MD5 steps, indexed by step; changing one breaks
// agreement with other MD5 implementations.
constexpr std::array<std::uint32_t, 64> SINES = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Left rotation for each step: every round of sixteen repeats its own four amounts.
constexpr std::array<int, 64> SHIFTS = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                        5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// c must lie in 1 to 31, because shifting a 32-bit value by 32 is undefined; the table above stays
// between 4 and 23.
std::uint32_t RotateLeft(std::uint32_t x, int c) {
    return (x << c) | (x >> (32 - c));
}

}  // namespace

std::array<unsigned char, 16> Md5(std::string_view bytes) {
    std::vector<unsigned char> message(bytes.begin(), bytes.end());
    const std::uint64_t bitLength = static_cast<std::uint64_t>(bytes.size()) * 8u;
    // Padding is always added: one 0x80 byte, zeros up to 56 modulo 64, then eight length bytes.
    // "abc" gets 52 zeros and fills one block, while a 56-byte input no longer fits and takes two.
    message.push_back(0x80);
    while (message.size() % 64 != 56) message.push_back(0);
    // The length is in bits, lowest byte first; for "abc" the first byte is 24 and the rest are
    // zero.
    for (int i = 0; i < 8; ++i) message.push_back(static_cast<unsigned char>(bitLength >> (8 * i)));

    std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    for (std::size_t block = 0; block < message.size(); block += 64) {
        std::uint32_t w[16];
        for (std::size_t i = 0; i < 16; ++i) {
            const unsigned char* p = &message[block + i * 4];
            // Assembled byte by byte as little-endian, so the result does not depend on the host's
            // byte order.
            w[i] = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                   (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
        }
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        for (std::size_t i = 0; i < 64; ++i) {
            std::uint32_t f;
            std::size_t g;
            // Each round of sixteen steps has its own mixing function and its own order of reading
            // the words. Step 17, for example, reads word (5 * 17 + 1) % 16 = 6.
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // d is saved first because the shuffle below overwrites it, and b must be updated last
            // as it still needs the old a.
            const std::uint32_t next = d;
            d = c;
            c = b;
            b = b + RotateLeft(a + f + SINES[i] + w[g], SHIFTS[i]);
            a = next;
        }
        // Unsigned addition wraps modulo 2^32, as the algorithm requires; the sums carry over into
        // the next block.
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
    }
    std::array<unsigned char, 16> digest{};
    // Writes each word lowest byte first: digest byte 5 is bits 8 to 15 of h[1].
    for (std::size_t i = 0; i < 16; ++i) digest[i] = static_cast<unsigned char>(h[i / 4] >> (8 * (i % 4)));
    return digest;
}

const std::array<std::string_view, 12>& StringHelper::Months() {
    static const std::array<std::string_view, 12> months = {
        "FormattedDate_January",   "FormattedDate_February", "FormattedDate_March",    "FormattedDate_April",
        "FormattedDate_May",       "FormattedDate_June",     "FormattedDate_July",     "FormattedDate_August",
        "FormattedDate_September", "FormattedDate_October",  "FormattedDate_November", "FormattedDate_December"};
    return months;
}

std::string StringHelper::GetHash(std::string_view url) {
    std::string ascii;
    ascii.reserve(url.size());
    for (std::size_t i = 0; i < url.size();) {
        const char32_t cp = engine::NextCodepoint(url, i);
        // One code point becomes one character, so a multi-byte letter gives a single "?", and
        // texts that differ only in such letters share a hash.
        ascii += cp < 0x80 ? static_cast<char>(cp) : '?';
    }
    std::string out;
    // The numbers have no padding or separator, so the length varies and the string cannot be
    // split back into bytes.
    for (unsigned char byte : Md5(ascii)) out += std::to_string(static_cast<unsigned>(byte));
    return out;
}

std::string StringHelper::ConvertToNumberString(std::string_view str) {
    std::vector<std::string_view> characters;
    for (std::size_t i = 0; i < str.size();) {
        // NextCodepoint advances i, so the slice from the old position to the new one is one whole
        // character, which is never cut by a blank.
        const std::size_t from = i;
        engine::NextCodepoint(str, i);
        characters.push_back(str.substr(from, i - from));
    }
    std::string out;
    out.reserve(str.size() + characters.size() / 3);
    const std::size_t n = characters.size();
    // For "1234567" n is 7, and blanks go before k = 1 and k = 4, where 6 and 3 characters remain.
    // The k > 0 test keeps "123456" from starting with a blank.
    for (std::size_t k = 0; k < n; ++k) {
        // A blank goes in front of every third character counted from the end.
        if (k > 0 && (n - k) % 3 == 0) out += ' ';
        out += characters[k];
    }
    return out;
}

bool StringHelper::HasHTMLTag(std::string_view str, std::string_view tagName) {
    const std::size_t n = str.size();
    // Where the last scan that found nothing stopped: a later start before it sees only
    // closings that scan already turned down, so only its own ">" at once can still match.
    std::size_t failedUpTo = 0;
    for (std::size_t at = str.find('<'); at != std::string_view::npos; at = str.find('<', at + 1)) {
        // Near the end of the text substr returns a shorter piece, which fails the comparison
        // without reading past the end.
        if (str.substr(at + 1, tagName.size()) != tagName) continue;
        const std::size_t j = at + 1 + tagName.size();
        if (j < n && str[j] == '>') return true;
        if (j < failedUpTo) continue;
        // ".*?" runs on the same line, then any character but "?", then ">".
        std::size_t p = j + 1;
        // Starting at j + 1 demands at least one character between name and ">". For the name "b",
        // "<b x>" matches and "<b?>" does not.
        for (; p < n; ++p) {
            if (str[p] == '>' && str[p - 1] != '?') return true;
            // Tested after the ">" check, because the character just before ">" may itself be a
            // line break: "<b", a break, then ">" still matches.
            if (str[p - 1] == '\n') break;
        }
        failedUpTo = p;
    }
    return false;
}

}  // namespace game
