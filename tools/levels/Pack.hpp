#pragma once
#include <filesystem>
#include <string>

namespace levels {

// The level pack of one flow folder, as the game reads it: every *.json of the folder in
// file-name order (its index in the flow), each checked as a level, its text kept as it is.
// False with `error` ("FILE: fault") when a file is not a level or the pack cannot be made.
bool PackFolder(const std::filesystem::path& folder, std::string& pack, std::string& error);

}  // namespace levels
