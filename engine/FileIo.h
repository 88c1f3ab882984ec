#pragma once
// The one place of the POSIX file calls that every file of the program goes
// through: whole-file reads that never block and take regular files only, the
// atomic replacement of a file, the advisory lock of a data folder and the
// clean-up of temporaries that an interrupted write left behind.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tb {

enum class ReadStatus {
    Ok,
    Missing,    // no such file (a dangling link included)
    Unreadable, // exists, but opening or reading it failed (permissions, I/O error)
    NotRegular, // a folder, FIFO, device or socket: never opened for its contents
    TooLarge,   // over the reader's limit
};

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::vector<std::uint8_t> bytes; // the contents when Ok (a prefix for readFileHead)
    std::uint64_t fileSize = 0;      // the size fstat gave (also when TooLarge)

    bool ok() const { return status == ReadStatus::Ok; }
    // The file is there but could not be taken: it must not be replaced.
    bool existsButUnusable() const { return status != ReadStatus::Ok && status != ReadStatus::Missing; }
};

// Large enough for every state file; each reader passes its own tighter limit.
inline constexpr std::size_t kDefaultReadLimit = 64u << 20;

// The whole file, when it is a regular file of at most `maxBytes` bytes. The
// open does not block (a FIFO in place of a file returns NotRegular at once).
FileRead readWholeFile(const std::string& path, std::size_t maxBytes = kDefaultReadLimit);
// The first `count` bytes of a regular file of any size, with its size.
FileRead readFileHead(const std::string& path, std::size_t count);

// Replaces `path` with `bytes`: a temporary beside the file is written, synced
// and renamed over it, so an interrupted write leaves the old file whole. A
// symbolic link is written through (the link stays, its target is replaced);
// the file keeps its mode, a new one gets 0666 less the umask. False when the
// file could not be written; the old one, if any, is then left as it was.
bool writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// The file a write of `path` replaces: `path` with its symbolic links followed
// (a dangling link gives the file it names). Empty for a loop of links.
std::string resolveWriteTarget(const std::string& path);

// Removes what writes of `path` left when they were killed: regular files of
// ours named like its temporaries, beside the path and beside its link target.
// Returns how many were removed.
int removeStaleTemporaries(const std::string& path);

// How reading a state file went, which says what its owner may do with it.
enum class StateFileLoad {
    Read,      // taken
    Missing,   // defaults; the file is made
    Damaged,   // read but not valid: defaults, the bytes kept in "<path>.damaged", rewritten
    LeftAlone, // there but unusable (unreadable, not a file, too large): defaults, never written
};
// Reads `path` and gives its bytes to `take` (false: not a valid file). A
// damaged file's bytes are first kept beside it (one copy, the older replaced).
StateFileLoad loadStateFile(const std::string& path, std::size_t maxBytes,
                            const std::function<bool(std::span<const std::uint8_t>)>& take);
inline constexpr const char* kDamagedSuffix = ".damaged";

// An exclusive advisory lock (flock) on a lock file, held while the object lives.
class FileLock {
public:
    enum class State {
        Held,        // this process holds it
        Busy,        // another process holds it
        Unavailable, // no lock file can be made there (read-only folder, not a folder)
    };
    // Tries once, without waiting.
    explicit FileLock(const std::string& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }
    // Another try (for a start that waits for a closing instance).
    State retry();

private:
    std::string path_;
    int fd_ = -1;
    State state_ = State::Unavailable;
};

} // namespace tb
