/*
 * Finds the data folder and reads, replaces and renames files in it through standard streams and
 * POSIX calls. Failures come back as return values, with the reason in the optional error string
 * where there is one.
 */
#include "engine/platform/FileSystem.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine::platform {

namespace fs = std::filesystem;

fs::path DataDirectory() {
    fs::path dir;
    if (const char* over = std::getenv("TUMBLE_DATA_DIR"); over && *over) {
        dir = over;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = fs::path(xdg) / "tumbletile";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share" / "tumbletile";
    } else {
        dir = fs::path("tumbletile-data");
    }
    std::error_code ec;
    // A failure here is not reported; the caller meets it when opening a file in the folder.
    fs::create_directories(dir, ec);
    return dir;
}

std::optional<std::string> ReadFile(const fs::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream s;
    // An empty file sets the fail bit on s, not on in, so it comes back as an empty string and not
    // as nothing.
    s << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "read failed";
        return std::nullopt;
    }
    return s.str();
}

namespace {
// write may take less than it was given: if it accepts 4 of 10 bytes, the loop goes on with the
// other 6. A signal's interruption is retried.
bool WriteAll(int fd, std::string_view content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

bool WriteFileAtomic(const fs::path& path, std::string_view content, std::string* error, bool durable) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // Beside the target because rename cannot cross file systems. The name is fixed, so a path
    // must have one writer at a time.
    const fs::path temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // missing content.
    const bool ok = WriteAll(fd, content) && (!durable || ::fsync(fd) == 0);
    // close may overwrite errno, so the reason for a failed write is kept first.
    const int saved = errno;
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        if (error) *error = std::strerror(ok ? errno : saved);
        ::unlink(temp.c_str());
        return false;
    }
    if (!durable) return true;
    // Make the rename itself durable.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// The suffix goes after the whole name: "a.json" with ".corrupt" becomes "a.json.corrupt".
bool MoveAside(const fs::path& path, std::string_view suffix) {
    const fs::path aside = path.string() + std::string(suffix);
    return ::rename(path.c_str(), aside.c_str()) == 0;
}

}  // namespace engine::platform
