/*
 * Checks that the test process has BUNTO_CONFIG set to a path containing bunto-test-, and that a
 * TempDir exists while held.
 */
#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>

TEST(TestEnvironment, ConfigIsPrivate)
{
    const char* config = std::getenv("BUNTO_CONFIG");
    ASSERT_NE(config, nullptr);
    EXPECT_NE(std::string(config).find("bunto-test-"), std::string::npos);
    testing_support::TempDir dir;
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path()));
}
