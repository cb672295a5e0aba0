/*
 * Writes tiny bitmaps to a temporary folder and checks the raw bytes against the expected layout.
 * The pixels go in as red-green-blue from the top row down, while the file holds blue-green-red
 * from the bottom row up. The size is then read back through ReadBitmapFileSize, so writer and
 * reader are held to the same header. A second test makes writes fail and checks that an earlier
 * file survives.
 */
#include "ui/WriteBitmapFile.h"

#include "tests/support/TestEnvironment.h"
#include "ui/LoadBitmapFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>

namespace
{

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t At32(const std::vector<std::uint8_t>& b, size_t i)
{
    // Lowest byte first. The top byte is widened to unsigned before the shift, since 128 or more
    // shifted by 24 does not fit a signed int. The caller ensures that i + 3 is inside b.
    return b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (std::uint32_t(b[i + 3]) << 24);
}

} // namespace

TEST(WriteBitmapFile, HeadersRowsAndPaddingByDepth)
{
    testing_support::TempDir dir;
    // 3 x 2: top row red, green, blue; bottom row white, black, grey.
    const std::vector<std::uint8_t> rgb = {255, 0,   0,   0, 255, 0, 0,   0,   255,
                                           255, 255, 255, 0, 0,   0, 128, 128, 128};
    struct Case
    {
        int depth, bits;
        std::uint32_t stride;
    };
    // Rows are padded to a multiple of four bytes: 3 pixels of 3 bytes make 9, stored as 12, while
    // 3 of 4 bytes need none. Depth 16 is written with 24 bits.
    for (Case c : {Case{32, 32, 12}, Case{24, 24, 12}, Case{16, 24, 12}})
    {
        EXPECT_EQ(BitmapBitsForDepth(c.depth), c.bits);
        auto path = dir / ("d" + std::to_string(c.depth) + ".bmp");
        ASSERT_TRUE(WriteBitmapFile(path, 3, 2, c.bits, rgb));
        auto b = ReadAll(path);
        ASSERT_EQ(b.size(), 54 + 2 * c.stride);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(At32(b, 2), b.size()) << "file size";
        EXPECT_EQ(At32(b, 10), 54u) << "pixel offset: no palette";
        EXPECT_EQ(At32(b, 14), 40u);
        EXPECT_EQ(b[28], c.bits);
        EXPECT_EQ(At32(b, 30), 0u) << "uncompressed";
        // Bottom row first, blue-green-red.
        const int px = c.bits / 8;
        EXPECT_EQ((std::vector<std::uint8_t>{b[54], b[55], b[56]}),
                  (std::vector<std::uint8_t>{255, 255, 255}));
        // The grey pixel is third in the bottom row, at byte 60 for 24 bits and 62 for 32.
        EXPECT_EQ(b[54 + 2 * px], 128);
        size_t top = 54 + c.stride;
        EXPECT_EQ((std::vector<std::uint8_t>{b[top], b[top + 1], b[top + 2]}),
                  (std::vector<std::uint8_t>{0, 0, 255}))
            << "red";
        BitmapSize size;
        ASSERT_TRUE(ReadBitmapFileSize(path, size));
        EXPECT_EQ(size, (BitmapSize{3, 2}));
    }
}

TEST(WriteBitmapFile, AFailedWriteKeepsTheOldFile)
{
    testing_support::TempDir dir;
    const std::vector<std::uint8_t> one = {1, 2, 3};
    EXPECT_FALSE(WriteBitmapFile(dir / "none" / "x.bmp", 1, 1, 24, one)) << "no folder";
    EXPECT_FALSE(WriteBitmapFile(dir / "x.bmp", 2, 1, 24, one)) << "too few pixels";
    EXPECT_FALSE(WriteBitmapFile(dir / "x.bmp", 1, 1, 8, one)) << "no palette depths";
    ASSERT_TRUE(WriteBitmapFile(dir / "x.bmp", 1, 1, 24, one));
    auto before = ReadAll(dir / "x.bmp");
    std::filesystem::create_directory(dir / "x.bmp.part"); // the temporary cannot be made
    EXPECT_FALSE(WriteBitmapFile(dir / "x.bmp", 1, 1, 32, one));
    EXPECT_EQ(ReadAll(dir / "x.bmp"), before);
}
