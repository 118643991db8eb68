// The configuration document with its texts: parse, pick a language, fill placeholders.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "game/publisher/RemoteConfig.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::LogCapture quiet;  // the log lines of bad input are expected here
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string fault;
    auto config = game::RemoteConfig::Parse(text, &fault);
    // Arbitrary bytes may be refused, so only a document that parses goes on to the checks.
    if (!config) return 0;
    // The seed is fixed and the generator is made anew per input, so a trap repeats with the same
    // bytes.
    engine::Random random(7);
    for (const char* language : {"en", "de", "ar", "xx"}) {
        // Each language is built over the one before in the same config, and every code in
        // game_messages must still have a message afterwards, for "xx" too.
        config->buildLocalizedMessages(language);
        for (const auto& m : config->game_messages) {
            if (!config->hasLocalizedMessage(m.code)) __builtin_trap();
            (void)config->getLocalizedMessage(m.code, random, std::string("1"), std::string("{2}"), std::nullopt,
                                              std::string(64, 'x'), std::string());
        }
    }
    for (const auto& place : config->ads_places) (void)config->findAdsGroup(place.group);
    return 0;
}
