/*
 * Takes a web address apart by hand and decides whether it may be fetched. ParseHttpAddress checks
 * the text in stages (characters, scheme, authority, host, port) and returns at the first thing it
 * refuses, so later steps can rely on what earlier ones ruled out. A refused address may still
 * carry a scheme or host, which means refusal has to be read before the other fields.
 * HttpUrlRefusal runs the same parse and keeps just the reason.
 */
#include <algorithm>
#include <cctype>

#include "engine/io/CheckedNumber.hpp"
#include "engine/io/Http.hpp"

namespace engine {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values other than EOF.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool IsDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 127.a.b.c written as four plain decimal parts (no "127.1", no hexadecimal, no leading zeros
// that some readers take as octal).
bool IsLoopbackV4(std::string_view host) {
    int parts = 0;
    bool loopback = false;
    for (std::size_t i = 0; i <= host.size(); ++parts) {
        const std::size_t dot = std::min(host.find('.', i), host.size());
        const std::string_view part = host.substr(i, dot - i);
        if (!IsDigits(part) || part.size() > 3 || (part.size() > 1 && part[0] == '0')) return false;
        const auto value = WholeFromText(part, 0, 255);
        if (!value) return false;
        if (parts == 0) loopback = *value == 127;
        i = dot + 1;
    }
    return parts == 4 && loopback;
}

// A registered name: letters, digits, '-' and single dots between labels; no trailing dot.
bool IsPlainName(std::string_view host) {
    // Capitals fail the test below, so the host must be lowered first.
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.back() == '.') return false;
    char previous = '.';
    for (const char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!ok || (c == '.' && previous == '.')) return false;
        previous = c;
    }
    return true;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
    // Of the IPv6 spellings only "[::1]" counts; a longer form of the same address is treated as
    // remote.
    const std::string h = Lower(host);
    return h == "localhost" || h == "[::1]" || IsLoopbackV4(h);
}

HttpAddress ParseHttpAddress(std::string_view url) {
    HttpAddress a;
    // Only plain printable ASCII: no spaces, controls or letters a reader might fold.
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F) {
            a.refusal = "a character that an address may not hold";
            return a;
        }
    }
    // Browsers read "\" as "/" in web addresses; other readers do not. Never guess.
    if (url.find('\\') != std::string_view::npos) {
        a.refusal = "a backslash";
        return a;
    }
    const std::size_t sep = url.find("://");
    if (sep == std::string_view::npos) {
        a.refusal = "not an absolute address";
        return a;
    }
    a.scheme = Lower(url.substr(0, sep));
    if (a.scheme != "http" && a.scheme != "https") {
        a.refusal = "unsupported scheme " + a.scheme;
        return a;
    }
    const std::string_view rest = url.substr(sep + 3);
    // The authority ends at the first '/', '?' or '#', so an '@' or '%' later in the path or query
    // is not refused.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) {
        a.refusal = "user information in the address";
        return a;
    }
    if (authority.find('%') != std::string_view::npos) {
        a.refusal = "a percent-encoded host";
        return a;
    }
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            a.refusal = "malformed host";
            return a;
        }
        a.host = Lower(authority.substr(0, close + 1));
        // Both brackets are present here, so size() - 2 cannot wrap. The view points into a.host,
        // which must not change while it is used.
        const std::string_view inside = std::string_view(a.host).substr(1, a.host.size() - 2);
        if (inside.empty() || inside.find_first_not_of("0123456789abcdef:.") != std::string_view::npos) {
            a.refusal = "malformed host";
            return a;
        }
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                a.refusal = "malformed host";
                return a;
            }
            port = after.substr(1);
        }
    } else {
        const std::size_t colon = authority.find(':');
        a.host = Lower(authority.substr(0, colon));
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
        if (a.host.empty()) {
            a.refusal = "no host";
            return a;
        }
        if (!IsPlainName(a.host)) {
            a.refusal = "a host name that is not plain";
            return a;
        }
    }
    // "host:" leaves port as empty as "host" does, so the bare colon needs its own test. A
    // bracketed host without a port ends in ']' and passes.
    if (authority.find(':') != std::string_view::npos && authority.back() == ':') {
        a.refusal = "an empty port";
        return a;
    }
    if (!port.empty()) {
        // With "host:80:90" the split at the first colon leaves "80:90", which IsDigits turns
        // down.
        const auto n = IsDigits(port) ? WholeFromText(port, 1, 65535) : std::nullopt;
        if (!n) {
            a.refusal = "a port that is not a number from 1 to 65535";
            return a;
        }
        a.port = static_cast<int>(*n);
    }
    if (a.scheme == "http" && !IsLoopbackHost(a.host)) a.refusal = "plain http is allowed only to a loopback address";
    return a;
}

std::string HttpUrlRefusal(std::string_view url) {
    return ParseHttpAddress(url).refusal;
}

}  // namespace engine
