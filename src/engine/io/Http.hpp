#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The outcome of one HTTP GET. `ok` is true only for a completed 2xx answer within the size cap.
struct HttpResponse {
    bool ok = false;
    int status = 0;               // HTTP status, 0 when no answer came
    bool transportError = false;  // no connection, DNS, TLS, refused: the device is likely offline
    std::string body;
    std::string error;  // one short English line when !ok
};

struct HttpOptions {
    std::size_t maxBytes = 1024 * 1024;  // longer answers fail with "answer too large"
    int timeoutMs = 5000;                // the transfer gives up after this long
};

// One request in flight. Polled from the frame thread; never blocks.
class IHttpRequest {
public:
    virtual ~IHttpRequest() = default;
    virtual bool Done() const = 0;
    // Valid once Done() is true.
    virtual const HttpResponse& Response() const = 0;
    // Stops the transfer as soon as the backend can; Done() may stay false afterwards.
    virtual void Cancel() = 0;
};

// HTTP as the game reaches it: the platform layer implements it (engine/platform/PlatformHttp.hpp)
// and the program hands it to the code that fetches.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // Starts a GET. Addresses that the transport policy refuses complete at once with !ok.
    virtual std::unique_ptr<IHttpRequest> Get(const std::string& url, const HttpOptions& options = {}) = 0;
};

// An address as the one strict reader sees it. Anything two readers could take differently
// is refused rather than guessed: a backslash, user information ("a@b"), a percent-encoded
// or non-ASCII host, a trailing dot, an empty or non-numeric port.
struct HttpAddress {
    std::string scheme;   // "http" or "https", lower case
    std::string host;     // lower case; IPv6 literals keep their brackets
    int port = 0;         // 0: the scheme's own
    std::string refusal;  // empty when the address is allowed
};
HttpAddress ParseHttpAddress(std::string_view url);

// localhost, [::1] or 127.a.b.c in plain decimal.
bool IsLoopbackHost(std::string_view host);

// Transport policy shared by every backend: https anywhere, plain http only to a loopback
// host (local testing). Returns an empty string when allowed, else the reason.
std::string HttpUrlRefusal(std::string_view url);

}  // namespace engine
