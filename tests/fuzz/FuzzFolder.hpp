#pragma once
// A private folder for the targets that go through real files, emptied for every input.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/PlatformFileStore.hpp"
#include "engine/platform/posix/PosixFileStore.hpp"
#include "support/TempFolder.hpp"

namespace fuzz {

inline std::filesystem::path FreshFolder() {
    // In memory where the system has such a folder: the store flushes every write to disk.
    static const testing_support::TempFolder folder("tumble-fuzz", std::filesystem::is_directory("/dev/shm")
                                                                       ? std::filesystem::path("/dev/shm")
                                                                       : std::filesystem::temp_directory_path());
    const std::filesystem::path dir = folder / "input";
    engine::platform::UsePlatformFileStore();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir;
}

inline void Plant(const std::filesystem::path& file, std::string_view bytes) {
    if (!engine::Files().WriteFileAtomic(file, bytes, nullptr, /*durable=*/false)) __builtin_trap();
}

}  // namespace fuzz
