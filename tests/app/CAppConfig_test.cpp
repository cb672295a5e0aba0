/*
 * Checks that CAppConfig falls back to the given default and returns stored strings and numbers
 * unchanged.
 */
#include "app/CAppConfig.h"

#include <gtest/gtest.h>

TEST(CAppConfig, MissingValueGivesDefaultAndWritesReadBack)
{
    EXPECT_EQ(CAppConfig::ReadString("NoSuchValue", "fallback"), "fallback");
    // Asked after the read above, so this also shows that reading with a default does not store
    // that default.
    EXPECT_FALSE(CAppConfig::HasValue("NoSuchValue"));
    ASSERT_TRUE(CAppConfig::WriteString("TemplateFilePath", "/tmp/a b/ü.potx"));
    EXPECT_EQ(CAppConfig::ReadString("TemplateFilePath"), "/tmp/a b/ü.potx");
    // Read back as written: nothing in a path is taken for a variable.
    ASSERT_TRUE(CAppConfig::WriteString("TemplateFilePath", "/srv/$HOME/100%/${USER}/t.potx"));
    EXPECT_EQ(CAppConfig::ReadString("TemplateFilePath"), "/srv/$HOME/100%/${USER}/t.potx");
    ASSERT_TRUE(CAppConfig::WriteInt("Number", 28800));
    EXPECT_EQ(CAppConfig::ReadInt("Number", 0), 28800);
}
