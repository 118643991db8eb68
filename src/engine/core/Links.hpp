#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Opening external links. The platform installs the opener (the system browser, a new tab
// on the web); without one nothing opens. Every request is remembered, opened or refused,
// so tools and tests can see the last link the game asked for.
class Links {
public:
    // False when the link is refused or could not be handed over (or there is no opener).
    static bool Open(std::string_view url);
    static void SetBackend(std::function<bool(std::string_view)> backend);
    // The last link asked for since the start (or the last reset); none before the first.
    static const std::optional<std::string>& LastOpenedUrl();
    static void ResetForTests();
};

}  // namespace engine
