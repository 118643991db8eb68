#include <algorithm>
#include <cctype>

#include "engine/io/Http.hpp"

namespace engine {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool IsLoopbackV4(std::string_view host) {
    // 127.a.b.c with four decimal parts.
    int parts = 0;
    std::size_t i = 0;
    std::string first;
    while (i <= host.size()) {
        const std::size_t dot = host.find('.', i);
        const std::string_view part = host.substr(i, dot == std::string_view::npos ? std::string_view::npos : dot - i);
        if (part.empty() || part.size() > 3) return false;
        for (char c : part)
            if (c < '0' || c > '9') return false;
        if (std::stoi(std::string(part)) > 255) return false;
        if (parts == 0) first = std::string(part);
        ++parts;
        if (dot == std::string_view::npos) break;
        i = dot + 1;
    }
    return parts == 4 && first == "127";
}
}  // namespace

std::string HttpUrlRefusal(std::string_view url) {
    const std::size_t sep = url.find("://");
    if (sep == std::string_view::npos) return "not an absolute address";
    const std::string scheme = Lower(url.substr(0, sep));
    std::string_view rest = url.substr(sep + 3);
    const std::size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    std::string host;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return "malformed host";
        host = Lower(authority.substr(0, close + 1));
    } else {
        host = Lower(authority.substr(0, authority.find(':')));
    }
    if (host.empty()) return "no host";
    if (scheme == "https") return {};
    if (scheme == "http") {
        if (host == "localhost" || host == "[::1]" || IsLoopbackV4(host)) return {};
        return "plain http is allowed only to a loopback address";
    }
    return "unsupported scheme " + scheme;
}

}  // namespace engine
