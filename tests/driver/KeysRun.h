/*
 * Starts the executable named by TB_KEYS_EXE as a child process and waits for it, so a test can
 * check its exit status and both output streams. Standard input, output and error are redirected
 * to three files in a scratch folder made for each run. The files are read back after the child
 * ends, then the folder is deleted. A command line given as one string is split into words first
 * and takes the same path.
 */
#pragma once
// Runs tallybrook-keys with arguments and collects its status and output.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/ScratchFolderTest.h"

extern char** environ;

namespace keysrun {

struct KeysRun {
    // Stays -1 when no scratch folder could be made, the spawn failed or the child died from a
    // signal; an ordinary exit gives 0 to 255.
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Arguments are given as they would be typed, split on spaces (no quoting).
inline KeysRun runKeys(const std::vector<std::string>& args, const std::string& input = {})
{
    const std::string base = tb::test::makeScratchFolder("tb-keys");
    if (base.empty())
        return {};
    const std::string inPath = base + "/in", outPath = base + "/out", errPath = base + "/err";
    // The temporary stream closes at the end of this statement, so the input is on disk before the
    // child opens it.
    std::ofstream(inPath, std::ios::binary) << input;

    std::vector<std::string> argv = {TB_KEYS_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    // These pointers lead into the strings of argv, which must not grow or change until the spawn
    // is done.
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    KeysRun r;
    pid_t pid = 0;
    if (posix_spawn(&pid, TB_KEYS_EXE, &actions, nullptr, cargv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = slurp(outPath);
    r.err = slurp(errPath);
    std::filesystem::remove_all(base);
    return r;
}

inline KeysRun runKeys(const std::string& line, const std::string& input = {}) { return runKeys(split(line), input); }

} // namespace keysrun

using keysrun::KeysRun;
using keysrun::runKeys;
