// Opening the paper template as a new workbook.
#include "activity/launcher/CExamTime.h"
#include "app/CAppConfig.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(PaperTemplate, OpensACopyAndNeverTheTemplate)
{
    testing_support::ScriptedUi::Guard ui;
    // Nothing is started on the test machine's desktop.
    CAppConfig::WriteString("DocumentOpener", "true");
    testing_support::TempDir dir;
    const std::string templates = (testing_support::BinDir() / "Systems/module/").string();
    const auto before = std::filesystem::last_write_time(templates + "Exam_Standard.xltx");
    const std::string first = CExamTime::OpenPaperTemplate(templates, dir.Path().string());
    const std::string second = CExamTime::OpenPaperTemplate(templates, dir.Path().string());
    EXPECT_EQ(first, (dir / "Exam_Standard1.xlsx").string());
    EXPECT_EQ(second, (dir / "Exam_Standard2.xlsx").string());
    EXPECT_EQ(std::filesystem::last_write_time(templates + "Exam_Standard.xltx"), before);
    EXPECT_TRUE(ui->shown.empty());

    // Without the template: the file check's message, then "Missing Template".
    EXPECT_EQ(CExamTime::OpenPaperTemplate(dir.Path().string() + "/", dir.Path().string()), "");
    ASSERT_EQ(ui->shown.size(), 2u);
    EXPECT_EQ(ui->shown[1].text, "Missing Template");
    CAppConfig::WriteString("DocumentOpener", "xdg-open");
}
