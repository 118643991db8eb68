/*
 * Reads, replaces, appends to and sets aside files with POSIX calls, reporting failures through
 * return values and error strings. A replacement writes the new content to a randomly named
 * temporary beside the target and renames it over the target, so a reader sees the old file or the
 * new one, never half of one. The temporaries' naming pattern is shared with the cleanup, which
 * recognises leftovers by it, so the two must change together. Descriptors are closed on each
 * return path by hand, and errno is saved before a later call can overwrite it.
 */
#include "engine/platform/posix/PosixFileStore.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <string>

#include "engine/core/Log.hpp"

namespace engine::platform {

namespace fs = std::filesystem;

namespace {

// Loops because write may take only part of the content: of 100 bytes it may accept 60, and the
// next pass offers the other 40. On false, errno still holds the cause for the caller, and part of
// the content may already be written.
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

// Errors are dropped here because opening the temporary in a folder that could not be made fails
// next and reports the reason.
void MakeParent(const fs::path& path) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
}

// A name no one can guess ahead, so nothing planted beside the file is ever opened.
constexpr std::size_t SUFFIX_DIGITS = 16;

// The generator is seeded once per process. Zero padding keeps the suffix at exactly 16 digits, so
// 0xab becomes fourteen zeros and "ab"; IsTemporaryName relies on that fixed length.
std::string RandomSuffix() {
    static std::random_device device;
    static std::mt19937_64 random((static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                                  static_cast<std::uint64_t>(::getpid()));
    return fmt::format("{:0{}x}", random(), SUFFIX_DIGITS);
}

constexpr std::string_view TEMP_MARK = ".tmp.";

// A name WriteFileAtomic gives its temporaries.
bool IsTemporaryName(std::string_view name) {
    // The mark and digits take 5 + 16 = 21 characters, so a name needs at least 22: something must
    // stand before the mark. This check also keeps the substr offsets below from wrapping under
    // zero.
    if (name.size() <= TEMP_MARK.size() + SUFFIX_DIGITS) return false;
    const std::string_view digits = name.substr(name.size() - SUFFIX_DIGITS);
    return name.substr(name.size() - SUFFIX_DIGITS - TEMP_MARK.size(), TEMP_MARK.size()) == TEMP_MARK &&
           digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Looks at the name itself, so a dangling link counts as taken. A failure other than "no such
// entry" counts too, since the name cannot be shown to be free.
bool Taken(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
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

FileRead PosixFileStore::Read(const fs::path& path, std::uintmax_t maxBytes) {
    // Non-blocking, so a pipe or a device under the file's name cannot hold the game; only
    // a regular file is read at all.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        return {std::nullopt,
                e == ENOENT ? ReadFault::Missing : (e == EISDIR ? ReadFault::NotAFile : ReadFault::Unreadable),
                std::strerror(e)};
    }
    // The type and size come from the open descriptor, not the path, so they describe the very
    // file that is read even if the name is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return {std::nullopt, ReadFault::Unreadable, std::strerror(e)};
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return {std::nullopt, ReadFault::NotAFile, S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file"};
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > maxBytes) {
        ::close(fd);
        return {std::nullopt, ReadFault::TooLarge, fmt::format("{} bytes, more than the {} allowed", size, maxBytes)};
    }
    std::string text;
    text.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    char extra = 0;
    for (;;) {
        // One byte past the size seen: a file that grew meanwhile is still held to the cap.
        char* into = got < text.size() ? text.data() + got : &extra;
        // With 5 bytes expected, the loop asks for those 5, then for 1 more into the spare byte. A
        // zero there is the end of the file; a byte means it grew, and is appended if the cap
        // allows.
        const std::size_t want = got < text.size() ? text.size() - got : 1;
        const ssize_t n = ::read(fd, into, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            return {std::nullopt, ReadFault::Unreadable, std::strerror(e)};
        }
        if (n == 0) break;
        if (got >= text.size()) {
            if (text.size() + 1 > maxBytes) {
                ::close(fd);
                return {std::nullopt, ReadFault::TooLarge, fmt::format("more than the {} bytes allowed", maxBytes)};
            }
            text.push_back(extra);
            ++got;
            continue;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A file that shrank after fstat ends early; this drops the unread zero bytes at the tail.
    text.resize(got);
    return {std::move(text), ReadFault::None, {}};
}

bool PosixFileStore::WriteFileAtomic(const fs::path& path, std::string_view content, std::string* error, bool durable) {
    MakeParent(path);
    // A fresh temporary of a random name, created exclusively and never through a link: a
    // link or a file planted beside the target is never written through.
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = path.string() + std::string(TEMP_MARK) + RandomSuffix();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name collision is worth another random name; other errors would repeat.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    // The content is flushed before the rename, otherwise a crash could leave the final name on
    // incomplete data.
    const bool ok = WriteAll(fd, content) && (!durable || ::fsync(fd) == 0);
    const int saved = errno;
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    if (!ok || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
        // Reports the first step that failed. The rename is tried only after a good write and
        // close, so errno is then its own; the message is taken before unlink can change it.
        if (error) *error = std::strerror(!ok ? saved : (!closed ? closeError : errno));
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

// Creates the file when missing but not its folder. A failed append may leave part of the content
// at the end.
bool PosixFileStore::AppendToFile(const fs::path& path, std::string_view content, std::string* error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = "not a regular file";
        return false;
    }
    const bool ok = WriteAll(fd, content);
    const int saved = errno;
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    if (error && (!ok || !closed)) *error = std::strerror(!ok ? saved : closeError);
    return ok && closed;
}

std::optional<fs::path> PosixFileStore::MoveAside(const fs::path& path, std::string_view suffix, AsideMode mode) {
    fs::path aside = path.string() + std::string(suffix);
    if (mode == AsideMode::KeepOlder) {
        // Never over an earlier aside copy: the next free number.
        for (int n = 2; Taken(aside); ++n) {
            // For "a.txt" with suffix ".old" the names tried are a.txt.old, a.txt.old.2 and so on
            // up to a.txt.old.999; if that is taken too, the file stays where it is.
            if (n > 999) return std::nullopt;
            aside = fmt::format("{}{}.{}", path.string(), suffix, n);
        }
    }
    // In Replace mode this rename silently overwrites an earlier aside copy.
    if (::rename(path.c_str(), aside.c_str()) != 0) return std::nullopt;
    return aside;
}

int PosixFileStore::RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return 0;
    const auto now = std::chrono::system_clock::now();
    int removed = 0;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::path& path = it->path();
        if (!IsTemporaryName(path.filename().string())) continue;
        // lstat: a link of that name is not one of ours and stays.
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const auto touched = std::chrono::system_clock::from_time_t(st.st_mtime);
        // A temporary touched within the last minute may belong to a write still in progress. One
        // dated in the future gives a negative age and is kept as well.
        if (now - touched < std::chrono::minutes(1)) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    if (removed > 0) Log::Infof("{}: removed {} temporary files an earlier run left", folder.string(), removed);
    return removed;
}

}  // namespace engine::platform
