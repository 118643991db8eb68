/*
 * Offers two local endpoints for testing how a client copes with bad answers and with no answer at
 * all. One is an HTTP server on its own thread, which reads the wanted fault from the request path
 * and builds the reply in Answer; the other is a bare socket that listens without replying. Both
 * let the system choose a free port in the constructor, so a test must take its address from Base.
 * Both stop serving when they are destroyed.
 */
#pragma once
// A configuration service with faults, on 127.0.0.1 only. The first path segment picks the
// fault: /normal/<appKey>, /status500/..., /html/..., /garbage/..., /noBrace/...,
// /truncated/..., /huge/..., /late/... (answers after 6 s), /redirect/... (to plain http).
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace kittest {

// The two flow values are JSON arrays stored as strings, so a reader has to parse them a second
// time.
inline const std::string kServedDocument =
    R"({"ads_places": [{"place": "ad_rewarded_skiplevel", "group": "rewarded", "status": "always"}],)"
    R"( "game_settings": {"flowJson": "[3,2,1]", "bonusFlowJson": "[0]"}, "runtime": {"segment": 2}})";

class FaultServer {
public:
    FaultServer() {
        // The first group captures the fault name and the rest of the path is ignored. The slash
        // after the name is required, which is why Base ends with one.
        server_.Get(R"(/(\w+)/.*)",
                    [this](const httplib::Request& req, httplib::Response& res) { Answer(req.matches[1], res); });
        // Binding happens before the thread starts, so the port is known as soon as the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits at most one second, 500 times 2 ms, for the other thread to begin serving.
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~FaultServer() {
        // Set before the server is stopped, so a "late" reply leaves its wait within about 100 ms
        // instead of holding up the join for the rest of its six seconds.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string Base(const std::string& fault) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + fault + "/";
    }
    // Atomic because it is raised on the server's threads while a test reads it. A client that
    // follows "redirect" counts twice, once for each request.
    std::atomic<int> requests{0};

private:
    // "status500" sends the good document, so only the status marks it as failed, while "html"
    // sets no error status despite its text. "garbage" passes its length explicitly, since the
    // zero byte inside would otherwise end the string early.
    void Answer(const std::string& fault, httplib::Response& res) {
        ++requests;
        const char* json = "application/json";
        if (fault == "normal")
            res.set_content(kServedDocument, json);
        else if (fault == "status500")
            res.status = 500, res.set_content(kServedDocument, json);
        else if (fault == "html")
            res.set_content("<html><body>502 Bad Gateway</body></html>", "text/html");
        else if (fault == "garbage")
            res.set_content(std::string("\x7f\xff\x00{\x01garbage", 13), "application/octet-stream");
        else if (fault == "noBrace")
            res.set_content(R"("game_settings": {"flowJson": "[4]"}})", json);
        else if (fault == "truncated")
            res.set_content(kServedDocument.substr(0, kServedDocument.size() / 2), json);
        else if (fault == "huge")
            res.set_content("{\"pad\": \"" + std::string(10 * 1024 * 1024, 'x') + "\"}", json);
        else if (fault == "redirect")
            res.set_redirect(Base("normal") + "again");
        else if (fault == "late") {
            for (int i = 0; i < 60 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            res.set_content(kServedDocument, json);
        } else
            res.status = 404;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
};

// A port on 127.0.0.1 that takes connections and never says a word.
class SilentListener {
public:
    // Nothing calls accept: the system completes the connections itself and queues them, so a
    // client connects normally and then waits until its own timeout.
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        // Port 0 asked for any free port, so the number actually given has to be read back from
        // the socket.
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentListener() { ::close(fd_); }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace kittest
