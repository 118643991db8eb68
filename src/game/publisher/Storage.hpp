#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace game {

// The kit's own storage document in the data folder.
class Storage {
public:
    std::string idfv;
    bool consetWasGranted = false;
    bool rateAppPopupWasShowed = false;
    std::map<std::string, int> adsGroupPeriodEnds;
    std::map<std::string, int> adsGroupPeriodImpressions;

    // Defaults, filled from the file when it holds a readable document. A bad file gives one
    // log line naming it and the defaults.
    static Storage Load(const std::filesystem::path& file);
    // Writes the document atomically; a failure is logged once and the run goes on.
    void save() const;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace game
