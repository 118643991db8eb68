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
    // The player answered no (the dialog's decline, or a withdrawal): ads go on not
    // personalised, no identifiers leave the device, and the start does not ask again.
    bool consentDeclined = false;
    bool rateAppPopupWasShowed = false;
    // When each group's pacing period ends, in seconds since 1970 (64 bits: a long period
    // from a configuration must not wrap).
    std::map<std::string, long long> adsGroupPeriodEnds;
    std::map<std::string, int> adsGroupPeriodImpressions;

    // Defaults, filled from the file when it holds a readable document. A bad file gives one
    // log line naming it and the defaults; a file that cannot be read (or is over the size
    // cap) is left as it is and never written over in this run.
    static Storage Load(const std::filesystem::path& file);
    // Writes the document atomically; a failure is logged once and the run goes on.
    void save() const;

    const std::filesystem::path& path() const { return path_; }

    // Not saved to: the file on disk could not be read.
    bool detached() const { return detached_; }

private:
    std::filesystem::path path_;
    bool detached_ = false;
};

}  // namespace game
