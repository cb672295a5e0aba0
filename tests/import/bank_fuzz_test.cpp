// Damaged question banks and picture headers: random, truncated and
// mutated input must end in a clean refusal or a clean reading, never in a
// crash, a read past a buffer or a runaway allocation (run under the
// sanitizers in CI).
#include "import/CExamViewImporter.h"
#include "office/drawing/CBmpWriter.h"
#include "tests/import/BankXml.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <random>

using namespace bank_test;

namespace
{

// Everything the builder asks of a bank, for every question and a little
// beyond, with the failures a damaged bank may cause.
void ReadEverything(CExamViewImporter& reader)
{
    // With the extra pass, a bank without questions still gets its calls, for question 1, which
    // does not exist.
    const int count = reader.GetQuestionCount();
    for (int n = 1; n <= count + 1; ++n)
    {
        // Swallows CError and nothing else, so another exception escapes and fails the test. The
        // calls below made without it must not throw at all, however damaged the bank is.
        auto guarded = [](auto&& call)
        {
            try
            {
                call();
            }
            catch (const CExamViewImporter::CError&)
            {
            }
        };
        reader.m_titlePrefixLength = 4;
        guarded([&] { reader.GetQuestionType(n); });
        guarded([&] { reader.GetTitle(n); });
        guarded([&] { reader.GetAnswer(n); });
        guarded([&] { reader.GetPoints(n); });
        guarded([&] { reader.GetInfoField(n, "text-objective"); });
        guarded([&] { reader.GetNamedChoiceText(n, "choice-a"); });
        // GetTitle above fills the picture list, so these lookups come after it and stay within
        // the count it left.
        for (int k = 1; k <= reader.m_pictureCount; ++k)
            reader.GetPicturePosition(k), reader.GetPictureWidth(k);
        // Stays 0 when GetChoiceCount throws, which skips the loop below.
        int choices = 0;
        guarded([&] { choices = reader.GetChoiceCount(n); });
        // The reader answers a choice beyond the tenth with a message box and an empty text, so
        // ten is as far as the letters go.
        for (int c = 1; c <= std::min(choices, 10); ++c)
        {
            guarded([&] { reader.GetChoiceText(c, n); });
            // The name carries the choice as a letter: c = 1 gives OptionA, c = 10 gives OptionJ.
            reader.SaveChoicePictures(n, std::string("Option") + static_cast<char>('A' + c - 1));
            // Mind the argument order: the count takes question then choice, the position and
            // width take choice then picture.
            for (int k = 1; k <= reader.GetChoicePictureCount(n, c); ++k)
                reader.GetChoicePicturePosition(c, k), reader.GetChoicePictureWidth(c, k);
        }
        // ProcessTables fills the table data that the loops below walk, so it must run first. The
        // indices stay within the counts it reports.
        reader.ProcessTables(n);
        for (int t = 1; t <= reader.GetTableCount(); ++t)
            for (int r = 1; r <= reader.GetTableRowCount(t); ++r)
                for (int c = 1; c <= reader.GetRowCellCount(t, r); ++c)
                    reader.GetCellText(t, r, c), reader.IsCellMerged(t, r, c);
        // 0 means that no passage follows. Otherwise the value is an item index, which is what
        // GetQuestionText expects, not a question number.
        if (int item = reader.GetFollowingItemIndex(n))
            guarded([&] { reader.GetQuestionText(item); });
    }
}

// The intact bank that the truncating, mutating and repeating tests start from. It mixes pictures
// in text and choices at several depths, a graph, a passage, and a table with a picture in a cell,
// so that damage can land in many parts of the reader.
std::string SampleBank()
{
    Question pictures{
        .text = "<p>Look</p>" + Picture(5, 3, 30) + "<p>at</p>" +
                "<p><graph><width>8</width><graph-picture>" +
                PictureData(3, 2, 8, {"#000000", "#FFFFFF"}) + "</graph-picture></graph></p>",
        .choices = {"a<p>" + PictureData(2, 2, 1, {"#000000", "#FFFFFF"}) + "</p>", "b", "c"}};
    Question table{.type = "es",
                   .text = "<p>Table</p><table><tr><td>1</td><td a='1' m='Yes'>2</td></tr><tr>"
                           "<td><p>" +
                           PictureData(4, 4, 32) + "</p></td></tr></table>"};
    Question tf{.type = "tf", .text = "Yes?", .answer = "true"};
    return Bank(QuestionXml(pictures) + "<passage><text>p</text></passage>" + QuestionXml(table) +
                QuestionXml(tf));
}

// Feeds bytes to a new reader per input, so nothing read from one damaged bank carries over to the
// next. The output folder is shared by the inputs of one test.
class BankFuzz : public testing::Test
{
protected:
    // A refusal by LoadBytes is a good outcome and ends the matter; an accepted bank is read in
    // full.
    void Read(const std::string& bytes)
    {
        CExamViewImporter reader;
        reader.SetOutputFolder(dir.Path().string() + "/");
        if (reader.LoadBytes(bytes))
            ReadEverything(reader);
    }

    testing_support::TempDir dir;
    // Takes the message boxes the reader raises, so a damaged bank cannot stop the run waiting for
    // a user.
    testing_support::ScriptedUi::Guard ui;
    // A fixed seed, and a new fixture for each test, give a test the same numbers on each run,
    // whichever tests ran before it.
    std::mt19937 random{20261214};
};

} // namespace

TEST_F(BankFuzz, TruncatedBanks)
{
    const std::string bank = SampleBank();
    // Starts with the empty input. The step of 7 keeps the number of reads down while the cuts
    // still fall inside tags, names and picture data.
    for (size_t cut = 0; cut < bank.size(); cut += 7)
        Read(bank.substr(0, cut));
}

TEST_F(BankFuzz, MutatedBanks)
{
    const std::string bank = SampleBank();
    // Markup, digits, blanks, a two-byte UTF-8 character and a byte that is never valid in UTF-8.
    // The literal is split after \xFF because the hex escape would otherwise take in the letters
    // abc as further digits.
    const char noise[] = "<>/=\"'&;#0123456789-+ \n\t\xC3\xA9\xFF"
                         "abcxyzAZ=";
    for (int round = 0; round < 1500; ++round)
    {
        std::string bytes = bank;
        int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e)
        {
            size_t at = random() % bytes.size();
            switch (random() % 3)
            {
            case 0:
                // The minus one keeps the literal's closing zero byte out of the draw.
                bytes[at] = noise[random() % (sizeof noise - 1)];
                break;
            case 1:
                // Takes out 1 to 16 bytes; erase stops at the end of the string when fewer remain.
                bytes.erase(at, 1 + random() % 16);
                break;
            default:
                // Repeats 1 to 40 bytes from a random place in the bank. substr makes its own copy
                // before the insertion moves anything.
                bytes.insert(at, bytes.substr(random() % bytes.size(), 1 + random() % 40));
                break;
            }
            // An erase can take the last byte, and the next edit, or the next insertion, would
            // then compute a remainder by zero.
            if (bytes.empty())
                bytes = "<";
        }
        Read(bytes);
    }
}

TEST_F(BankFuzz, NestedAndRepeatedElements)
{
    // Deep nesting inside any element, and any element (a question, a choice,
    // a table row or cell, a picture) listed again many times.
    const std::string bank = SampleBank();
    // Offsets of the opening tags: closing tags and the XML declaration are passed over.
    std::vector<size_t> starts;
    for (size_t at = bank.find('<'); at != std::string::npos; at = bank.find('<', at + 1))
        if (at + 1 < bank.size() && bank[at + 1] != '/' && bank[at + 1] != '?')
            starts.push_back(at);
    for (int round = 0; round < 60; ++round)
    {
        const size_t open = starts[random() % starts.size()];
        const size_t content = bank.find('>', open) + 1;
        std::string bytes = bank;
        if (round % 2 == 0)
        {
            // Between 1000 and 20999 levels, opened and closed in equal number so that the nesting
            // itself stays well formed and reaches the reader.
            const int depth = 1000 + int(random() % 20000);
            std::string nest;
            for (int i = 0; i < depth; ++i)
                nest += "<p>";
            for (int i = 0; i < depth; ++i)
                nest += "</p>";
            bytes.insert(content, nest);
        }
        else
        {
            // The name ends at a blank, a slash or the bracket, so a cell with attributes still
            // gives just td.
            size_t nameEnd = open + 1;
            while (bank[nameEnd] != ' ' && bank[nameEnd] != '>' && bank[nameEnd] != '/')
                ++nameEnd;
            const std::string close = "</" + bank.substr(open + 1, nameEnd - open - 1) + ">";
            // A slash before the bracket means the element closes itself and ends at content. For
            // others the first closing tag of that name is taken.
            const size_t end = bank[content - 2] == '/' ? content : bank.find(close, content);
            if (end == std::string::npos)
                continue;
            const size_t stop = end == content ? end : end + close.size();
            const std::string element = bank.substr(open, stop - open);
            std::string repeated;
            // 50 to 299 copies, put right after the original so that they become its siblings.
            for (int i = 0, times = 50 + int(random() % 250); i < times; ++i)
                repeated += element;
            bytes.insert(stop, repeated);
        }
        Read(bytes);
    }
}

TEST_F(BankFuzz, HostilePictureHeadersAndData)
{
    // 2147483647 is the largest signed 32-bit value, and 4294967297 would become 1 if cut to 32
    // bits. 65536 by 65536 pixels is 2 to the power 32, which a 32-bit product turns into 0.
    const std::string sizes[] = {"0",  "1",          "-5",    "2147483647", "99999999999",
                                 "3x", "4294967297", "65536", "7",          ""};
    const std::string depths[] = {"1", "4", "8", "16", "24", "32", "0", "-1", "23", "64"};
    // Valid and malformed Base64, mostly too short for the sizes above. The last entry has line
    // breaks inside, which the decoder skips.
    const std::string data[] = {"",
                                "AAAA",
                                "====",
                                "A",
                                "@@@@",
                                Base64(std::string(64, 'x')),
                                Base64(std::string(3, 'x')),
                                "QUJD\nREVG\r\n"};
    for (int round = 0; round < 400; ++round)
    {
        std::string header = "<pict-header><width>" + sizes[random() % std::size(sizes)] +
                             "</width><height>" + sizes[random() % std::size(sizes)] +
                             "</height><bits-per-pixel>" + depths[random() % std::size(depths)] +
                             "</bits-per-pixel>";
        // Colours that are too short, not hexadecimal, empty and too long.
        if (random() % 2)
            header += "<palette><c>#FF</c><c>#GGHHII</c><c></c><c>#123456789</c></palette>";
        std::string picture = header + "</pict-header><pict-data>" +
                              data[random() % std::size(data)] + "</pict-data>";
        // The same picture goes through both paths, the question text with a display width of its
        // own and the choice without one.
        Read(Bank(
            QuestionXml({.text = "<p>x</p><picture><width>" + sizes[random() % std::size(sizes)] +
                                 "</width>" + picture + "</picture>",
                         .choices = {"<p>" + picture + "</p>"}})));
    }
}

TEST(BmpWriterFuzz, RefusesWhatItCannotDescribeAndSizesWhatItWrites)
{
    std::mt19937 random(7);
    // Used for heights too. At one bit per pixel, 31 and 33 lie on either side of a row boundary:
    // 4 bytes against 8.
    const int widths[] = {-1, 0, 1, 3, 31, 33, 1000, 70000, 2147483647};
    const int depths[] = {0, 1, 2, 4, 8, 16, 24, 32, 33, -8};
    for (int round = 0; round < 3000; ++round)
    {
        CBmpWriter::Picture picture;
        picture.width = widths[random() % std::size(widths)];
        picture.height = widths[random() % std::size(widths)];
        picture.bitsPerPixel = depths[random() % std::size(depths)];
        // Up to 299 colours, more than the 256 that 8 bits can index.
        picture.palette.resize(random() % 300, 0x123456);
        picture.pixels.assign(random() % 5000, '\x5A');
        std::string out;
        std::string reason;
        bool ok = CBmpWriter::Encode(picture, out, &reason);
        if (!ok)
        {
            EXPECT_FALSE(reason.empty());
            continue;
        }
        // The height is widened to 64 bits before the product, so that the expected size does not
        // wrap.
        std::uint64_t image = CBmpWriter::RowSize(picture.width, picture.bitsPerPixel) *
                              static_cast<std::uint64_t>(picture.height);
        EXPECT_LE(image, picture.pixels.size());
        // 54 is the 14-byte file header plus the 40-byte info header, and a palette entry takes 4
        // bytes. Equality also shows that surplus pixel bytes are not written.
        EXPECT_EQ(out.size(), 54 + 4 * CBmpWriter::PaletteSize(picture.bitsPerPixel) + image);
    }
    // The documented refusals.
    std::string out;
    EXPECT_FALSE(CBmpWriter::Encode({3, 2, 16, {}, std::string(100, 'x')}, out));
    EXPECT_FALSE(CBmpWriter::Encode({3, 0, 24, {}, std::string(100, 'x')}, out));
    // Three pixels of 3 bytes make 9, padded to 12, so two rows need 24 bytes. 23 is one short and
    // 24 just enough.
    EXPECT_FALSE(CBmpWriter::Encode({3, 2, 24, {}, std::string(23, 'x')}, out));
    EXPECT_TRUE(CBmpWriter::Encode({3, 2, 24, {}, std::string(24, 'x')}, out));
    EXPECT_EQ(out.size(), 78u);
}
