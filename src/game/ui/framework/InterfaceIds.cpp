/*
 * Turns screen and popup ids into text by a switch over the enumerators, with the number as the
 * way out.
 */
#include "game/ui/framework/PopupId.hpp"
#include "game/ui/framework/ScreenId.hpp"

namespace game {

std::string ScreenIdName(ScreenId id) {
    switch (id) {
        case ScreenId::None:
            return "None";
        case ScreenId::Main:
            return "Main";
        case ScreenId::Congrat:
            return "Congrat";
    }
    // Reached by a value outside the enumerators: 7 gives "7". With no default case, a compiler
    // can warn about a new enumerator left out above.
    return std::to_string(static_cast<int>(id));
}

std::string PopupIdName(PopupId id) {
    switch (id) {
        case PopupId::None:
            return "None";
        case PopupId::MessagePopup:
            return "MessagePopup";
        case PopupId::CollectionPopup:
            return "CollectionPopup";
        case PopupId::ShopPopup:
            return "ShopPopup";
        case PopupId::NewUnlockPopup:
            return "NewUnlockPopup";
        case PopupId::RateUsPopup:
            return "RateUsPopup";
        case PopupId::SettingsPopup:
            return "SettingsPopup";
    }
    // Same rule as for screens.
    return std::to_string(static_cast<int>(id));
}

}  // namespace game
