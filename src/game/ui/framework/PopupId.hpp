#pragma once
#include <string>

namespace game {

enum class PopupId {
    None = 0,
    MessagePopup = 1,
    CollectionPopup = 2,
    ShopPopup = 3,
    NewUnlockPopup = 4,
    RateUsPopup = 5,
    SettingsPopup = 6,
};

// "SettingsPopup" and so on; the number for a value with no name.
std::string PopupIdName(PopupId id);

}  // namespace game
