/*
 * Keeps a test run away from the user's own files by giving it temporary folders and environment
 * variables of its own, and hands out folder paths fixed at build time.
 */
#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <random>
#include <unistd.h>

namespace testing_support
{

namespace
{
// Test programs stand apart from the program: metafiles are drawn by the
// build's own helper.
const bool kMetafileHelperFound =
    setenv("BUNTO_METAFILE_HELPER", BUNTO_BIN_DIR "/bunto-metafile", 0) == 0;
} // namespace

TempDir::TempDir()
{
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;)
    {
        // create_directory returns false when the name is already taken, so a clash draws another
        // number; any other failure throws and ends the loop.
        m_path = base / ("bunto-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        if (std::filesystem::create_directory(m_path))
            break;
    }
}

TempDir::~TempDir()
{
    // With an error code to fill, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void UsePrivateConfig()
{
    static TempDir* dir = new TempDir(); // lives for the whole run
    std::string config = (dir->Path() / "bunto.ini").string();
    setenv("BUNTO_CONFIG", config.c_str(), 1);
    std::string runtime = (dir->Path() / "run").string();
    std::filesystem::create_directories(runtime);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

std::filesystem::path SourceDir()
{
    return BUNTO_SOURCE_DIR;
}
std::filesystem::path TestData()
{
    return BUNTO_TEST_DATA;
}
std::filesystem::path BinDir()
{
    return BUNTO_BIN_DIR;
}

} // namespace testing_support
