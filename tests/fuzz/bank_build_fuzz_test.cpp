// Damaged question banks built into a deck: whatever a bank says of its
// counts, picture sizes and tables, the build ends in a refusal or a deck,
// never in a crash, a runaway allocation or a build that takes minutes (run
// under the sanitizers in CI). The slowest rounds are printed.
#include "authoring/CShippedPresentations.h"
#include "import/CPaperBuilder.h"
#include "office/pptx/CPptAppDriver.h"
#include "office/pptx/CPptApplication.h"
#include "office/pptx/CPptPresentation.h"
#include "office/pptx/CPptPresentations.h"
#include "tests/import/BankXml.h"
#include "tests/support/ScriptedUi.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <regex>

using namespace bank_test;

namespace
{

// Four questions of different types, with pictures in a text, in a choice and in a table cell, and
// a passage between the first two. The tests find their places by searching this text for tags and
// numbers, so a change here moves or removes what they damage.
std::string SampleBank()
{
    Question pictures{
        .text = "<p>Look</p>" + Picture(5, 3, 30) + "<p>at</p>",
        .choices = {"a<p>" + PictureData(2, 2, 1, {"#000000", "#FFFFFF"}) + "</p>", "b", "c"}};
    Question table{.type = "es",
                   .text = "<p>Table</p><table><tr><td>1</td><td a='1' m='Yes'>2</td></tr><tr>"
                           "<td><p>" +
                           PictureData(4, 4, 32) + "</p></td></tr></table>"};
    Question tf{.type = "tf", .text = "Yes?", .answer = "true"};
    Question mr{.type = "mr", .text = "Pick", .choices = {"a", "b", "c", "d"}, .answer = "A, C"};
    return Bank(QuestionXml(pictures) + "<passage><text>p</text></passage>" + QuestionXml(table) +
                QuestionXml(tf) + QuestionXml(mr));
}

class BankBuildFuzz : public testing::Test
{
protected:
    void SetUp() override
    {
        app.Connect();
        // Written once for each test; every build of that test starts from this same template.
        CShippedPresentations::WriteOptionLayouts(templatePath);
    }
    void TearDown() override { app->Quit(); }

    // Builds `bytes` as a bank; the seconds it took.
    double Build(const std::string& bytes, const std::string& what)
    {
        // The clock also covers writing the file and closing the decks, not the build alone.
        const auto start = std::chrono::steady_clock::now();
        std::ofstream(dir / "bank.xml", std::ios::binary) << bytes;
        {
            // The inner scope ends the builder's life before the decks are counted and closed
            // below.
            CPaperBuilder builder;
            builder.SetPresentation(app);
            if (builder.LoadPaper((dir / "bank.xml").string()))
                builder.BuildPresentation(dir.Path().string(), templatePath.string());
        }
        // Read while the deck is still open. A bank refused before any deck was made gives 0, so a
        // count from an earlier build is never left standing.
        builtSlides = app->GetPresentations().GetCount() > 0
                          ? app->GetActivePresentation()->GetSlides().GetCount()
                          : 0;
        // The first is closed each time, since the rest move up as it leaves the collection. No
        // deck may stay open, or the next build would count its slides.
        while (app->GetPresentations().GetCount() > 0)
            app->GetPresentations().Item(1)->Close();
        ui->shown.clear();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        slowest.emplace_back(seconds, what);
        return seconds;
    }

    void PrintSlowest()
    {
        // Sorting through reverse iterators puts the longest time first; equal times fall back on
        // the description.
        std::sort(slowest.rbegin(), slowest.rend());
        for (size_t i = 0; i < std::min<size_t>(5, slowest.size()); ++i)
            printf("  %.2f s  %s\n", slowest[i].first, slowest[i].second.c_str());
    }

    // The order of these members matters: templatePath is made from dir, and as members are
    // destroyed last to first, the folder and the ui guard outlast app.
    testing_support::TempDir dir;
    std::filesystem::path templatePath = dir / "template.pptx";
    testing_support::ScriptedUi::Guard ui;
    CPptAppDriver app;
    // A fixed seed, so each test draws the same damage on every run. One more or one fewer draw
    // changes all the cases after it.
    std::mt19937 random{20261214};
    std::vector<std::pair<double, std::string>> slowest;
    int builtSlides = 0;
};

} // namespace

TEST_F(BankBuildFuzz, NumbersTheBankGivesAreBounded)
{
    // Every number of the bank (picture sizes, widths, depths, points,
    // table attributes) taken to an extreme.
    const std::string bank = SampleBank();
    // 4294967297 is one more than 32 bits can count and becomes 1 when cut to them; 2147483647 and
    // -2147483648 are the two ends of a 32-bit int.
    const char* const numbers[] = {"0",          "-1",          "2147483647", "99999999",
                                   "4294967297", "-2147483648", "65535",      "1e308"};
    // Matches only digits that fill the whole stretch between two tags. The brackets belong to the
    // match, so they are taken off below: ">12<" found at 10 is kept as place 11, length 2.
    const std::regex number(">[0-9]+<");
    std::vector<std::pair<size_t, size_t>> places;
    for (auto it = std::sregex_iterator(bank.begin(), bank.end(), number);
         it != std::sregex_iterator(); ++it)
        places.emplace_back(size_t(it->position()) + 1, size_t(it->length()) - 2);
    for (int round = 0; round < 80; ++round)
    {
        std::string bytes = bank;
        std::string what;
        // From the end, so earlier places stay where they are.
        for (size_t p = places.size(); p-- > 0;)
            if (random() % 3 == 0)
            {
                const std::string n = numbers[random() % std::size(numbers)];
                bytes.replace(places[p].first, places[p].second, n);
                what += std::to_string(p) + "=" + n + " ";
            }
        // No result is checked: a refusal is as good as a deck, and the round passes by coming to
        // an end.
        Build(bytes, what);
    }
    PrintSlowest();
}

TEST_F(BankBuildFuzz, RepeatedQuestionsChoicesAndRows)
{
    const std::string bank = SampleBank();
    const char* const elements[] = {"question", "choice-a", "tr", "td", "picture", "p", "passage"};
    for (int round = 0; round < 28; ++round)
    {
        const std::string name = elements[round % std::size(elements)];
        // A question's tag carries attributes, so its name is followed by a space. The others are
        // sought with their closing bracket, which keeps "p" from finding "passage" or "picture".
        const size_t open = bank.find("<" + name + (name == "question" ? " " : ">"));
        if (open == std::string::npos)
            continue;
        const std::string close = "</" + name + ">";
        // Just past the first closing tag after the opening one, so the copies go in as siblings
        // right behind the original.
        const size_t stop = bank.find(close, open) + close.size();
        const std::string element = bank.substr(open, stop - open);
        // 50 to 349 copies in the first 14 rounds, 50 to 1049 in the rest. With seven names, each
        // name gets two rounds of either kind.
        const int times = 50 + int(random() % (round < 14 ? 300 : 1000));
        std::string repeated;
        for (int i = 0; i < times; ++i)
            repeated += element;
        std::string bytes = bank;
        bytes.insert(stop, repeated);
        Build(bytes, name + " x" + std::to_string(times));
    }
    PrintSlowest();
}

TEST_F(BankBuildFuzz, HugeTextsAndMoreQuestionsThanAnActivityHolds)
{
    // Texts far beyond what a slide shows, and banks of thousands of
    // questions: the build takes time in step with the bank, and the deck
    // holds no more questions than an activity can ask.
    const std::string bank = SampleBank();
    const char* const places[] = {"text", "choice-a", "answer", "points", "text-objective", "p"};
    for (int round = 0; round < 12; ++round)
    {
        std::string bytes = bank, what;
        if (round % 3 == 2)
        {
            // From the first question to the end of the last, with the passage between them. These
            // four questions taken 50 to 749 times make a bank of 200 to 2996.
            const size_t first = bank.find("<question ");
            const size_t last = bank.rfind("</question>") + std::strlen("</question>");
            const std::string questions = bank.substr(first, last - first);
            const int times = 50 + int(random() % 700);
            std::string many;
            for (int i = 0; i < times; ++i)
                many += questions;
            bytes.replace(first, last - first, many);
            what = std::to_string(times) + " times the questions";
        }
        else
        {
            const std::string name = places[random() % std::size(places)];
            // Right after the opening tag; the 2 stands for its brackets, so "<text>" is passed in
            // 6 characters.
            const size_t open = bank.find("<" + name + ">") + name.size() + 2;
            const size_t size = size_t(1) << (14 + random() % 9); // 16 KB to 4 MB
            std::string text;
            // Whole pieces of 7 or 8 bytes are added, so the text may run up to 7 bytes over the
            // size but never ends inside a character or a tag.
            while (text.size() < size)
                text += random() % 5 ? "word\xC3\xA9 " : "<p>x</p>";
            bytes.insert(open, text);
            what = name + " grown by " + std::to_string(size);
        }
        Build(bytes, what);
        // The limit is in slides, two for each question allowed. A refused bank has 0 and passes.
        EXPECT_LE(builtSlides, 2 * CPaperBuilder::kMaxBuiltQuestions) << what;
    }
    PrintSlowest();
}
