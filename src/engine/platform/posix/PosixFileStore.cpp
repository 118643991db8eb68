#include "engine/platform/posix/PosixFileStore.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine::platform {

namespace fs = std::filesystem;

namespace {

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

void MakeParent(const fs::path& path) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
}

}  // namespace

fs::path PosixFileStore::Made(fs::path dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

bool PosixFileStore::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<std::uintmax_t> PosixFileStore::FileSize(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

std::optional<std::string> PosixFileStore::ReadFile(const fs::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "read failed";
        return std::nullopt;
    }
    return s.str();
}

bool PosixFileStore::WriteFileAtomic(const fs::path& path, std::string_view content, std::string* error, bool durable) {
    MakeParent(path);
    const fs::path temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    const bool ok = WriteAll(fd, content) && (!durable || ::fsync(fd) == 0);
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

bool PosixFileStore::AppendToFile(const fs::path& path, std::string_view content, std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    const bool ok = WriteAll(fd, content);
    const int saved = errno;
    ::close(fd);
    if (!ok && error) *error = std::strerror(saved);
    return ok;
}

bool PosixFileStore::MoveAside(const fs::path& path, std::string_view suffix) {
    const fs::path aside = path.string() + std::string(suffix);
    return ::rename(path.c_str(), aside.c_str()) == 0;
}

}  // namespace engine::platform
