#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// A static callback list. Subscribing or unsubscribing while the event is being
// raised is safe: a listener added during a raise is first called by the next
// raise, a listener removed during a raise is not called again.
template <class... Args>
class Event {
public:
    using Token = std::uint32_t;

    Token Subscribe(std::function<void(Args...)> fn) {
        const Token token = ++lastToken_;
        listeners_.push_back({token, std::move(fn)});
        return token;
    }

    void Unsubscribe(Token token) {
        for (auto& l : listeners_) {
            if (l.token == token) {
                l.token = 0;
                if (raising_ == 0) Compact();
                return;
            }
        }
    }

    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (listeners_[i].token != 0) {
                auto fn = listeners_[i].fn;  // the list may grow during the call
                fn(args...);
            }
        }
        if (--raising_ == 0) Compact();
    }

    bool HasSubscribers() const {
        for (auto& l : listeners_)
            if (l.token != 0) return true;
        return false;
    }
    int SubscriberCount() const {
        int n = 0;
        for (auto& l : listeners_) n += l.token != 0;
        return n;
    }
    void Clear() {
        for (auto& l : listeners_) l.token = 0;
        if (raising_ == 0) Compact();
    }

private:
    struct Listener {
        Token token;
        std::function<void(Args...)> fn;
    };
    void Compact() {
        std::erase_if(listeners_, [](const Listener& l) { return l.token == 0; });
    }
    std::vector<Listener> listeners_;
    Token lastToken_ = 0;
    int raising_ = 0;
};

}  // namespace engine
