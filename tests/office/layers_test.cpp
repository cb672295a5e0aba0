/*
 * Walks the office source tree, takes the parent folder of each .h or .cpp file as its part, and
 * checks the file's quoted includes line by line against a table of levels.
 */
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

// The office folder stands on its own, its parts in layers: a part includes
// nothing outside office/, only itself and the parts below it, and the two
// engines never include each other.
TEST(OfficeLayers, IncludesPointDownOnly)
{
    // An include must go to a smaller number: pptx (2) may use drawing (1), but pptx and xlsx tie
    // at 2, so neither may use the other.
    const std::map<std::string, int> level = {
        {"package", 0}, {"drawing", 1}, {"pptx", 2}, {"xlsx", 2}};
    const std::regex quoted(R"re(#include\s+"([^"]*)")re");
    const std::regex include(R"re(#include\s+"office/([a-z]+)/)re");
    const std::filesystem::path office = testing_support::SourceDir() / "office";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(office))
    {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp")
            continue;
        // Only the immediate parent counts, so a file directly in office/ yields "office", which
        // the table lacks, and ends the test.
        const std::string part = entry.path().parent_path().filename().string();
        ASSERT_TRUE(level.count(part)) << entry.path() << " stands outside the parts";
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line))
        {
            std::smatch m;
            if (std::regex_search(line, m, quoted))
                EXPECT_TRUE(m[1].str().starts_with("office/"))
                    << entry.path().lexically_relative(office) << " reaches outside: " << line;
            if (!std::regex_search(line, m, include))
                continue;
            const std::string to = m[1];
            // Ends the test at an unknown part, as level.at(to) below would throw.
            ASSERT_TRUE(level.count(to)) << entry.path() << ": " << line;
            EXPECT_TRUE(to == part || level.at(to) < level.at(part))
                << entry.path().lexically_relative(office) << " includes " << to << "/";
        }
    }
    // Without this, a folder with no sources would pass unchecked.
    EXPECT_GT(files, 0);
}
