#pragma once
#include <string_view>

namespace engine::platform {

// Only http:// and https:// links with no spaces or control characters are opened, so a
// link from a configuration file can never become a local file, a script or a flag.
inline bool IsOpenableLink(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

// Opens the link in the system browser (a new tab on the web). Returns false when the
// link is refused or could not be handed over.
bool OpenLink(std::string_view url);

}  // namespace engine::platform
