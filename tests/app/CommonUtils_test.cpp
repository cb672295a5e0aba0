/*
 * Tests the free helper functions: character filters for input fields, a random permutation,
 * folder creation, file titles, opening documents and cutting UTF-8 text. Most are checked with
 * tables of inputs and results, or directly against a temporary folder. The permutation is judged
 * statistically over many runs. Opening a document starts the program named in the DocumentOpener
 * setting, so that test installs its own script there and reads back what the script received.
 */
#include "app/CAppConfig.h"
#include "app/CommonUtils.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <numeric>
#include <thread>
#include <vector>

#include <sys/stat.h>

using testing_support::TempDir;

TEST(AppCommonUtils, FiltersPassOnlyTheirCharacters)
{
    using Filter = int (*)(int);
    struct Case
    {
        const char* name;
        Filter filter;
        const char* passes;
        const char* drops;
    } cases[] = {
        {"NoQuote", FilterNoQuote, "aZ9 ()-.\"%", "'"},
        {"AlnumChar", FilterAlnumChar, "AZaz09", " .-'("},
        {"AlnumSpaceChar", FilterAlnumSpaceChar, "Zz0 ", ".-'"},
        {"NameChar", FilterNameChar, "Zz0 ()-", ".'_/"},
        {"DecimalChar", FilterDecimalChar, "0123456789.", "a,- '"},
        {"DigitChar", FilterDigitChar, "0123456789", ".a '"},
    };
    for (const Case& c : cases)
    {
        // A filter returns the character itself to let it pass and 0 to drop it.
        for (const char* p = c.passes; *p; ++p)
            EXPECT_EQ(c.filter(*p), *p) << c.name << " should pass '" << *p << "'";
        for (const char* p = c.drops; *p; ++p)
            EXPECT_EQ(c.filter(*p), 0) << c.name << " should drop '" << *p << "'";
        // Backspace and Enter pass every filter.
        EXPECT_EQ(c.filter(8), 8) << c.name;
        EXPECT_EQ(c.filter(13), 13) << c.name;
        // A non-ASCII letter is no ASCII letter.
        if (c.filter != FilterNoQuote)
            EXPECT_EQ(c.filter(0xE9), 0) << c.name;
    }
}

TEST(AppCommonUtils, RandomPermutationHoldsEachNumberOnce)
{
    int one[1] = {0};
    RandomPermutation(one, 1);
    EXPECT_EQ(one[0], 1);

    int untouched[2] = {7, 7};
    // A count of zero or less must not write to the array at all.
    RandomPermutation(untouched, 0);
    RandomPermutation(untouched, -3);
    EXPECT_EQ(untouched[0], 7);
    EXPECT_EQ(untouched[1], 7);

    std::vector<int> expected(40);
    std::iota(expected.begin(), expected.end(), 1);
    int identity = 0;
    // Has 41 entries so that the numbers 1 to 40 index it directly; entry 0 stays unused and is
    // skipped in the count below.
    std::vector<int> firstSeen(41, 0);
    for (int run = 0; run < 200; ++run)
    {
        std::vector<int> values(40, 0);
        RandomPermutation(values.data(), 40);
        if (values == expected)
            ++identity;
        // Has to come before the sort, after which the first value would be 1 in every run.
        ++firstSeen[values[0]];
        std::sort(values.begin(), values.end());
        ASSERT_EQ(values, expected);
    }
    // One run in the original order is tolerated, though with 40 numbers even that is extremely
    // unlikely. An implementation that does not shuffle would give 200. For the check below, a
    // given number stays away from the front with probability (39/40)^200, about 0.6 percent, so
    // nearly all 40 are expected and the limit of 25 leaves ample room.
    EXPECT_LT(identity, 2);
    // Every number reaches the front now and then (200 runs, 40 numbers).
    EXPECT_GT(std::count_if(firstSeen.begin() + 1, firstSeen.end(), [](int n) { return n > 0; }),
              25);
}

TEST(AppCommonUtils, MakeDirectoryCreatesOneLevel)
{
    TempDir dir;
    EXPECT_TRUE(MakeDirectory((dir / "new").string()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "new"));
    // An existing folder counts as success, so callers need not check first.
    EXPECT_TRUE(MakeDirectory((dir / "new").string())); // already there
    // The parent is missing too, and only one level is ever created, so this fails and leaves
    // nothing behind.
    EXPECT_FALSE(MakeDirectory((dir / "missing" / "child").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    std::ofstream(dir / "file") << "x";
    EXPECT_FALSE(MakeDirectory((dir / "file").string())); // a file is no folder
    EXPECT_FALSE(MakeDirectory(""));
}

TEST(AppCommonUtils, GetFileTitleOnlyDropsFolderAndExtension)
{
    struct Case
    {
        const char* path;
        const char* title;
    } cases[] = {
        {"/home/t/quiz.pptx", "quiz"},
        {"report.final.xlsx", "report.final"}, // only the last extension goes
        {"/home/t/noext", "noext"},
        {"/home/t/dir/", ""},
        {"", ""},
        {"/a b/Müller Klasse.sep", "Müller Klasse"},
    };
    // A path ending in a slash has no file name, so its title is empty rather than the folder's
    // name.
    for (const Case& c : cases)
        EXPECT_EQ(GetFileTitleOnly(c.path), c.title) << c.path;
}

TEST(AppCommonUtils, DocumentsOpenWithAnArgumentVector)
{
    EXPECT_FALSE(OpenInExcel(""));

    // A stand-in opener records its arguments; a path full of shell syntax
    // must arrive as one argument, untouched.
    TempDir dir;
    const auto record = dir / "args.txt";
    const auto opener = dir / "opener.sh";
    // The script writes its argument count and its first argument on separate lines. The temporary
    // stream closes at the end of the statement, which matters because Linux refuses to run a file
    // still open for writing.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string()
                          << "'\n";
    ::chmod(opener.c_str(), 0755);
    ASSERT_TRUE(CAppConfig::WriteString("DocumentOpener", opener.string()));

    const std::string path = (dir / "a b; touch hacked $(id).xlsx").string();
    EXPECT_TRUE(OpenInExcel(path));
    std::string count, argument;
    // The opener runs as its own process and may finish after OpenInExcel has returned, so the
    // record is polled for about 2 seconds at most.
    for (int i = 0; i < 100 && count.empty(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(record);
        std::getline(in, count);
        std::getline(in, argument);
    }
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, path);
    EXPECT_FALSE(std::filesystem::exists(dir / "hacked"));

    // A program that cannot be started must be reported as false, not just lost in the child
    // process.
    ASSERT_TRUE(CAppConfig::WriteString("DocumentOpener", (dir / "no-such-program").string()));
    EXPECT_FALSE(OpenInExcel(path));
    // The setting outlives this test. The command true does nothing, so a later document opening
    // has no visible effect.
    CAppConfig::WriteString("DocumentOpener", "true");
}

TEST(CommonUtils, CutUtf8NeverSplitsACharacter)
{
    struct Case
    {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    // Limits count bytes, not characters. In the euro cases the text is 1 + 3 + 1 bytes: limit 3
    // would end inside the sign and falls back to "a", while limit 4 just holds it. The literals
    // are split before "b" because b is a hex digit and would otherwise be read as part of the
    // \xAC escape.
    const Case cases[] = {
        {"abc", 5, "abc"},       // fits: unchanged
        {"abc", 3, "abc"},       // exactly full
        {"abcdef", 4, "abcd"},   // plain cut
        {"ab\xC3\xA9", 3, "ab"}, // 2-byte character would be split
        {"a\xE2\x82\xAC"
         "b",
         3, "a"}, // 3-byte euro sign would be split
        {"a\xE2\x82\xAC"
         "b",
         4, "a\xE2\x82\xAC"},
        {"\xF0\x9F\x98\x80", 2, ""}, // 4-byte character, nothing fits
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutUtf8(c.text, c.limit), c.expected) << c.text << " / " << c.limit;
}
