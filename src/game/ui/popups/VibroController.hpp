#pragma once

namespace game {

// The vibration switch; any stored value other than 0 reads as on.
class VibroController {
public:
    static bool IsVibroOn();
    static void SetIsVibroOn(bool on);
};

}  // namespace game
