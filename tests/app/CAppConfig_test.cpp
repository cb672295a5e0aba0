#include "app/CAppConfig.h"

#include <gtest/gtest.h>

TEST(CAppConfig, MissingValueGivesDefaultAndWritesReadBack)
{
    EXPECT_EQ(CAppConfig::ReadString("NoSuchValue", "fallback"), "fallback");
    EXPECT_FALSE(CAppConfig::HasValue("NoSuchValue"));
    ASSERT_TRUE(CAppConfig::WriteString("TemplateFilePath", "/tmp/a b/ü.potx"));
    EXPECT_EQ(CAppConfig::ReadString("TemplateFilePath"), "/tmp/a b/ü.potx");
    ASSERT_TRUE(CAppConfig::WriteInt("Number", 28800));
    EXPECT_EQ(CAppConfig::ReadInt("Number", 0), 28800);
}
