#pragma once
// A fixture with a fresh folder of its own under the temporary directory,
// removed with whatever the test left in it.
#include <gtest/gtest.h>

#include "engine/FileIo.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace tb::test {

// The bytes of a file, nothing when it cannot be read whole.
inline std::optional<std::vector<std::uint8_t>> fileBytes(const std::string& path)
{
    FileRead f = readWholeFile(path);
    if (!f.ok())
        return std::nullopt;
    return std::move(f.bytes);
}

// A fresh folder under the temporary directory, named PREFIX-XXXXXX; empty when
// none could be made. The caller removes it.
inline std::string makeScratchFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

class ScratchFolderTest : public ::testing::Test {
protected:
    // prefix: the start of the folder's name, e.g. "tb-units".
    explicit ScratchFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override
    {
        dir = makeScratchFolder(prefix_);
        ASSERT_FALSE(dir.empty()) << "no scratch folder under " << std::filesystem::temp_directory_path();
    }
    void TearDown() override
    {
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }

    std::string dir;

private:
    std::string prefix_;
};

} // namespace tb::test
