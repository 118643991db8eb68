#pragma once
#include <string>

namespace game {

// The device facts the kit gathers at start.
struct RuntimeInfo {
    std::string version;  // application version
    std::string idfa;     // advertising identifier; empty unless a setting gives one
    std::string idfv;     // device identifier, made once and kept in the kit's storage
    std::string deviceOs;
    std::string deviceModel;
    std::string language;  // two-letter code
};

}  // namespace game
