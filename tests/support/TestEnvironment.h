#pragma once

#include <filesystem>
#include <string>

namespace testing_support
{

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Points the program's config file at a private file for the whole test run,
// so tests never read or write the user's own settings.
void UsePrivateConfig();

std::filesystem::path SourceDir();
std::filesystem::path TestData();
// The folder of the built program, which holds the built install folder.
std::filesystem::path BinDir();

} // namespace testing_support
