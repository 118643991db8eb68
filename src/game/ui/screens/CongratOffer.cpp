#include "game/ui/screens/CongratOffer.hpp"

#include <utility>

#include "game/progression/IsMultipleOf.hpp"

namespace game {

CongratOffer ChooseOffer(const CongratOfferInputs& in) {
    if (in.openChestVideoReady && in.levelsCompleted > 0 && in.level > 0 &&
        IsMultipleOf(static_cast<std::int64_t>(in.level) - 1, in.chestPeriod))
        return CongratOffer::Chest;
    const bool past = PastQuietLevels(in.level);
    if ((in.xcoinsAlways || in.bonusBoard) && in.levelCoinsVideoReady && past) return CongratOffer::FiveFold;
    if (past && in.level % PROMO_BREAK_EVERY != 0) return CongratOffer::Promotion;
    return CongratOffer::Plain;
}

namespace {
constexpr std::pair<CongratOffer, std::string_view> OFFER_NAMES[] = {{CongratOffer::Chest, "Chest"},
                                                                     {CongratOffer::FiveFold, "FiveFold"},
                                                                     {CongratOffer::Plain, "Plain"},
                                                                     {CongratOffer::Promotion, "Promotion"}};
}  // namespace

std::string_view OfferName(CongratOffer offer) {
    for (const auto& [o, name] : OFFER_NAMES)
        if (o == offer) return name;
    return "Plain";
}

std::optional<CongratOffer> OfferFromName(std::string_view name) {
    for (const auto& [o, n] : OFFER_NAMES)
        if (n == name) return o;
    return std::nullopt;
}

}  // namespace game
