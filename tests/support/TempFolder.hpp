#pragma once
// A fresh folder for one test, made exclusively with a random name under the system's
// temporary folder ($TMPDIR or /tmp) or a parent given, so tests that ctest runs side by
// side never share one; it is removed with all it holds when it goes out of scope.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testing_support {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "tumble",
                        const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        std::string name = (parent / (prefix + "-XXXXXX")).string();
        if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder " + name);
        path_ = name;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
