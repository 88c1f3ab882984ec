/*
 * Replaces a file by filling, flushing and renaming a temporary sibling, and reads one in chunks
 * up to a limit. Failures come back as false or an empty optional.
 */
#include "engine/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tb {

namespace {

// A write may take fewer bytes than asked, so the loop goes on from where it stopped; an
// interrupted call is repeated.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    if (path.empty())
        return false;
    std::string pattern = path + ".tmpXXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    // mkstemp makes the file private; state files keep the usual permissions.
    ::fchmod(fd, 0644);
    // The data must reach the disk before the rename makes it the current file.
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // close stands first, so the descriptor is closed even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(pattern.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(pattern.c_str());
    return false;
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::size_t maxBytes)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // A directory can be opened for reading too, so it is refused here.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[65536];
    while (out.size() < maxBytes) {
        // The last chunk is trimmed to the limit: 70000 allows 65536 bytes, then 4464.
        std::size_t want = std::min(sizeof chunk, maxBytes - out.size());
        ssize_t n = ::read(fd, chunk, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return out;
}

} // namespace tb
