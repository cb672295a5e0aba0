// bunto-render, the tool that draws a deck's slides to pictures: its --time
// report keeps what the show spends (opening, decoding, drawing) apart from
// writing the pictures.
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace testing_support;

TEST(RenderTool, TimePrintsOpeningThenEachSlidesDecodingDrawingAndWritingApart)
{
    TempDir dir;
    const std::string render = (BinDir() / "bunto-render").string();
    const std::string deck = (TestData() / "slides/paint-pictures.pptx").string();
    std::string out;
    ASSERT_EQ(RunProgram({render, deck, dir.Path().string(), "--width", "320", "--time"}, out), 0);
    std::smatch m;
    const std::regex report(
        "open: [0-9]+\\.[0-9] ms\nslide 1: decode ([0-9]+\\.[0-9]) ms, draw [0-9]+\\.[0-9] ms "
        "\\(write [0-9]+\\.[0-9] ms\\)\n");
    ASSERT_TRUE(std::regex_match(out, m, report)) << out;
    EXPECT_GT(std::stod(m[1]), 0) << "the deck's two pictures are decoded while it is drawn";
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "1.png"));

    // Without --time the tool prints nothing.
    std::string quiet;
    ASSERT_EQ(RunProgram({render, deck, dir.Path().string()}, quiet), 0);
    EXPECT_EQ(quiet, "");
}
