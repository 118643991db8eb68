/*
 * Passes link requests to an installed opener and remembers the latest one in a single shared
 * state.
 */
#include "engine/core/Links.hpp"

namespace engine {

namespace {
struct LinkState {
    std::function<bool(std::string_view)> backend;
    std::optional<std::string> last;
};
LinkState& State() {
    static LinkState state;
    return state;
}
}  // namespace

bool Links::Open(std::string_view url) {
    auto& s = State();
    // Copied before the opener runs, so refused links are recorded too and the caller's text need
    // not outlive the call.
    s.last = std::string(url);
    return s.backend ? s.backend(url) : false;
}

void Links::SetBackend(std::function<bool(std::string_view)> backend) {
    State().backend = std::move(backend);
}

const std::optional<std::string>& Links::LastOpenedUrl() {
    return State().last;
}

void Links::ResetForTests() {
    State() = {};
}

}  // namespace engine
