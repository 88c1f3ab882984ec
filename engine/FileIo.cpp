/*
 * Wraps the POSIX calls for reading, replacing and locking files. Both readers open through one
 * helper that accepts regular files only, then read in chunks up to a limit. A write resolves
 * symbolic links, fills and syncs a temporary in the target's folder, and renames it over the
 * target; the clean-up recognises leftovers by the same name pattern. Loading a state file builds
 * on both paths: it reads the file, lets the caller judge the bytes and copies rejected ones
 * aside. Failures come back as status values or false, and descriptors are closed on every path.
 */
#include "engine/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tb {

namespace {

constexpr char kTemporaryMark[] = ".tmp";
// Shared by randomSuffix() and isTemporaryName(); names made with another length would no longer
// be found by the clean-up.
constexpr std::size_t kTemporarySuffixLength = 6;

// Closes on every way out.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Gives up ownership, so that the caller can close the descriptor itself and check the result
    // without a second close in the destructor.
    int release()
    {
        const int f = fd;
        fd = -1;
        return f;
    }
};

ReadStatus statusOfOpenError(int error)
{
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist either.
    // Other errors must not count as Missing, because loadStateFile() would then report a file
    // that may be there as absent.
    return error == ENOENT || error == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
}

// Opens `path` for reading without blocking and checks that it is a regular
// file; fills `out.status` and `out.fileSize`.
int openRegular(const std::string& path, FileRead& out)
{
    if (path.empty()) {
        out.status = ReadStatus::Missing;
        return -1;
    }
    int fd;
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, and O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    do
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        out.status = statusOfOpenError(errno);
        return -1;
    }
    // The check is made on the open descriptor, not the path, so it describes the very file that
    // will be read.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        out.status = ReadStatus::Unreadable;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        out.status = ReadStatus::NotRegular;
        return -1;
    }
    out.fileSize = static_cast<std::uint64_t>(st.st_size);
    out.status = ReadStatus::Ok;
    return fd;
}

// Reads up to `limit` bytes; false on a read error.
bool readUpTo(int fd, std::size_t limit, std::vector<std::uint8_t>& out)
{
    std::uint8_t chunk[65536];
    while (out.size() < limit) {
        // The request is cut to what is left, so the result cannot pass the limit: with a limit of
        // 100000, a full first read of 65536 is followed by a request for 34464.
        const std::size_t want = std::min(sizeof chunk, limit - out.size());
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        out.insert(out.end(), chunk, chunk + n);
    }
    return true;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        // write() may take fewer bytes than asked, so the loop moves on by what was taken until
        // nothing is left.
        const ssize_t n = ::write(fd, data, size);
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

std::string folderOf(const std::string& path)
{
    // "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result can always be opened
    // as a folder.
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr char kSuffixCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// strchr() also finds the terminating null, so that character is ruled out first.
bool isSuffixCharacter(char c) { return c != '\0' && std::strchr(kSuffixCharacters, c) != nullptr; }

std::string randomSuffix()
{
    static thread_local std::mt19937 generator{std::random_device{}()};
    // The bounds are inclusive and sizeof counts the terminator: 62 characters give a sizeof of 63
    // and a last index of 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kSuffixCharacters - 2);
    std::string s(kTemporarySuffixLength, 'A');
    for (char& c : s)
        c = kSuffixCharacters[pick(generator)];
    return s;
}

// Creates the temporary beside `target` with 0666 less the umask; its name in `name`.
int createTemporary(const std::string& target, std::string& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + kTemporaryMark + randomSuffix();
        // O_EXCL makes the call fail if the name is taken, so an existing file is not overwritten.
        // Only that failure leads to another name; any other error is returned at once.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void syncFolder(const std::string& folder)
{
    // The rename is an entry in the folder, and syncing the folder makes it last through a power
    // loss. Errors are ignored, since the file has already been replaced by then.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// True for "<name>.tmpXXXXXX" with the six characters a temporary gets.
bool isTemporaryName(const std::string& entry, const std::string& name)
{
    const std::string prefix = name + kTemporaryMark;
    // For "state" the name "state.tmpAb3xYz" matches, while "state.tmp" and "state.tmpAb3xYz1"
    // fail on length.
    if (entry.size() != prefix.size() + kTemporarySuffixLength || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(entry.begin() + std::ptrdiff_t(prefix.size()), entry.end(), isSuffixCharacter);
}

int removeTemporariesOf(const std::string& path)
{
    const std::string folder = folderOf(path);
    const std::string name = nameOf(path);
    DIR* d = ::opendir(folder.c_str());
    if (!d)
        return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        if (!isTemporaryName(entry, name))
            continue;
        std::string full = folder;
        full += '/';
        full += entry;
        struct stat st {};
        // lstat() does not follow links, so a link with a matching name is not a regular file here
        // and stays. Only files that were really unlinked are counted.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
            && ::unlink(full.c_str()) == 0)
            ++removed;
    }
    ::closedir(d);
    return removed;
}

} // namespace

FileRead readWholeFile(const std::string& path, std::size_t maxBytes)
{
    FileRead out;
    Fd fd(openRegular(path, out));
    if (fd.fd < 0)
        return out;
    // Refused before any memory is reserved for the contents; fileSize still tells the caller how
    // large the file is.
    if (out.fileSize > maxBytes) {
        out.status = ReadStatus::TooLarge;
        return out;
    }
    // One byte more than allowed tells a file that grew since fstat.
    const std::size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    out.bytes.reserve(static_cast<std::size_t>(out.fileSize));
    if (!readUpTo(fd.fd, limit, out.bytes)) {
        out.bytes.clear();
        out.status = ReadStatus::Unreadable;
    } else if (out.bytes.size() > maxBytes) {
        out.bytes.clear();
        out.status = ReadStatus::TooLarge;
    }
    return out;
}

FileRead readFileHead(const std::string& path, std::size_t count)
{
    FileRead out;
    Fd fd(openRegular(path, out));
    if (fd.fd < 0)
        return out;
    // A file shorter than count is no error: the status stays Ok and bytes holds what there was.
    if (!readUpTo(fd.fd, count, out.bytes)) {
        out.bytes.clear();
        out.status = ReadStatus::Unreadable;
    }
    return out;
}

std::string resolveWriteTarget(const std::string& path)
{
    std::string p = path;
    // As many links as the kernel follows itself.
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        // A path that does not exist ends the search too, so a new file or the missing target of a
        // dangling link is returned as the place to write.
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
        if (n <= 0)
            return {};
        const std::string link(buf, static_cast<std::size_t>(n));
        // A relative link counts from the folder that holds it: "/a/b" pointing to "../c" becomes
        // "/a/../c".
        if (link.front() == '/') {
            p = link;
        } else {
            p = folderOf(p);
            p += '/';
            p += link;
        }
    }
    return {};
}

bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes)
{
    if (path.empty())
        return false;
    // Renaming over the path itself would replace a symbolic link with a plain file.
    const std::string target = resolveWriteTarget(path);
    if (target.empty())
        return false;
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        return false;
    std::string temporary;
    Fd fd(createTemporary(target, temporary));
    if (fd.fd < 0)
        return false;
    bool ok = true;
    // The old mode is set before any byte is written, so the new contents are not exposed under
    // wider permissions than the old file had. A failed change of owner is tolerated, a failed
    // change of mode is not.
    if (replacing) {
        // The user's choice of mode (and, where allowed, owner) stays.
        ok = ::fchmod(fd.fd, old.st_mode & 07777) == 0;
        if (ok && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
            (void)!::fchown(fd.fd, old.st_uid, old.st_gid);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file.
    ok = ok && writeAll(fd.fd, bytes.data(), bytes.size()) && ::fsync(fd.fd) == 0;
    // close() stands on the left of && so that it runs even after a failure, and its own error
    // also stops the rename.
    ok = ::close(fd.release()) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), target.c_str()) == 0) {
        syncFolder(folderOf(target));
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}

int removeStaleTemporaries(const std::string& path)
{
    if (path.empty())
        return 0;
    int removed = removeTemporariesOf(path);
    const std::string target = resolveWriteTarget(path);
    // When the path is no link, both names are equal and the folder has already been searched.
    if (!target.empty() && target != path)
        removed += removeTemporariesOf(target);
    return removed;
}

StateFileLoad loadStateFile(const std::string& path, std::size_t maxBytes,
                            const std::function<bool(std::span<const std::uint8_t>)>& take)
{
    const FileRead file = readWholeFile(path, maxBytes);
    if (file.status == ReadStatus::Missing)
        return StateFileLoad::Missing;
    // The contents were not taken in full, so take() is not called and the owner learns that it
    // must not write over the file.
    if (!file.ok())
        return StateFileLoad::LeftAlone;
    if (take(file.bytes))
        return StateFileLoad::Read;
    writeFileAtomically(path + kDamagedSuffix, file.bytes);
    return StateFileLoad::Damaged;
}

FileLock::FileLock(const std::string& lockPath) : path_(lockPath) { retry(); }

FileLock::~FileLock()
{
    // Closing the descriptor gives up the lock; the lock file itself stays on disk.
    if (fd_ >= 0)
        ::close(fd_);
}

FileLock::State FileLock::retry()
{
    if (state_ == State::Held)
        return state_;
    // After a Busy result the descriptor stays open, so the next try goes straight to flock().
    if (fd_ < 0) {
        // Never follows a link nor opens a FIFO for its contents: only a regular file is a lock.
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ < 0)
            return state_ = State::Unavailable;
    }
    int rc;
    do
        rc = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0)
        return state_ = State::Held;
    // EWOULDBLOCK is how LOCK_NB reports a lock held elsewhere; any other error means that locking
    // does not work here.
    return state_ = errno == EWOULDBLOCK ? State::Busy : State::Unavailable;
}

} // namespace tb
