#pragma once
#include <memory>

namespace game {

// What a popup is shown with. Popups that need data take a record derived from this one
// and test its type; the others are shown with none.
struct PopupArgs {
    virtual ~PopupArgs() = default;
};

using PopupArgsPtr = std::shared_ptr<const PopupArgs>;

}  // namespace game
