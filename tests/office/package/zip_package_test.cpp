#include "office/package/CZipPackage.h"
#include "tests/support/OutsideReaders.h"
#include "tests/support/TestEnvironment.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <tuple>
#include <zip.h>

using testing_support::TempDir;

TEST(CZipPackage, WritesPartsAndReadsThemBack)
{
    TempDir dir;
    const auto path = dir / "a.zip";
    std::map<std::string, std::string> parts{
        {"xl/workbook.xml", "<workbook/>"},
        {"[Content_Types].xml", "<Types/>"},
        {"empty.bin", ""},
        {"bin/zero.bin", std::string("a\0b", 3)},
        {"ü/ñame.xml", "utf-8 name"},
    };
    CZipPackage::Write(path, parts);

    CZipPackage package = CZipPackage::Open(path);
    // Package readers look for the content types first.
    ASSERT_FALSE(package.PartNames().empty());
    EXPECT_EQ(package.PartNames().front(), "[Content_Types].xml");
    EXPECT_EQ(package.Parts(), parts);
    EXPECT_THROW(package.ReadPart("missing.xml"), CZipPackage::CError);
}

TEST(CZipPackage, CompressedMediaIsStoredAsItIs)
{
    TempDir dir;
    const auto path = dir / "a.zip";
    const std::string markup(20000, 'x');
    const struct
    {
        const char* name;
        bool stored;
    } cases[] = {{"ppt/media/image1.png", true},  {"ppt/media/image2.JPEG", true},
                 {"ppt/media/image3.gif", true},  {"ppt/media/media1.mp4", true},
                 {"ppt/media/audio1.mp3", true},  {"ppt/media/image4.bmp", false},
                 {"ppt/media/audio2.wav", false}, {"ppt/slides/slide1.xml", false},
                 {"png/noextension", false}};
    std::map<std::string, std::string> parts;
    for (const auto& c : cases)
        parts[c.name] = markup;
    CZipPackage::Write(path, parts);
    EXPECT_EQ(CZipPackage::Open(path).Parts(), parts);

    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        zip_stat_t st;
        ASSERT_EQ(zip_stat(zip, c.name, 0, &st), 0);
        EXPECT_EQ(st.comp_method, c.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
    }
    zip_discard(zip);
}

// Large parts are deflated in pieces on several threads; joined they must
// be one valid stream with the part's checksum, read back whole by libzip and
// by an outside reader, and compress as if done at once.
TEST(CZipPackage, LargePartsReadBackWholeAndCompressAsOne)
{
    TempDir dir;
    const auto path = dir / "big.zip";
    std::mt19937 random(7);
    auto noise = [&random](size_t size)
    {
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = char(random());
        return bytes;
    };
    const size_t piece = size_t(512) << 10;
    // A block of noise repeated over four pieces: the block once and the
    // repeats come to some 50 KB; a piece that did not see the text before
    // it would hold the block again (some 110 KB in all).
    const std::string block = noise(20000);
    std::string repeated;
    while (repeated.size() < 4 * piece)
        repeated += block;
    std::map<std::string, std::string> parts{
        {"exact.xml", std::string(piece, 'a')},
        {"one-more.xml", std::string(piece + 1, 'b')},
        {"one-less.xml", std::string(3 * piece - 1, 'c')},
        {"noise.bin", noise(2 * piece + 12345)},
        {"repeated.xml", repeated},
        {"empty.xml", ""},
    };
    // The same texts streamed: handed on in runs of uneven length (one run
    // of a whole part, runs of a few bytes, runs of about a piece), so the
    // pieces end anywhere and some are handed on as they fill.
    const std::vector<std::tuple<std::string, std::string, size_t>> streams = {
        {"streamed/repeated.xml", repeated, 7919},
        {"streamed/one-less.xml", parts["one-less.xml"], piece - 3},
        {"streamed/whole.xml", parts["one-more.xml"], 0},
        {"streamed/small-runs.xml", noise(piece + 999), 13},
        {"streamed/empty.xml", "", 0},
    };
    CZipPackage::StreamedParts streamed;
    std::map<std::string, std::string> expected = parts;
    for (const auto& [name, text, run] : streams)
    {
        auto& part = streamed[name] = std::make_unique<CZipPackage::StreamedPart>();
        for (size_t at = 0; at < text.size(); at += run ? run : text.size())
        {
            part->Text().append(text, at, run ? run : text.size());
            part->Flush();
        }
        expected[name] = text;
    }
    CZipPackage::Write(path, parts, std::move(streamed));
    EXPECT_EQ(CZipPackage::Open(path).Parts(), expected);

    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(zip, nullptr);
    EXPECT_STREQ(zip_get_name(zip, 0, 0), "empty.xml"); // names in order, streamed or not
    EXPECT_STREQ(zip_get_name(zip, zip_int64_t(parts.size()), 0), "streamed/empty.xml");
    for (const char* name : {"repeated.xml", "streamed/repeated.xml"})
    {
        zip_stat_t st;
        ASSERT_EQ(zip_stat(zip, name, 0, &st), 0) << name;
        EXPECT_LT(st.comp_size, 3 * block.size()) << name;
    }
    zip_discard(zip);

    // testzip checks every part's checksum; it names the first bad one.
    std::string out;
    ASSERT_EQ(testing_support::RunProgram(
                  {"/usr/bin/python3", "-c",
                   "import sys, zipfile\n"
                   "z = zipfile.ZipFile(sys.argv[1])\n"
                   "print(z.testzip(), sum(len(z.read(n)) for n in z.namelist()))",
                   path.string()},
                  out),
              0);
    size_t total = 0;
    for (const auto& [name, bytes] : expected)
        total += bytes.size();
    EXPECT_EQ(out, "None " + std::to_string(total) + "\n");
}

// Helpers deflate a streamed part only while it is made: a finished part
// keeps none of them waiting (a workbook hands on one part a sheet), and a
// package with nothing to deflate is written all the same.
TEST(CZipPackage, HelpersEndWithTheirWork)
{
    auto threads = []
    {
        return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                             std::filesystem::directory_iterator());
    };
    const auto before = threads();
    std::mt19937 random(11);
    std::string text(3 * CZipPackage::kPieceSize + 5, ' ');
    for (char& c : text)
        c = static_cast<char>('a' + random() % 26);
    TempDir dir;
    CZipPackage::StreamedParts streamed;
    for (const char* name : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"})
    {
        auto& part = streamed[name] = std::make_unique<CZipPackage::StreamedPart>();
        for (size_t at = 0; at < text.size(); at += 100000)
        {
            part->Text().append(text, at, 100000);
            part->Flush();
        }
        part->Finish();
        EXPECT_EQ(threads(), before) << name;
    }
    CZipPackage::Write(dir / "sheets.zip", {}, std::move(streamed));
    const auto sheets = CZipPackage::Open(dir / "sheets.zip").Parts();
    EXPECT_EQ(sheets.at("xl/worksheets/sheet2.xml"), text);

    const std::map<std::string, std::string> pictures{{"ppt/media/image1.png", "png bytes"}};
    CZipPackage::Write(dir / "pictures.zip", pictures);
    EXPECT_EQ(CZipPackage::Open(dir / "pictures.zip").Parts(), pictures);
    EXPECT_EQ(threads(), before);
}

TEST(CZipPackage, FailedWriteLeavesEarlierFileAndNoTemporaries)
{
    TempDir dir;
    const auto path = dir / "keep.zip";
    CZipPackage::Write(path, {{"a.txt", "first"}});
    // A folder in the way of the rename makes the write fail late.
    const auto blocked = dir / "blocked.zip";
    std::filesystem::create_directories(blocked / "inside");
    EXPECT_THROW(CZipPackage::Write(blocked, {{"a.txt", "second"}}), CZipPackage::CError);
    EXPECT_EQ(CZipPackage::Open(path).ReadPart("a.txt"), "first");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);

    // Replacing an existing file works and leaves only the new content.
    CZipPackage package = CZipPackage::Open(path);
    package.SetPart("b.txt", "added");
    package.RemovePart("a.txt");
    package.Save(path);
    EXPECT_EQ(CZipPackage::Open(path).PartNames(), std::vector<std::string>{"b.txt"});
}

TEST(CZipPackage, RejectsFilesThatAreNoZip)
{
    TempDir dir;
    const auto path = dir / "not.zip";
    std::ofstream(path) << "plain text, not a zip";
    EXPECT_THROW(CZipPackage::Open(path), CZipPackage::CError);
    EXPECT_THROW(CZipPackage::Open(dir / "missing.zip"), CZipPackage::CError);
    EXPECT_THROW(CZipPackage::OpenBytes("PK\x03\x04 truncated"), CZipPackage::CError);
}

// A package the readers would refuse is not written: the writer says what
// the reader would, and the file written before stays.
TEST(CZipPackage, WritesNothingTheReaderWouldRefuse)
{
    TempDir dir;
    const auto path = dir / "book.xlsx";
    CZipPackage::Write(path, {{"a.xml", "<a/>"}});
    const struct
    {
        std::map<std::string, std::string> parts;
        std::string error;
    } cases[] = {
        {{{"xl/big.xml", std::string(CZipPackage::kMaxMarkupSize + 1, ' ')}},
         CZipPackage::TooLarge("xl/big.xml", CZipPackage::kMaxMarkupSize)},
        {{{"a.xml", std::string(CZipPackage::kMaxMarkupSize, ' ')},
          {"b.rels", std::string(CZipPackage::kMaxMarkupSize, ' ')},
          {"c.xml", "<c/>"}},
         CZipPackage::TooLarge("the markup parts", CZipPackage::kMaxMarkupTotal)},
    };
    for (const auto& c : cases)
    {
        try
        {
            CZipPackage::Write(path, c.parts);
            ADD_FAILURE() << c.error;
        }
        catch (const CZipPackage::CError& e)
        {
            EXPECT_EQ(e.what(), path.string() + ": " + c.error);
        }
        EXPECT_EQ(CZipPackage::Open(path).ReadPart("a.xml"), "<a/>");
    }
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}
