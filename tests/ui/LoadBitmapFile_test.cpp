/*
 * Checks three calculations that need no window: fitting a picture size into limits, reading a
 * size from BMP headers, and the tree's scroll divisor for a given distance.
 */
#include "ui/LoadBitmapFile.h"

#include "tests/support/TestEnvironment.h"
#include "tests/ui/BmpWriter.h"
#include "ui/CDragTreeCtrl.h"

#include <gtest/gtest.h>

#include <fstream>

TEST(LoadBitmapFile, FitsThePictureIntoTheLimits)
{
    struct Case
    {
        BitmapSize size;
        int maxWidth, maxHeight;
        BitmapSize expected;
        const char* why;
    };
    // Integer division cuts the fraction: 299 * 100 / 300 gives 99. For 1000x1 the height would
    // become 0 and is raised to 1. A landscape picture is measured against the width only, so
    // 150x90 stays 90 high under a limit of 50.
    const Case cases[] = {
        {{400, 200}, 100, 100, {100, 50}, "landscape shrinks to the width"},
        {{50, 80}, 100, 100, {50, 80}, "fits already"},
        {{80, 400}, 100, 100, {20, 100}, "portrait shrinks to the height"},
        {{300, 300}, 100, 100, {100, 100}, "a square counts as portrait"},
        {{300, 299}, 100, 100, {100, 99}, "truncated, not rounded"},
        {{150, 90}, 200, 50, {150, 90}, "landscape within the width keeps its size"},
        {{1000, 1}, 100, 100, {100, 1}, "never shrinks to nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitBitmapSize(c.size, c.maxWidth, c.maxHeight), c.expected) << c.why;
}

TEST(LoadBitmapFile, ReadsTheSizeFromTheHeaders)
{
    testing_support::TempDir dir;
    BitmapSize size;

    bmp_test::WriteBmp(dir / "wide.bmp", 40, 20);
    ASSERT_TRUE(ReadBitmapFileSize(dir / "wide.bmp", size));
    EXPECT_EQ(size, (BitmapSize{40, 20}));

    // A negative height marks a BMP stored from the top row down; the size read back is positive.
    bmp_test::WriteBmp(dir / "topdown.bmp", 3, -7);
    ASSERT_TRUE(ReadBitmapFileSize(dir / "topdown.bmp", size));
    EXPECT_EQ(size, (BitmapSize{3, 7}));

    std::ofstream(dir / "short.bmp", std::ios::binary) << std::string(53, 'B');
    EXPECT_FALSE(ReadBitmapFileSize(dir / "short.bmp", size)) << "shorter than both headers";
    EXPECT_FALSE(ReadBitmapFileSize(dir / "missing.bmp", size));
}

TEST(DragTreeScroll, OneLineEverySixTicksAtTheEdgeFasterFurtherOut)
{
    // The values follow 6 - distance / 20, kept between 1 and 6: 99 / 20 is 4, giving 2, and 500
    // stops at 1.
    const int cases[][2] = {
        {0, 6}, {19, 6}, {20, 5}, {40, 4}, {99, 2}, {100, 1}, {500, 1}, {-5, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDragTreeCtrl::ScrollDivisor(c[0]), c[1]) << "distance " << c[0];
}
