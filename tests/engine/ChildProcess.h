#pragma once
// Runs a piece of a test in a child process: for calls that may hang (a FIFO
// opened the blocking way), for a second holder of a lock, and for a run
// without root's rights.
#include <chrono>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tb::test {

// The user the child becomes with `asUnprivileged` when the tests run as root.
inline constexpr uid_t kNobody = 65534;

// The child's exit status (what `body` returned), or -1 when it had not ended
// after `seconds` (it is killed then) or died from a signal.
inline int runInChild(const std::function<int()>& body, double seconds = 10, bool asUnprivileged = false)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (asUnprivileged && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(99);
        ::_exit(body());
    }
    if (pid < 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A child that holds something until the parent lets it go: `hold` runs in the
// child and returns whether it got hold; the parent's constructor returns once
// it did. The destructor ends the child.
class HoldingChild {
public:
    explicit HoldingChild(const std::function<bool()>& hold)
    {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            const char ok = hold() ? 'y' : 'n';
            (void)!::write(up[1], &ok, 1);
            char c;
            (void)!::read(down[0], &c, 1); // until the parent closes its end
            ::_exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        release_ = down[1];
        char c = 'n';
        held_ = ::read(up[0], &c, 1) == 1 && c == 'y';
        ::close(up[0]);
    }
    ~HoldingChild() { end(); }
    bool held() const { return held_; }
    void end()
    {
        if (release_ >= 0)
            ::close(release_);
        release_ = -1;
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

} // namespace tb::test
